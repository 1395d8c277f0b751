Option Explicit
Dim a
a = 1
' An undeclared name is an error only when its line runs.
Sub NeverCalled
  undeclared = 1
End Sub
MsgBox a ' expect: 1
b = 2 ' expect runtime error: 500
