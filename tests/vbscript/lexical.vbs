' Names are case-insensitive; comments, continuation and separators.
Dim Counter
COUNTER = 3
MsgBox counter ' expect: 3
Rem a comment line
x = 1 : y = 2 : : z = 3
MsgBox x + y + z ' expect: 6
REM another comment
s = "He said ""hi"""
MsgBox s ' expect: He said "hi"
MsgBox "" & "|" ' expect: |
total = 1 + _
        2 + _
        3
MsgBox total ' expect: 6
MsgBox 1 ' trailing comment ' expect: 1

' Literals are typed by their size.
MsgBox TypeName(32767) & " " & TypeName(32768) & " " & TypeName(2147483647) & " " & TypeName(2147483648) ' expect: Integer Long Long Double
MsgBox TypeName(1.0) & " " & TypeName(1E3) & " " & 1E3 & " " & .5 ' expect: Double Double 1000 0.5
MsgBox TypeName(-32768) & " " & -32768 & " " & TypeName(-2147483648) ' expect: Integer -32768 Long
MsgBox &HFF & " " & &H7FFF & " " & &H8000 & " " & &HFFFF & " " & &HFFFF& & " " & &H10000 & " " & &HFFFFFFFF ' expect: 255 32767 -32768 -1 65535 65536 -1
MsgBox TypeName(&HFFFF) & " " & TypeName(&HFFFF&) & " " & &hff ' expect: Integer Long 255
MsgBox &O17 & " " & &O177777 & " " & &O177777& ' expect: 15 -1 65535
MsgBox TypeName(#1/15/2024#) & " " & #1/15/2024# ' expect: Date 1/15/2024
MsgBox #2024-01-15 14:30:00# ' expect: 1/15/2024 2:30:00 PM

' Bracketed names and the alternative operator spellings.
Dim [my var]
[my var] = 5
MsgBox [my var] * 2 ' expect: 10
MsgBox (1 =< 2) & " " & (2 => 3) & " " & (1 >< 2) ' expect: True False True
