Sub AddOne(n)
  n = n + 1
End Sub
Sub AddOneByVal(ByVal n)
  n = n + 1
End Sub
x = 1
AddOne x
MsgBox x ' expect: 2
AddOne (x)
MsgBox x ' expect: 2
Call AddOne(x)
MsgBox x ' expect: 3
Call AddOne((x))
MsgBox x ' expect: 3
AddOneByVal x
MsgBox x ' expect: 3
AddOne x + 0
MsgBox x ' expect: 3
Dim arr(1) : arr(0) = 10
AddOne arr(0)
MsgBox arr(0) ' expect: 11

Function Twice(v)
  Twice = v * 2
End Function
MsgBox Twice(4) ' expect: 8
MsgBox Twice(Twice(1)) ' expect: 4
Twice 3

Sub Swap(a, b)
  Dim t : t = a : a = b : b = t
End Sub
p = "first" : q = "second"
Swap p, q
MsgBox p & " " & q ' expect: second first
Call Swap((p), q)
MsgBox p & " " & q ' expect: second second

Sub Early(out)
  out = "set"
  Exit Sub
  out = "not reached"
End Sub
Early r
MsgBox r ' expect: set

Function Fib(n)
  If n < 2 Then
    Fib = n
  Else
    Fib = Fib(n - 1) + Fib(n - 2)
  End If
End Function
MsgBox Fib(15) ' expect: 610

Function Answer() : Answer = 42 : End Function
MsgBox Answer + 1 ' expect: 43
MsgBox Answer() ' expect: 42

' Names a procedure creates without Dim are its own.
Sub SetLocal
  localOnly = 5
End Sub
SetLocal
MsgBox IsEmpty(localOnly) ' expect: True
g = 1
Sub SetGlobal
  g = 2
End Sub
SetGlobal
MsgBox g ' expect: 2

' A Function that never assigns its result returns Empty.
Function Nothing1() : End Function
MsgBox IsEmpty(Nothing1()) ' expect: True

' A global array ReDim'd inside a procedure.
Dim shared()
Sub Grow
  ReDim shared(2)
  shared(2) = "end"
End Sub
Grow
MsgBox UBound(shared) & shared(2) ' expect: 2end

On Error Resume Next
Twice 1, 2
MsgBox Err.Number ' expect: 450
Err.Clear
NoSuchSub 1
MsgBox Err.Number ' expect: 13
