MsgBox Sqr(16) & " " & Atn(1) * 4 & " " & Exp(1) & " " & Log(Exp(2)) & " " & Sin(0) & " " & Cos(0) & " " & Tan(0) ' expect: 4 3.14159265358979 2.71828182845905 2 0 1 0
' A negative argument seeds Rnd: the same sequence every time.
MsgBox Rnd(-1) & " " & Rnd ' expect: 0.224007 0.03584582
MsgBox Rnd(0) ' expect: 0.03584582
MsgBox Rnd(-1) ' expect: 0.224007
' Randomize with a number repeats a sequence after Rnd with a negative seed.
Rnd -1 : Randomize 42 : a = Rnd
Rnd -1 : Randomize 42
MsgBox (a = Rnd) & " " & (a >= 0 And a < 1) & " " & TypeName(a) ' expect: True True Single
Randomize
n = Int(6 * Rnd + 1)
MsgBox n >= 1 And n <= 6 ' expect: True
