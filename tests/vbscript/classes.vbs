Class Counter
  Private m_count
  Public Name
  Private Sub Class_Initialize()
    m_count = 0
    Name = "unnamed"
  End Sub
  Private Sub Class_Terminate()
    MsgBox "terminate " & Name
  End Sub
  Public Sub Increment(by)
    m_count = m_count + by
  End Sub
  Public Property Get Count()
    Count = m_count
  End Property
  Public Property Let Count(v)
    If v < 0 Then Err.Raise 5
    m_count = v
  End Property
  Public Default Function Describe()
    Describe = Name & "=" & m_count
  End Function
  Public Function Self()
    Set Self = Me
  End Function
  Public Function Bump()
    Increment 1
    Me.Increment 1
    Bump = Count
  End Function
End Class

Dim c
Set c = New Counter
c.Name = "c1"
c.Increment 2
c.Increment 3
MsgBox c.Count ' expect: 5
c.Count = 10
MsgBox c ' expect: c1=10
MsgBox c.Self().Count & " " & c.Bump() ' expect: 10 12
MsgBox TypeName(c) & " " & IsObject(c) ' expect: Counter True
Set c2 = c
Set c = Nothing
MsgBox "still alive" ' expect: still alive
Set c2 = Nothing ' expect: terminate c1

' A local object goes when its procedure ends.
Sub UseTemp
  Dim t
  Set t = New Counter
  t.Name = "temp"
End Sub
UseTemp ' expect: terminate temp

Class Holder
  Private m_obj
  Public Property Set Item(o)
    Set m_obj = o
  End Property
  Public Property Get Item()
    Set Item = m_obj
  End Property
End Class
Set h = New Holder
Set h.Item = CreateObject("Scripting.Dictionary")
h.Item.Add "x", 1
MsgBox h.Item.Count ' expect: 1

Class Stack
  Private items()
  Private top
  Private Sub Class_Initialize()
    ReDim items(4)
    top = -1
  End Sub
  Public Sub Push(v)
    top = top + 1
    items(top) = v
  End Sub
  Public Function Pop()
    Pop = items(top)
    top = top - 1
  End Function
  Public Property Get Size()
    Size = top + 1
  End Property
End Class
Set st = New Stack
st.Push "a" : st.Push "b"
MsgBox st.Size & st.Pop() & st.Pop() & st.Size ' expect: 2ba0
MsgBox (New Stack).Size ' expect: 0

Class Point
  Public X, Y
  Public Property Get Coords()
    Coords = Array(X, Y)
  End Property
End Class
Set pt = New Point
pt.X = 3 : pt.Y = 4
MsgBox pt.Coords(1) ' expect: 4
With pt
  .X = .X * 10
  MsgBox .X & "," & .Y ' expect: 30,4
End With

On Error Resume Next
Set k = New Counter
k.Name = "k"
x = k.m_count
MsgBox Err.Number ' expect: 438
Err.Clear
k.Missing
MsgBox Err.Number ' expect: 438
Err.Clear
k.Count = -1
MsgBox Err.Number & " " & k.Count ' expect: 5 0
Err.Clear
Set u = New NoSuchClass
MsgBox Err.Number ' expect: 506
Err.Clear
x = pt
MsgBox Err.Number ' expect: 438
