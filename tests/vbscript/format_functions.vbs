MsgBox FormatNumber(1234.5678) & " | " & FormatNumber(0.5, 0) & " | " & FormatNumber(-1234.5, 1) & " | " & FormatNumber(0.25, 2, False) & " | " & FormatNumber(-3, 0, , True) & " | " & FormatNumber(1234567, 0, , , False) ' expect: 1,234.57 | 1 | -1,234.5 | .25 | (3) | 1234567
MsgBox FormatNumber(2.675, 2) & " " & FormatNumber(-0.004, 2) & " " & FormatNumber(999.995) & " " & FormatNumber("12") ' expect: 2.68 0.00 1,000.00 12.00
MsgBox FormatCurrency(1234.5) & " | " & FormatCurrency(-5) & " | " & FormatCurrency(-5, 2, , False) & " | " & FormatCurrency(0.125) ' expect: $1,234.50 | ($5.00) | -$5.00 | $0.13
MsgBox FormatPercent(0.1234) & " | " & FormatPercent(1, 0) & " | " & FormatPercent(-0.5, 1) ' expect: 12.34% | 100% | -50.0%
