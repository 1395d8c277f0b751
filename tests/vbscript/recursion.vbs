' Runaway recursion stops with "Out of stack space", which On Error sees.
Function Deep(n)
  Deep = Deep(n + 1) ' expect runtime error: 28
End Function
On Error Resume Next
Deep 1
MsgBox Err.Number & " " & Err.Description ' expect: 28 Out of stack space
On Error GoTo 0
Deep 1
