Option Explicit
' Dim is hoisted: a variable may be used before its Dim.
early = 5
Dim early
MsgBox early ' expect: 5

' Arrays: lower bound 0, several dimensions, ReDim Preserve of the last.
Dim grid(2, 3)
MsgBox UBound(grid, 1) & " " & UBound(grid, 2) & " " & LBound(grid) ' expect: 2 3 0
grid(2, 3) = "corner"
MsgBox grid(2, 3) ' expect: corner
Dim list()
ReDim list(2)
list(0) = "a" : list(1) = "b" : list(2) = "c"
ReDim Preserve list(3)
MsgBox Join(list, ",") & "|" & UBound(list) ' expect: a,b,c,|3
ReDim Preserve list(1)
MsgBox Join(list, ",") ' expect: a,b
ReDim list(1)
MsgBox "[" & list(0) & "]" ' expect: []
Dim m()
ReDim m(1, 1)
m(1, 1) = 4
ReDim Preserve m(1, 2)
MsgBox m(1, 1) & " " & UBound(m, 2) ' expect: 4 2
Erase list
MsgBox IsArray(list) ' expect: True
Dim fixed(1)
fixed(0) = 7
Erase fixed
MsgBox "[" & fixed(0) & "]" & UBound(fixed) ' expect: []1
Dim g2(1, 1), v, s
g2(0, 0) = "a" : g2(1, 0) = "b" : g2(0, 1) = "c" : g2(1, 1) = "d"
s = ""
For Each v In g2 : s = s & v : Next
MsgBox s ' expect: abcd
Dim copy
copy = g2
copy(0, 0) = "changed"
MsgBox g2(0, 0) & " " & copy(0, 0) ' expect: a changed

Const Pi = 3.14159, Greeting = "hi"
Const TwoPi = Pi * 2
MsgBox TwoPi & Greeting ' expect: 6.28318hi

' If in its forms.
Dim n : n = 5
If n > 3 Then MsgBox "big" ' expect: big
If n > 9 Then MsgBox "x" Else MsgBox "small" ' expect: small
If n > 9 Then MsgBox "x" : MsgBox "y" Else MsgBox "a" : MsgBox "b"
' expect: a
' expect: b
If n = 1 Then
  MsgBox "one"
ElseIf n = 5 Then
  MsgBox "five" ' expect: five
Else
  MsgBox "other"
End If
If n > 1 Then If n > 4 Then MsgBox "nested" Else MsgBox "inner else" ' expect: nested

' Select Case with lists and Case Else.
For Each v In Array(1, 3, "x", 9)
  Select Case v
    Case 1, 2
      MsgBox "low"
    Case 3: MsgBox "three"
    Case "x"
      MsgBox "letter"
    Case Else
      MsgBox "else " & v
  End Select
Next
' expect: low
' expect: three
' expect: letter
' expect: else 9
Select Case n
  Case 1
    MsgBox "never"
End Select

' For: bounds evaluated once, the counter after the loop.
Dim i
s = ""
For i = 1 To 10 Step 3 : s = s & i & " " : Next
MsgBox s & "after " & i ' expect: 1 4 7 10 after 13
s = ""
For i = 3 To 1 Step -1 : s = s & i : Next
MsgBox s & " " & i ' expect: 321 0
Dim hi : hi = 3 : s = ""
For i = 1 To hi
  hi = 10
  s = s & i
Next
MsgBox s ' expect: 123
s = ""
For i = 1 To 5
  If i = 3 Then Exit For
  s = s & i
Next
MsgBox s & " " & i ' expect: 12 3
For i = 1 To 0 : MsgBox "never" : Next
MsgBox i ' expect: 1
s = ""
For i = 0.5 To 1.5 Step 0.5 : s = s & i & ";" : Next
MsgBox s ' expect: 0.5;1;1.5;
s = ""
For i = 1 To 3
  For v = 1 To 3
    If v = 2 Then Exit For
    s = s & i & v & " "
  Next
Next
MsgBox s ' expect: 11 21 31 

' Do, While.
i = 0 : Do While i < 3 : i = i + 1 : Loop : MsgBox i ' expect: 3
i = 0 : Do Until i = 4 : i = i + 1 : Loop : MsgBox i ' expect: 4
i = 10 : Do : i = i + 1 : Loop While i < 5 : MsgBox i ' expect: 11
i = 10 : Do : i = i + 1 : Loop Until True : MsgBox i ' expect: 11
i = 0
Do
  i = i + 1
  If i = 7 Then Exit Do
Loop
MsgBox i ' expect: 7
i = 0 : While i < 2 : i = i + 1 : Wend : MsgBox i ' expect: 2
i = 0
Do While True
  For v = 1 To 10
    If v = 2 Then Exit Do
  Next
Loop
MsgBox v ' expect: 2

' With, Set and Nothing.
Dim d, e
Set d = CreateObject("Scripting.Dictionary")
With d
  .Add "a", 1
  .Add "b", 2
  MsgBox .Count ' expect: 2
  .Item("a") = 5
End With
MsgBox d("a") ' expect: 5
Set e = d
MsgBox (e Is d) & " " & (e Is Nothing) ' expect: True False
Set e = Nothing
MsgBox e Is Nothing ' expect: True

' Public and Private at the top level declare like Dim; Stop does nothing.
Public pub1, pub2(1)
Private priv
Private Const Limit = 3
pub1 = 1 : pub2(1) = 2 : priv = 3
Stop
MsgBox pub1 + pub2(1) + priv + Limit ' expect: 9
Dim r1(), r2()
ReDim r1(1), r2(2, 2)
MsgBox UBound(r1) & UBound(r2, 2) ' expect: 12
Sub Hello
  MsgBox "hello"
End Sub
Call Hello ' expect: hello
Hello() ' expect: hello
