' The clock reads Friday 15 March 2024, 14:30:45.
MsgBox Now ' expect: 3/15/2024 2:30:45 PM
MsgBox Date & " " & Time & " " & Timer ' expect: 3/15/2024 2:30:45 PM 52245
MsgBox Year(Now) & " " & Month(Now) & " " & Day(Now) & " " & Hour(Now) & " " & Minute(Now) & " " & Second(Now) ' expect: 2024 3 15 14 30 45
MsgBox Weekday(Now) & " " & Weekday(Now, vbMonday) & " " & WeekdayName(Weekday(Now)) & " " & WeekdayName(1, True) & " " & WeekdayName(1, False, vbMonday) ' expect: 6 5 Friday Sun Monday
MsgBox MonthName(3) & " " & MonthName(12, True) ' expect: March Dec
MsgBox DateSerial(2024, 2, 30) & " " & DateSerial(2024, 13, 1) & " " & DateSerial(2024, 3, 0) & " " & DateSerial(24, 1, 1) & " " & DateSerial(99, 1, 1) ' expect: 3/1/2024 1/1/2025 2/29/2024 1/1/2024 1/1/1999
MsgBox TimeSerial(14, 90, 0) & " | " & TimeSerial(25, 0, 0) ' expect: 3:30:00 PM | 12/31/1899 1:00:00 AM
MsgBox DateValue("March 15, 2024 10:00") & " | " & TimeValue("2024-03-15 10:05:06") ' expect: 3/15/2024 | 10:05:06 AM
MsgBox DateAdd("m", 1, #1/31/2024#) & " " & DateAdd("d", -1, #3/1/2024#) & " " & DateAdd("yyyy", 1, #2/29/2024#) & " " & DateAdd("h", 36, #3/15/2024#) ' expect: 2/29/2024 2/29/2024 2/28/2025 3/16/2024 12:00:00 PM
MsgBox DateAdd("ww", 2, #3/1/2024#) & " " & DateAdd("q", 1, #11/30/2024#) & " " & DateAdd("n", 90, #3/15/2024 11:00:00 PM#) ' expect: 3/15/2024 2/28/2025 3/16/2024 12:30:00 AM
MsgBox DateDiff("d", #1/1/2024#, #3/1/2024#) & " " & DateDiff("m", #1/31/2024#, #2/1/2024#) & " " & DateDiff("yyyy", #12/31/2023#, #1/1/2024#) & " " & DateDiff("h", #3/15/2024 10:59:00 PM#, #3/15/2024 11:01:00 PM#) ' expect: 60 1 1 1
MsgBox DateDiff("ww", #3/9/2024#, #3/10/2024#) & " " & DateDiff("w", #3/1/2024#, #3/15/2024#) & " " & DateDiff("s", #1:00:00 AM#, #1:01:30 AM#) & " " & DateDiff("d", #3/15/2024#, #3/1/2024#) ' expect: 1 2 90 -14
MsgBox DatePart("q", #8/1/2024#) & " " & DatePart("y", #3/1/2024#) & " " & DatePart("ww", #1/6/2024#) & " " & DatePart("ww", #1/7/2024#) & " " & DatePart("w", #3/15/2024#) ' expect: 3 61 1 2 6
MsgBox FormatDateTime(#3/15/2024 2:05:09 PM#) & " | " & FormatDateTime(#3/15/2024#, vbLongDate) & " | " & FormatDateTime(#2:05:09 PM#, vbLongTime) & " | " & FormatDateTime(#2:05:09 PM#, vbShortTime) ' expect: 3/15/2024 2:05:09 PM | Friday, March 15, 2024 | 2:05:09 PM | 14:05
MsgBox CDate(45366) & " " & CDbl(#3/15/2024#) & " " & #12/30/1899# & " " & CDbl(#1/1/1900 6:00:00 AM#) ' expect: 3/15/2024 45366 12:00:00 AM 2.25
MsgBox CDate("1/2/2024") & " " & CDate("13/1/2024") & " " & CDate("15-Jan-24") & " " & CDate("2024/01/15") ' expect: 1/2/2024 1/13/2024 1/15/2024 1/15/2024
MsgBox CDate(-1.25) & " | " & Year(#1/1/100#) & " " & Year(#12/31/9999#) ' expect: 12/29/1899 6:00:00 AM | 100 9999
MsgBox IsNull(Year(Null)) & " " & IsNull(DateAdd("d", 1, Null)) ' expect: True True
