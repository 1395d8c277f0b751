' Half to even in the conversions.
MsgBox CInt(2.5) & " " & CInt(3.5) & " " & CInt(-2.5) & " " & CInt("4.5") ' expect: 2 4 -2 4
MsgBox CLng(1.5) & " " & CLng(2.5) & " " & CByte(254.5) & " " & CLng(-0.5) ' expect: 2 2 254 0
MsgBox Round(2.5) & " " & Round(3.5) & " " & Round(2.567, 2) & " " & Round(-1.5) & " " & TypeName(Round(2)) ' expect: 2 4 2.57 -2 Integer
MsgBox Int(-2.5) & " " & Fix(-2.5) & " " & Int(2.9) & " " & Fix(2.9) & " " & TypeName(Int(CSng(1.5))) ' expect: -3 -2 2 2 Single
' Doubles are written with 15 significant digits.
MsgBox CStr(0.1 + 0.2) & " " & CStr(1/3) ' expect: 0.3 0.333333333333333
MsgBox CStr(123456789012345) & " " & CStr(1234567890123456) ' expect: 123456789012345 1.23456789012346E+15
MsgBox CStr(1E-5) & " " & CStr(0.0001) & " " & CStr(-1.5E+100) & " " & CStr(1E15) ' expect: 1E-05 0.0001 -1.5E+100 1E+15
MsgBox CStr(CSng(1/3)) & " " & CStr(True) & " " & CStr(CCur(12.34567)) & " " & CCur(10) ' expect: 0.3333333 True 12.3457 10
MsgBox CBool("true") & " " & CBool("False") & " " & CBool(0) & " " & CBool(-3) & " " & CBool("1") ' expect: True False False True True
MsgBox Hex(255) & " " & Hex(-1) & " " & Hex(CLng(-1)) & " " & Hex(65535) & " " & Oct(8) & " " & Hex(2.5) & " " & IsNull(Hex(Null)) ' expect: FF FFFF FFFFFFFF FFFF 10 2 True
MsgBox Abs(-5) & " " & TypeName(Abs(CInt(-32768))) & " " & Sgn(-3) & Sgn(0) & Sgn(7) & " " & Abs(-2.5) ' expect: 5 Long -101 2.5
MsgBox CDbl("1,234.5") & " " & CDbl(" 12 ") & " " & CDbl("&H10") & " " & CDbl("1e3") & " " & CDbl("-.5") ' expect: 1234.5 12 16 1000 -0.5
MsgBox TypeName(CDate("2024-03-15")) & " " & CDate("March 15, 2024") & " " & CDate("15:30") ' expect: Date 3/15/2024 3:30:00 PM
MsgBox VarType(Empty) & VarType(Null) & " " & VarType(1) & " " & VarType(CLng(1)) & " " & VarType("s") & " " & VarType(Array()) & " " & VarType(CCur(1)) & " " & VarType(Now) ' expect: 01 2 3 8 8204 6 7
MsgBox TypeName(Nothing) & " " & TypeName(Empty) & " " & TypeName(Null) & " " & TypeName(Array(1)) & " " & TypeName(CByte(1)) ' expect: Nothing Empty Null Variant() Byte
MsgBox IsNumeric("12.5") & IsNumeric("abc") & IsNumeric(Empty) & IsNumeric("") & IsNumeric(Null) & IsNumeric(True) ' expect: TrueFalseTrueFalseFalseTrue
MsgBox IsDate("1/15/2024") & IsDate("hello") & IsDate(#1/1/2000#) & IsDate(5) ' expect: TrueFalseTrueFalse
MsgBox IsEmpty(Empty) & IsEmpty("") & IsNull(Null) & IsObject(Nothing) & IsArray(Array()) ' expect: TrueFalseTrueTrueTrue

On Error Resume Next
x = CInt(32768) : MsgBox Err.Number ' expect: 6
Err.Clear : x = CByte(-1) : MsgBox Err.Number ' expect: 6
Err.Clear : x = CInt("abc") : MsgBox Err.Number ' expect: 13
Err.Clear : x = CInt(Null) : MsgBox Err.Number ' expect: 94
Err.Clear : x = CStr(Null) : MsgBox Err.Number ' expect: 94
Err.Clear : x = CDate("not a date") : MsgBox Err.Number ' expect: 13
Err.Clear : x = CLng(2147483648) : MsgBox Err.Number ' expect: 6
Err.Clear : x = CBool("maybe") : MsgBox Err.Number ' expect: 13
Err.Clear : x = CSng(1E300) : MsgBox Err.Number ' expect: 6
Err.Clear : x = Round(1.5, -1) : MsgBox Err.Number ' expect: 5
Err.Clear : x = CInt(32767.5) : MsgBox Err.Number ' expect: 6
Err.Clear : MsgBox CInt(-32768.5) & " " & CLng(-2147483648.5) & " " & CByte(0.5) ' expect: -32768 -2147483648 0
