MsgBox (True And False) & " " & (True Or False) & " " & (True Xor True) & " " & (Not True) ' expect: False True False False
MsgBox (12 And 10) & " " & (12 Or 3) & " " & (12 Xor 10) & " " & (Not 0) & " " & (Not 5) ' expect: 8 15 6 -1 -6
MsgBox (True Eqv False) & " " & (False Imp True) & " " & (True Imp False) & " " & (5 Eqv 3) ' expect: False True False -7
MsgBox TypeName(1 And 1) & " " & TypeName(True And 1) & " " & TypeName(CLng(1) And 1) & " " & TypeName(True And False) ' expect: Integer Integer Long Boolean
' Null's three-valued logic.
MsgBox IsNull(Null And True) & " " & (Null And False) & " " & (Null Or True) & " " & IsNull(Null Or False) ' expect: True False True True
MsgBox IsNull(Not Null) & " " & IsNull(Null Xor True) & " " & IsNull(Null Eqv True) ' expect: True True True
MsgBox (False Imp Null) & " " & IsNull(True Imp Null) & " " & (Null Imp True) & " " & IsNull(Null Imp False) ' expect: True True True True
MsgBox (Null And 0) & " " & IsNull(Null And 1) ' expect: 0 True
' No short-circuit: both sides always run.
Function Side(v)
  calls = calls + 1
  Side = v
End Function
calls = 0
If Side(False) And Side(True) Then MsgBox "no"
If Side(True) Or Side(True) Then calls = calls + 10
MsgBox calls ' expect: 14
MsgBox (Not 1 = 2) & " " & (1 < 2 And 2 < 3) ' expect: True True
If Null Then MsgBox "null is true" Else MsgBox "null is false" ' expect: null is false
MsgBox "True" And True ' expect: True
