x = 5
MsgBox Eval("x * 2") ' expect: 10
MsgBox Eval("x = 5") ' expect: True
Execute "x = x + 1"
MsgBox x ' expect: 6
Execute "Sub Greet(n) : MsgBox ""hello "" & n : End Sub"
Greet "there" ' expect: hello there
ExecuteGlobal "Function Cube(v) : Cube = v ^ 3 : End Function"
MsgBox Cube(3) ' expect: 27

' Execute runs in the scope of the procedure that calls it.
Sub LocalScope
  Dim inner
  inner = 1
  Execute "inner = inner + 41"
  MsgBox inner ' expect: 42
  Execute "Dim made : made = ""local"""
  MsgBox made ' expect: local
  MsgBox Eval("inner + 1") ' expect: 43
  ExecuteGlobal "madeGlobal = ""global"""
End Sub
LocalScope
MsgBox madeGlobal ' expect: global
MsgBox IsEmpty(made) ' expect: True

' GetRef: a procedure as a value.
Set f = GetRef("Cube")
MsgBox f(2) ' expect: 8
Function Apply(fn, v)
  Apply = fn(v)
End Function
MsgBox Apply(GetRef("Cube"), 4) ' expect: 64

On Error Resume Next
Execute "x = 1 1"
MsgBox Err.Number & " " & Err.Source ' expect: 1025 Microsoft VBScript compilation error
Err.Clear
y = Eval("1 +")
MsgBox Err.Number ' expect: 1023
Err.Clear
Set g = GetRef("NoSuchProc")
MsgBox Err.Number ' expect: 5
On Error GoTo 0
Execute "z = 1 / 0" ' expect runtime error: 11
