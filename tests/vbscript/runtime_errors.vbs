' The runtime error numbers and texts scripts see.
On Error Resume Next
Dim fixed(2)
fixed = Array(1) : MsgBox Err.Number & " " & Err.Description ' expect: 10 This array is fixed or temporarily locked
Err.Clear : ReDim fixed(5) : MsgBox Err.Number ' expect: 10
Dim dyn()
ReDim dyn(2)
Sub Resize(element)
  ReDim dyn(5)
End Sub
Err.Clear : Resize dyn(0) : MsgBox Err.Number & " " & UBound(dyn) ' expect: 10 2
Dim m()
ReDim m(1, 1)
Err.Clear : ReDim Preserve m(2, 1) : MsgBox Err.Number ' expect: 9
Dim arr(1)
Err.Clear : y = arr(2) : MsgBox Err.Number & " " & Err.Description ' expect: 9 Subscript out of range
Err.Clear : y = arr(0, 0) : MsgBox Err.Number ' expect: 9
Err.Clear : Erase notAnArray : MsgBox Err.Number ' expect: 13
Dim o
Err.Clear : x = o.Name : MsgBox Err.Number & " " & Err.Description ' expect: 424 Object required: 'o'
Set o = Nothing
Err.Clear : x = o.Name : MsgBox Err.Number & " " & Err.Description ' expect: 91 Object variable not set
Err.Clear : y = Nothing : MsgBox Err.Number ' expect: 91
Err.Clear : Set y = 5 : MsgBox Err.Number ' expect: 424
Err.Clear : For Each v In 5 : Next : MsgBox Err.Number & " " & Err.Description ' expect: 451 Object not a collection
Err.Clear : x = .Name : MsgBox Err.Number & " " & Err.Description ' expect: 505 Invalid or unqualified reference
Sub Two(a, b)
End Sub
Err.Clear : Two 1, : MsgBox Err.Number & " " & Err.Description ' expect: 449 Argument not optional
Err.Clear : Two 1 : MsgBox Err.Description ' expect: Wrong number of arguments or invalid property assignment: 'Two'
Const K = 1
Err.Clear : K = 2 : MsgBox Err.Number & " " & K ' expect: 501 1
Err.Clear : NoSuch 1 : MsgBox Err.Description ' expect: Type mismatch: 'NoSuch'
Err.Clear : ExecuteGlobal "Option Explicit : zz = 1" : MsgBox Err.Number & " " & Err.Description ' expect: 500 Variable is undefined: 'zz'
Err.Clear : Set d = CreateObject("Scripting.Dictionary") : d.Frob : MsgBox Err.Description ' expect: Object doesn't support this property or method: 'Frob'
Err.Clear : Set x = New Bogus : MsgBox Err.Description ' expect: Class not defined: 'Bogus'

' Exit Property leaves a property early; errors in Class_Initialize reach New.
Class Guarded
  Private m_v
  Public Property Get Value()
    Value = "early"
    Exit Property
    Value = "late"
  End Property
End Class
Class Broken
  Private Sub Class_Initialize()
    Err.Raise 6
  End Sub
End Class
Set g = New Guarded
MsgBox g.Value ' expect: early
Err.Clear : Set b = New Broken : MsgBox Err.Number & " " & IsEmpty(b) ' expect: 6 True
