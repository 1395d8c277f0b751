MsgBox (1 < 2) & " " & ("a" < "b") & " " & ("B" < "a") & " " & ("abc" = "ABC") ' expect: True True True False
MsgBox (Empty = 0) & " " & (Empty = "") & " " & (Empty = Empty) & " " & (Empty < 1) ' expect: True True True True
MsgBox IsNull(Null = Null) & " " & IsNull(1 < Null) & " " & IsNull(Null <> "x") ' expect: True True True
' A number and a string held in variables: the number is the smaller.
Dim n, s, t
n = 10 : s = "10" : t = "9"
MsgBox (n = s) & " " & (n < t) & " " & (t > n) ' expect: False True True
' Against a literal, the string is read as a number.
MsgBox (s = 10) & " " & (n = "10") & " " & (n < "9") ' expect: True True False
MsgBox (True = -1) & " " & (False = 0) & " " & (True < False) ' expect: True True True
MsgBox (#1/1/2024# < #1/2/2024#) & " " & (#1/1/2024# = 45292) ' expect: True True
MsgBox StrComp("a", "B") & " " & StrComp("a", "B", vbTextCompare) & " " & StrComp("x", "x") & " " & IsNull(StrComp(Null, "x")) ' expect: 1 -1 0 True
Set o1 = CreateObject("Scripting.Dictionary") : Set o2 = o1 : Set o3 = CreateObject("Scripting.Dictionary")
MsgBox (o1 Is o2) & " " & (o1 Is o3) & " " & (Nothing Is Nothing) ' expect: True False True
MsgBox (1 < 2 = True) & " " & (3 > 2 > 1) ' expect: True False
On Error Resume Next
x = (1 Is Nothing) : MsgBox Err.Number ' expect: 424
