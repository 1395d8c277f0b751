' CR, LF and CR LF all end a line.
a = 1b = 2
MsgBox a + b ' expect: 3c = "x" _
  & "y"
MsgBox c ' expect: xyd = 1 / 0 ' expect runtime error: 11