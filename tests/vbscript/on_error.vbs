' An error in a callee without a handler ends the callee; the caller's
' Resume Next abandons the failing statement and goes on.
Sub Fails
  x = 1 / 0
  MsgBox "not reached in Fails"
End Sub
Sub Handles
  On Error Resume Next
  Fails
  MsgBox "after Fails: " & Err.Number ' expect: after Fails: 11
End Sub
Handles

On Error Resume Next
y = 5
y = 10 / 0
MsgBox y ' expect: 5
' A failing If condition goes on with the next statement: the Then block.
If 1 / 0 = 1 Then
  MsgBox "then" ' expect: then
Else
  MsgBox "else"
End If
' The same for a failing loop condition.
n = 0
Do While 1 / 0
  n = n + 1
  Exit Do
Loop
MsgBox n ' expect: 1
Err.Clear
Function Half(v)
  Half = v / 0
  Half = -1
End Function
r = "unset"
r = Half(4)
MsgBox r & " " & Err.Number ' expect: unset 11
MsgBox Err ' expect: 11
' On Error GoTo 0 ends handling and clears Err.
On Error GoTo 0
MsgBox Err.Number ' expect: 0

' A handler belongs to its procedure; Err keeps the error after it returns.
Sub Protected
  On Error Resume Next
  z = 1 / 0
End Sub
Protected
MsgBox "caller runs on" ' expect: caller runs on
MsgBox Err.Number ' expect: 11
Err.Clear

' Err.Raise with and without texts.
Sub Raiser
  Err.Raise 1000, "MySource", "Custom failure"
End Sub
On Error Resume Next
Raiser
MsgBox Err.Number & " " & Err.Source & " " & Err.Description ' expect: 1000 MySource Custom failure
Err.Clear
MsgBox Err.Number & "[" & Err.Description & "]" ' expect: 0[]
Err.Raise 13
MsgBox Err.Number & " " & Err.Description & " " & Err.Source ' expect: 13 Type mismatch Microsoft VBScript runtime error
Err.Raise vbObjectError + 1
MsgBox Err.Number & " " & Err.Description ' expect: -2147221503 Unknown runtime error
Err.Number = 9
MsgBox Err.Number ' expect: 9

' Resume Next in a loop: each failing statement alone is skipped.
total = 0
For Each v In Array(1, 0, 2)
  total = total + 10 / v
Next
MsgBox total ' expect: 15

' For bounds that fail: the body runs once, and Next finds no loop.
count = 0
For i = 1 To 1 / 0
  count = count + 1
Next
MsgBox count & " " & Err.Number ' expect: 1 92
On Error GoTo 0
Err.Raise 5 ' expect runtime error: 5
