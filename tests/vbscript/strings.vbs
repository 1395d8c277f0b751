s = "Hello World"
MsgBox Len(s) & " " & Left(s, 5) & "|" & Right(s, 5) & "|" & Mid(s, 7) & "|" & Mid(s, 7, 3) & "|" & Mid(s, 20) & "|" ' expect: 11 Hello|World|World|Wor||
MsgBox InStr(s, "o") & " " & InStr(6, s, "o") & " " & InStr(s, "z") & " " & InStr(1, s, "WORLD", vbTextCompare) & " " & InStr(s, "") & " " & InStr(20, s, "o") ' expect: 5 8 0 7 1 0
MsgBox InStrRev(s, "o") & " " & InStrRev(s, "o", 7) & " " & InStrRev(s, "x") & " " & InStrRev(s, "HELLO", -1, 1) ' expect: 8 5 0 1
MsgBox Replace(s, "o", "0") & "|" & Replace(s, "O", "0", 1, -1, vbTextCompare) & "|" & Replace(s, "l", "L", 1, 2) & "|" & Replace(s, "l", "L", 5) ' expect: Hell0 W0rld|Hell0 W0rld|HeLLo World|o WorLd
parts = Split("a,b,,c", ",")
MsgBox UBound(parts) & " " & parts(3) & " [" & parts(2) & "]" ' expect: 3 c []
MsgBox UBound(Split("")) & " " & UBound(Split("a b c")) & " " & Join(Split("a-b-c", "-", 2), "|") & " " & Join(Split("aXbxc", "x", -1, vbTextCompare), ",") ' expect: -1 2 a|b-c a,b,c
MsgBox Join(Array(1, 2, 3)) & "|" & Join(Array("x"), ",") & "|" & Join(Array(), ",") & "|" ' expect: 1 2 3|x||
MsgBox Join(Filter(Array("apple", "berry", "grape"), "ap"), ",") & "|" & Join(Filter(Array("apple", "berry", "grape"), "ap", False), ",") ' expect: apple,grape|berry
MsgBox UCase("abc") & LCase("DEF") & "[" & Trim("  x  ") & "][" & LTrim("  x ") & "][" & RTrim(" x  ") & "]" ' expect: ABCdef[x][x ][ x]
MsgBox "[" & Space(3) & "]" & String(3, "ab") & String(2, 65) & String(2, 321) ' expect: [   ]aaaAAAA
MsgBox StrReverse("abc") & " " & Asc("A") & " " & AscW(ChrW(8364)) & " " & Chr(66) & " " & Len(ChrW(8364)) & " " & Asc("abc") ' expect: cba 65 8364 B 1 97
MsgBox Len(Null) & "|" & IsNull(Left(Null, 1)) & "|" & Len(12345) & "|" & Len(Empty) & "|" & IsNull(UCase(Null)) ' expect: |True|5|0|True
MsgBox Len(vbCrLf) & Len(vbTab) & Len(vbNullString) & Asc(vbLf) & " " & Asc(vbNullChar) ' expect: 21010 0
MsgBox Escape("a b&c") & " " & Unescape("%41%u0042") ' expect: a%20b%26c AB
