' Each built-in's argument errors, through Eval inside a handler.
Sub T(code)
  On Error Resume Next
  Dim r
  r = Eval(code)
  MsgBox code & " -> " & Err.Number
End Sub
T "Left(""abc"", -1)" ' expect: Left("abc", -1) -> 5
T "Left(""abc"", Null)" ' expect: Left("abc", Null) -> 94
T "Left(""abc"")" ' expect: Left("abc") -> 450
T "Mid(""abc"", 0)" ' expect: Mid("abc", 0) -> 5
T "Mid(""abc"", 1, -1)" ' expect: Mid("abc", 1, -1) -> 5
T "InStr(0, ""abc"", ""a"")" ' expect: InStr(0, "abc", "a") -> 5
T "InStr(1, ""abc"", ""a"", 5)" ' expect: InStr(1, "abc", "a", 5) -> 5
T "InStrRev(""abc"", ""a"", 0)" ' expect: InStrRev("abc", "a", 0) -> 5
T "Space(-1)" ' expect: Space(-1) -> 5
T "String(-1, ""a"")" ' expect: String(-1, "a") -> 5
T "String(2, """")" ' expect: String(2, "") -> 5
T "Chr(256)" ' expect: Chr(256) -> 5
T "ChrW(70000)" ' expect: ChrW(70000) -> 5
T "Asc("""")" ' expect: Asc("") -> 5
T "Replace(""a"", ""a"", ""b"", 0)" ' expect: Replace("a", "a", "b", 0) -> 5
T "Replace(""a"", ""a"", ""b"", 1, -2)" ' expect: Replace("a", "a", "b", 1, -2) -> 5
T "Split(""a"", "","", -2)" ' expect: Split("a", ",", -2) -> 5
T "Join(5)" ' expect: Join(5) -> 13
T "Filter(""x"", ""x"")" ' expect: Filter("x", "x") -> 13
T "StrReverse(Null)" ' expect: StrReverse(Null) -> 94
T "UCase()" ' expect: UCase() -> 450
T "UBound(5)" ' expect: UBound(5) -> 13
T "UBound(Array(1), 2)" ' expect: UBound(Array(1), 2) -> 9
T "Array(1)(1)" ' expect: Array(1)(1) -> 9
T "Sqr(-1)" ' expect: Sqr(-1) -> 5
T "Log(0)" ' expect: Log(0) -> 5
T "Exp(1000)" ' expect: Exp(1000) -> 6
T "Sqr(""x"")" ' expect: Sqr("x") -> 13
T "DateSerial(10000, 1, 1)" ' expect: DateSerial(10000, 1, 1) -> 5
T "DateAdd(""zz"", 1, Now)" ' expect: DateAdd("zz", 1, Now) -> 5
T "DateAdd(""yyyy"", 9000, Now)" ' expect: DateAdd("yyyy", 9000, Now) -> 5
T "Weekday(Now, 8)" ' expect: Weekday(Now, 8) -> 5
T "WeekdayName(8)" ' expect: WeekdayName(8) -> 5
T "MonthName(0)" ' expect: MonthName(0) -> 5
T "Year(""x"")" ' expect: Year("x") -> 13
T "FormatDateTime(Now, 5)" ' expect: FormatDateTime(Now, 5) -> 5
T "FormatNumber(""x"")" ' expect: FormatNumber("x") -> 13
T "FormatNumber(1, -2)" ' expect: FormatNumber(1, -2) -> 5
T "FormatPercent(1, 2, 3)" ' expect: FormatPercent(1, 2, 3) -> 5
T "CreateObject(""No.Such"")" ' expect: CreateObject("No.Such") -> 429
T "RGB(-1, 0, 0)" ' expect: RGB(-1, 0, 0) -> 5
T "Hex(""x"")" ' expect: Hex("x") -> 13
T "CInt(Array(1))" ' expect: CInt(Array(1)) -> 13
T "TypeName()" ' expect: TypeName() -> 450
T "Err.Raise(0)" ' expect: Err.Raise(0) -> 5
T "undefinedFunction(1)" ' expect: undefinedFunction(1) -> 13
