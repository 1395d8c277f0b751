' Strings and arrays past their budgets are "Out of memory".
On Error Resume Next
s = Space(100000000) : MsgBox Err.Number & " " & Err.Description ' expect: 7 Out of memory
Err.Clear : s = String(100000000, "x") : MsgBox Err.Number ' expect: 7
Err.Clear : ReDim a(100000000) : MsgBox Err.Number ' expect: 7
Err.Clear : ReDim b(10000, 10000) : MsgBox Err.Number ' expect: 7
Err.Clear
s = Space(34000000)
t = s & s : MsgBox Err.Number & " " & IsEmpty(t) ' expect: 7 True
Err.Clear
t = s + s : MsgBox Err.Number ' expect: 7
Err.Clear : t = Replace(s, " ", "  ") : MsgBox Err.Number ' expect: 7
s = Empty
MsgBox "engine still works" ' expect: engine still works
