' A single long built-in stops at the time-out too.
' timeout: 20
s = String(10000000, "a")
t = Replace(s, "A", "bb", 1, -1, vbTextCompare) ' expect runtime error: 65500
MsgBox "not reached"
