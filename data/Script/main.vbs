' main.vbs - the macros of Quenvar
'
' This file is loaded when the program starts, after Macro > Reset Code and
' whenever it is saved from the editor. Its procedures whose names contain
' "V_" are listed by Macro > Execute (Ctrl+L); the letter after "V_" is the
' item's access key. Other files of this folder can be run with
' Macro > Execute File or from a macro with LoadScriptFile "Name".
'
' The editor is the object Application; its members can also be written
' without "Application.":
'   Text, SelText, SelStart, SelLength   the document and its selection
'                                        (positions from 0, a line break
'                                        counts 2)
'   LineCount, LineNumber, LineText      lines (LineNumber counts from 0)
'   filename                             the document's file name
'   Save, AddSpaces, JunkFilter          the editor's commands
'   Colorize 0 / Colorize 1              view by modes / by codes
'   Scheme                               the name of the document's scheme
'   Operate "XY", "*", "2", "##0.0###"   arithmetic on address values
'   Fmt(Value, "0.000")                  a number or date as text
'   LikeString(Text, "N###")             the length when the text matches
'   KeyPress "{HOME}+{END}"              keys for the window with the focus
'   LoadScriptFile "Name", DlgOpen, ToolButtonsVisible True
'
' A macro may run for 10 seconds; then it is stopped and reported.

Option Explicit

' ---- Hooks: called by the program -------------------------------------------

' After a document has been opened or created, with its file name
' ("Untitled 1" and so on for a new document). Nothing is done by default.
Sub LoadDoc(DocName)
  ' Example: show text files by modes as soon as they open.
  '   If LCase(Right(DocName, 4)) = ".txt" Then Colorize 0
End Sub

' Before a document is sent to a program of the Send-To list. Request(0) is
' the program, Request(1) the document's file name. Nothing is done by
' default; the document is sent in any case.
Sub SendTo(Request)
  ' Example: remember what was sent where.
  '   Dim fso, log
  '   Set fso = CreateObject("Scripting.FileSystemObject")
  '   Set log = fso.OpenTextFile(Request(1) & ".sent", 8, True)
  '   log.WriteLine Now & "  " & Request(0)
  '   log.Close
End Sub

' ---- Macros of the Execute list ------------------------------------------------

' Inserts a header with the program's name and today's date after the tape
' start "%" and the program number line, where those stand at the top.
Sub V_ProgramHeader()
  Dim name, p, header, blocks, at, i
  name = filename
  p = InStrRev(name, "/")
  If p > 0 Then name = Mid(name, p + 1)
  header = "(PROGRAM " & UCase(name) & ")" & vbCrLf & _
           "(DATE " & Fmt(Now, "yyyy-mm-dd hh:nn") & ")" & vbCrLf
  blocks = Split(Text, vbCrLf)
  at = 0
  i = 0
  ' A line is passed only when a line break follows it.
  If i < UBound(blocks) Then
    If Trim(blocks(i)) = "%" Then
      at = at + Len(blocks(i)) + 2
      i = i + 1
    End If
  End If
  If i < UBound(blocks) Then
    If IsProgramNumber(blocks(i)) Then at = at + Len(blocks(i)) + 2
  End If
  SelStart = at
  SelText = header
End Sub

' Numbers the blocks of the selected lines (of the whole program when nothing
' is selected) by fives: N5, N10, ... or, in the middle of a program, on from
' the last number above the selection. Comments, "%" and the program number
' line are left alone; a block-skip "/" stays in front.
Sub V_NumberBy5()
  Dim blocks, first, last, i, n, prefix, rest
  WorkLines blocks, first, last
  n = 0
  For i = first - 1 To 0 Step -1
    If SplitSequence(blocks(i), prefix, rest) Then
      n = CLng(SequenceOf(blocks(i)))
      Exit For
    End If
  Next
  For i = first To last
    SplitSequence blocks(i), prefix, rest
    If IsBlock(rest) Then
      n = n + 5
      blocks(i) = prefix & "N" & n & " " & rest
    End If
  Next
  PutLines blocks, first, last
End Sub

' Removes the sequence numbers (N-words) from the selected lines, or from the
' whole program when nothing is selected.
Sub V_RemoveNWords()
  Dim blocks, first, last, i, prefix, rest
  WorkLines blocks, first, last
  For i = first To last
    If SplitSequence(blocks(i), prefix, rest) Then blocks(i) = prefix & rest
  Next
  PutLines blocks, first, last
End Sub

' Shows the smallest and largest X, Y and Z the program moves to, following
' G90 and G91. Comments, dwells (G04) and the words of reference and offset
' blocks (G10, G28, G30, G53, G92) are not counted.
Sub V_Extents()
  Dim upper, chunk, found, m, c, value, absolute, skip, axis, message
  Dim from, upto, i, n
  Dim low(2), high(2), at(2), seen(2)
  Dim lineAxis(), lineValue()
  Dim comments, words
  ' A comment ends with its line: "(" without ")" and ";" take the rest of
  ' the line, never the next one.
  Set comments = New RegExp
  comments.Pattern = "\((?:[^)\r]|\r(?!\n))*\)?|;(?:[^\r\n]|\r(?!\n))*"
  comments.Global = True
  ' Only the X, Y and Z words matter, the G words of the codes below (also
  ' written as G090, G+90 or G90.0) and the line ends between them. A G
  ' word of another code is passed over: it has no letter to match.
  Set words = New RegExp
  words.Pattern = "G\+?0*(?:90|91|4|10|28|30|53|92)(?:\.0*)?(?![-+.0-9])|[XYZ][-+.0-9]+|\r\n"
  words.Global = True
  absolute = True
  skip = False
  n = 0
  ReDim lineAxis(15)
  ReDim lineValue(15)
  upper = comments.Replace(UCase(Text), "") & vbCrLf
  ' The program is read a piece of whole lines at a time: one match list for
  ' a million lines would take a lot of memory.
  from = 1
  Do While from <= Len(upper)
    upto = InStr(from + 65536, upper, vbCrLf)
    If upto = 0 Then upto = Len(upper) Else upto = upto + 1
    chunk = Mid(upper, from, upto - from + 1)
    from = upto + 1
    Set found = words.Execute(chunk)
    For Each m In found
      c = Left(m.Value, 1)
      If c = vbCr Then
        ' The end of a line: its G90 or G91 holds for all its words, and a
        ' reference or offset block counts none of them.
        If Not skip Then
          For i = 0 To n - 1
            axis = lineAxis(i)
            value = lineValue(i)
            If absolute Then at(axis) = value Else at(axis) = at(axis) + value
            If Not seen(axis) Then
              low(axis) = at(axis)
              high(axis) = at(axis)
              seen(axis) = True
            End If
            If at(axis) < low(axis) Then low(axis) = at(axis)
            If at(axis) > high(axis) Then high(axis) = at(axis)
          Next
        End If
        n = 0
        skip = False
      Else
        value = Mid(m.Value, 2)
        If IsNumeric(value) Then
          If c = "G" Then
            Select Case CDbl(value)
              Case 90: absolute = True
              Case 91: absolute = False
              Case 4, 10, 28, 30, 53, 92: skip = True
            End Select
          Else
            If n > UBound(lineAxis) Then
              ReDim Preserve lineAxis(2 * n)
              ReDim Preserve lineValue(2 * n)
            End If
            lineAxis(n) = InStr("XYZ", c) - 1
            lineValue(n) = CDbl(value)
            n = n + 1
          End If
        End If
      End If
    Next
  Loop
  message = "Extents of " & filename & vbCrLf
  For axis = 0 To 2
    message = message & vbCrLf & Mid("XYZ", axis + 1, 1) & "   "
    If seen(axis) Then
      message = message & Fmt(low(axis), "0.000") & "  to  " & Fmt(high(axis), "0.000")
    Else
      message = message & "not used"
    End If
  Next
  MsgBox message, vbInformation, "Program Extents"
End Sub

' Converts an inch program to millimetres: G20 becomes G21, then the lengths
' X, Y, Z, I, J, K, R and the feed F are multiplied by 25.4 in one Operate
' step, which Edit > Undo takes back (the G21 stays). A program that is
' metric already is left alone.
Sub V_InchToMetric()
  Dim upper, p
  upper = UCase(Text)
  If FindWord(upper, "G21", 1) > 0 And FindWord(upper, "G20", 1) = 0 Then
    MsgBox "The program is metric already (G21).", vbInformation, "Inch to Metric"
    Exit Sub
  End If
  p = FindWord(upper, "G20", 1)
  Do While p > 0
    SelStart = p - 1
    SelLength = 3
    SelText = "G21"
    p = FindWord(upper, "G20", p + 3)
  Loop
  Operate "XYZIJKRF", "*", "25.4", "##0.0##"
End Sub

' ---- Helpers --------------------------------------------------------------------

' The document's lines, and the first and last of those the selection touches
' (all of them when nothing is selected). A selection that ends at the start
' of a line does not take that line.
Sub WorkLines(blocks, first, last)
  Dim s, e
  blocks = Split(Text, vbCrLf)
  first = 0
  last = UBound(blocks)
  If SelLength > 0 Then
    s = SelStart
    e = s + SelLength - 1
    first = LineOfOffset(blocks, s)
    last = LineOfOffset(blocks, e)
  End If
End Sub

' The line holding a character position.
Function LineOfOffset(blocks, offset)
  Dim i, start
  start = 0
  For i = 0 To UBound(blocks)
    start = start + Len(blocks(i)) + 2
    If offset < start Then
      LineOfOffset = i
      Exit Function
    End If
  Next
  LineOfOffset = UBound(blocks)
End Function

' Puts lines first to last back into the document in one edit and selects them.
Sub PutLines(blocks, first, last)
  Dim old, i, start, finish, part
  If last < first Then Exit Sub
  ' Where the old lines stand: the document has not changed yet.
  old = Split(Text, vbCrLf)
  start = 0
  For i = 0 To first - 1
    start = start + Len(old(i)) + 2
  Next
  finish = start
  For i = first To last
    finish = finish + Len(old(i)) + 2
  Next
  finish = finish - 2
  ' Joined once: adding line by line would copy the text over and over.
  Dim piece()
  ReDim piece(last - first)
  For i = first To last
    piece(i - first) = blocks(i)
  Next
  part = Join(piece, vbCrLf)
  SelStart = start
  SelLength = finish - start
  SelText = part
  SelStart = start
  SelLength = Len(part)
End Sub

' Splits a block into what stands before its sequence number (blanks and a
' block-skip "/") and what follows the number; True when it has one.
Function SplitSequence(block, prefix, rest)
  Dim i, j
  i = 1
  Do While i <= Len(block)
    If InStr(" /" & vbTab, Mid(block, i, 1)) = 0 Then Exit Do
    i = i + 1
  Loop
  prefix = Left(block, i - 1)
  rest = Mid(block, i)
  SplitSequence = False
  If UCase(Left(rest, 1)) = "N" Then
    j = 2
    Do While j <= Len(rest)
      If InStr("0123456789", Mid(rest, j, 1)) = 0 Then Exit Do
      j = j + 1
    Loop
    If j > 2 Then
      rest = LTrim(Mid(rest, j))
      SplitSequence = True
    End If
  End If
End Function

' The number of a block's N-word.
Function SequenceOf(block)
  Dim prefix, rest, i, j
  SequenceOf = 0
  If Not SplitSequence(block, prefix, rest) Then Exit Function
  i = Len(prefix) + 2
  j = i
  Do While j <= Len(block)
    If InStr("0123456789", Mid(block, j, 1)) = 0 Then Exit Do
    j = j + 1
  Loop
  SequenceOf = CLng(Mid(block, i, j - i))
End Function

' True for a line that is a block of the program: not empty, not a comment
' line, not the tape mark "%" and not the program number line.
Function IsBlock(rest)
  Dim c
  IsBlock = False
  If Trim(rest) = "" Then Exit Function
  c = Left(LTrim(rest), 1)
  If InStr("(%;:", c) > 0 Then Exit Function
  If IsProgramNumber(rest) Then Exit Function
  IsBlock = True
End Function

' "O1001 (BRACKET)" and the like.
Function IsProgramNumber(block)
  Dim b
  b = UCase(LTrim(block))
  IsProgramNumber = False
  If Len(b) >= 2 Then
    If Left(b, 1) = "O" And InStr("0123456789", Mid(b, 2, 1)) > 0 Then IsProgramNumber = True
  End If
End Function

' The position (from 1) of a word such as "G20" at or after start: not part of
' a longer word or number. 0 when there is none.
Function FindWord(upper, word, start)
  Dim p, before, after
  p = InStr(start, upper, word)
  Do While p > 0
    before = ""
    after = ""
    If p > 1 Then before = Mid(upper, p - 1, 1)
    after = Mid(upper, p + Len(word), 1)
    If InStr("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.", before) = 0 Or before = "" Then
      If after = "" Or InStr("0123456789.", after) = 0 Then
        FindWord = p
        Exit Function
      End If
    End If
    p = InStr(p + 1, upper, word)
  Loop
  FindWord = 0
End Function
