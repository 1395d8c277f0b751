' A long chain of objects is freed without deep native recursion.
Class Node
  Public NextNode
End Class
Set head = Nothing
For i = 1 To 200000
  Set n = New Node
  Set n.NextNode = head
  Set head = n
Next
Set n = Nothing
Set head = Nothing
MsgBox "freed" ' expect: freed
Set d = CreateObject("Scripting.Dictionary")
Set top = d
For i = 1 To 100000
  Set inner = CreateObject("Scripting.Dictionary")
  Set d("next") = inner
  Set d = inner
Next
Set d = Nothing : Set inner = Nothing : Set top = Nothing
MsgBox "dictionaries freed" ' expect: dictionaries freed
' Arrays nested past the copy limit stop with "Out of stack space".
On Error Resume Next
a = Array()
For i = 1 To 3000
  a = Array(a)
  If Err.Number <> 0 Then Exit For
Next
MsgBox Err.Number & " " & (i > 1000) ' expect: 28 True
a = Empty
MsgBox "arrays freed" ' expect: arrays freed
