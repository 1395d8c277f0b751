r = MsgBox("Continue?", vbYesNo + vbQuestion, "Title") ' answer: 6
' expect: Continue?
MsgBox r = vbYes ' expect: True
name = InputBox("Your name?", "Who", "nobody") ' input: Ada
' expect: Your name?
MsgBox "Hi " & name ' expect: Hi Ada
v = InputBox("Cancel me")
' expect: Cancel me
MsgBox IsEmpty(v) ' expect: True
MsgBox vbOKCancel & " " & vbCritical & " " & vbNo & " " & vbTextCompare & " " & vbLongDate & " " & vbRed & " " & vbBlue ' expect: 1 16 7 1 1 255 16711680
MsgBox "a" & vbCrLf & "b" = "a" & Chr(13) & Chr(10) & "b" ' expect: True
MsgBox RGB(1, 2, 3) & " " & RGB(300, 0, 0) & " " & ScriptEngine ' expect: 197121 255 VBScript
