MsgBox TypeName(1 + 1) ' expect: Integer
MsgBox TypeName(32767 + 1) & " " & (32767 + 1) ' expect: Long 32768
MsgBox TypeName(2147483647 + 1) & " " & (2147483647 + 1) ' expect: Double 2147483648
MsgBox TypeName(-32768 - 1) & " " & TypeName(200 * 200) ' expect: Long Long
MsgBox TypeName(CByte(200) + CByte(100)) & " " & (CByte(200) + CByte(100)) ' expect: Integer 300
MsgBox TypeName(CByte(2) + CByte(3)) ' expect: Byte
MsgBox TypeName(True + True) & " " & (True + True) ' expect: Integer -2
MsgBox TypeName(1 + 1.5) & " " & TypeName(CSng(1) + 1) & " " & TypeName(CSng(1) + CLng(1)) ' expect: Double Single Double
MsgBox TypeName(CCur(1) + 1) & " " & (CCur(1.5) + 1) & " " & TypeName(CCur(1) * 2.5) ' expect: Currency 2.5 Currency
MsgBox TypeName("1" + 2) & " " & ("1" + 2) ' expect: Double 3
MsgBox "1" + "2" ' expect: 12
MsgBox "a" & 1 + 2 ' expect: a3
MsgBox 1 + 2 & 3 ' expect: 33
MsgBox TypeName("5" - "2") & " " & ("5" - "2") ' expect: Double 3
MsgBox TypeName(Empty + Empty) & " " & TypeName(Empty + CLng(5)) & " " & TypeName(Empty * 2) ' expect: Integer Long Integer
MsgBox "x" + Empty ' expect: x
MsgBox IsNull(Null + 1) & " " & IsNull("a" & Null) & " " & IsNull(Null & Null) & " " & ("a" & Null) ' expect: True False True a
MsgBox IsNull(Null * 0) & " " & IsNull(-Null) & " " & IsNull(Null \ 0) ' expect: True True True
MsgBox TypeName(4 / 2) & " " & 4 / 2 & " " & TypeName(2 ^ 2) & " " & 2 ^ 10 ' expect: Double 2 Double 1024
MsgBox 7 \ 2 & " " & -7 \ 2 & " " & 7 Mod -3 & " " & -7 Mod 3 ' expect: 3 -3 1 -1
MsgBox 2.5 \ 1 & " " & 3.5 \ 1 & " " & 5.5 Mod 3 & " " & 7 Mod 2.5 ' expect: 2 4 0 1
MsgBox TypeName(CLng(5) \ 2) & " " & TypeName(5 \ 2) & " " & TypeName(5.5 \ 2) & " " & TypeName(CByte(7) Mod CByte(2)) ' expect: Long Integer Long Byte

' Precedence: unary minus above ^, then * /, \, Mod, + -, &.
MsgBox -2 ^ 2 & " " & 2 ^ -1 & " " & -(2 ^ 2) ' expect: 4 0.5 -4
MsgBox 2 + 3 * 4 ^ 2 / 8 ' expect: 8
MsgBox 10 - 2 - 3 & " " & 2 ^ 3 ^ 2 ' expect: 5 64
MsgBox 10 \ 3 * 2 & " " & 10 Mod 4 \ 3 & " " & 7 Mod 4 + 1 ' expect: 1 0 4
MsgBox TypeName(-CInt(-32768)) & " " & -CInt(-32768) ' expect: Long 32768
MsgBox TypeName(-True) & " " & -True & " " & TypeName(-CByte(3)) ' expect: Integer 1 Integer

d = #1/15/2024#
MsgBox TypeName(d + 1) & " " & (d + 1) ' expect: Date 1/16/2024
MsgBox TypeName(d - #1/1/2024#) & " " & (d - #1/1/2024#) ' expect: Double 14
MsgBox d + 0.5 ' expect: 1/15/2024 12:00:00 PM

On Error Resume Next
big = 1E308
r = big * 10 : MsgBox Err.Number ' expect: 6
Err.Clear : r = 1 / 0 : MsgBox Err.Number ' expect: 11
Err.Clear : r = 0 / 0 : MsgBox Err.Number ' expect: 6
Err.Clear : r = 5 \ 0 : MsgBox Err.Number ' expect: 11
Err.Clear : r = 5 Mod 0 : MsgBox Err.Number ' expect: 11
Err.Clear : r = CCur(922337203685477) * 10 : MsgBox Err.Number ' expect: 6
Err.Clear : r = "abc" + 1 : MsgBox Err.Number ' expect: 13
Err.Clear : r = Array(1) + 1 : MsgBox Err.Number ' expect: 13
Err.Clear : r = 2147483647.5 \ 1 : MsgBox Err.Number ' expect: 6
Err.Clear : r = (-8) ^ (1 / 3) : MsgBox Err.Number ' expect: 5
Err.Clear
r = CLng(2147483647) * CLng(2)
MsgBox TypeName(r) & " " & r ' expect: Double 4294967294
