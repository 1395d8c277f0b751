' The time-out is not an error On Error can swallow.
' timeout: 200
On Error Resume Next
Do : x = 1 / 0 : Loop ' expect runtime error: 65500
