Set re = New RegExp
re.Pattern = "(\w+)@(\w+)\.com"
re.IgnoreCase = True
re.Global = True
Set ms = re.Execute("Mail ann@site.com or BOB@Place.COM now")
MsgBox ms.Count ' expect: 2
For Each m In ms
  MsgBox m.Value & " at " & m.FirstIndex & " len " & m.Length & " user " & m.SubMatches(0) & " host " & m.SubMatches.Item(1)
Next
' expect: ann@site.com at 5 len 12 user ann host site
' expect: BOB@Place.COM at 21 len 13 user BOB host Place
MsgBox ms(1) & " " & ms.Item(0).Value ' expect: BOB@Place.COM ann@site.com
MsgBox re.Test("no mail here") ' expect: False
MsgBox re.Replace("x ann@site.com y", "$2:$1 [$&] $$") ' expect: x site:ann [ann@site.com] $ y
re.Pattern = "\d"
re.Global = False
MsgBox re.Replace("a1b2", "#") & " " & re.Execute("a1b2").Count ' expect: a#b2 1
Set re2 = CreateObject("VBScript.RegExp")
re2.Pattern = "^G0?1"
re2.MultiLine = True
re2.Global = True
MsgBox re2.Execute("G01 X1" & vbLf & "G1 Y2" & vbLf & "G02").Count ' expect: 2
re2.MultiLine = False
MsgBox re2.Execute("G01 X1" & vbLf & "G1 Y2").Count ' expect: 1
re2.Pattern = "X(-?[\d.]+)"
MsgBox re2.Replace("G1 X1.5 Y2 X-3", "X[$1]") ' expect: G1 X[1.5] Y2 X[-3]
re2.Pattern = "(a)|(b)"
MsgBox IsEmpty(re2.Execute("b")(0).SubMatches(0)) ' expect: True
On Error Resume Next
re2.Pattern = "("
x = re2.Test("a") : MsgBox Err.Number ' expect: 5017
