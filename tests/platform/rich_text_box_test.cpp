// The document control's contract: positions, selection, lines, search,
// undo, formats of typed text, events, files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/vb_error.h"
#include "platform/rich_text_box.h"

#include <Qsci/qsciscintillabase.h>

using qv::RichTextBox;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// ASSERT_TRUE needs a void function and returns only from this helper, not from the test. The
// QFile destructor closes the file, so the bytes are written out before a caller loads it.
void writeAll(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Two colors: "AB" red, "CD" blue on the first line, "EF" red on the second.
const QByteArray kTwoColors =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
    "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\plain\\li0 \\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 AB\\cf1 CD\r\n"
    "\\par\\li0 \\cf0 EF\r\n\\par}";

}  // namespace

// The lines start at 0, 9, 17 and 19: seven characters and a CR LF put the second at 9, six more
// and a CR LF the third at 17.
TEST(RichTextBox, PositionsCountCrLfAsTwo) {
  RichTextBox box;
  box.setText("N10 G00\r\nN20 X1\r\n\r\nN30");
  EXPECT_EQ(box.GetLineCount(), 4);
  EXPECT_EQ(box.TextLength(), 22);
  struct { int line, index; } indexes[] = {{0, 0}, {1, 9}, {2, 17}, {3, 19}, {4, -1}, {99, -1}};
  for (auto c : indexes) EXPECT_EQ(box.LineIndex(c.line), c.index) << "line " << c.line;
  struct { int pos, line, length; } chars[] = {
      {0, 0, 7}, {7, 0, 7}, {8, 0, 7}, {9, 1, 6}, {17, 2, 0}, {19, 3, 3}, {22, 3, 3}};
  for (auto c : chars) {
    EXPECT_EQ(box.GetLineFromChar(c.pos), c.line) << "pos " << c.pos;
    EXPECT_EQ(box.LineLength(c.pos), c.length) << "pos " << c.pos;
  }
  EXPECT_EQ(box.LineLength(23), 0);  // past the end
  box.setSelStart(10);
  EXPECT_EQ(box.LineIndex(-1), 9);   // the caret's line
  EXPECT_EQ(box.LineLength(-1), 6);
  box.SetSel(2, 11);                 // "10 G00" of line 0 and "N2" of line 1 selected
  // With a selection, -1 counts the characters left unselected on the lines it touches: positions
  // 0 and 1 before it, and 11 to 14, "0 X1", after it.
  EXPECT_EQ(box.LineLength(-1), 2 + 4);
}

TEST(RichTextBox, EmptyDocument) {
  RichTextBox box;
  EXPECT_EQ(box.Text(), QString());
  EXPECT_EQ(box.GetLineCount(), 1);
  EXPECT_EQ(box.LineIndex(0), 0);
  EXPECT_EQ(box.LineIndex(1), -1);
  EXPECT_EQ(box.LineLength(0), 0);
  EXPECT_EQ(box.GetLineFromChar(0), 0);
  EXPECT_EQ(box.Find("X"), -1);
  box.setText("A\r\n");
  EXPECT_EQ(box.GetLineCount(), 2);  // a final line end opens an empty last line
}

TEST(RichTextBox, SelectionSetAndReadBack) {
  RichTextBox box;
  box.setText("N10 G00 X1\r\nN20");
  box.setSelStart(4);
  box.setSelLength(3);
  EXPECT_EQ(box.SelStart(), 4);
  EXPECT_EQ(box.SelLength(), 3);
  EXPECT_EQ(box.SelText(), "G00");
  box.setSelText("G01");
  EXPECT_EQ(box.Text(), "N10 G01 X1\r\nN20");
  EXPECT_EQ(box.SelStart(), 7);  // caret after the new text
  EXPECT_EQ(box.SelLength(), 0);
  box.setSelStart(9);
  box.setSelLength(1000);        // clamped to the end
  EXPECT_EQ(box.SelText(), "1\r\nN20");
  box.setSelStart(-5);
  EXPECT_EQ(box.SelStart(), 0);
  box.SetSel(12, -1);
  EXPECT_EQ(box.SelText(), "N20");
  box.SelectAll();
  EXPECT_EQ(box.SelLength(), box.TextLength());
  box.setSelText("");
  EXPECT_EQ(box.Text(), QString());
}

TEST(RichTextBox, TrueSelLength) {
  // A length of 0 or more comes back as it is. The negative rows follow length + 65536 * (start /
  // 65536 + 1) in whole numbers: 70000 holds one full 65536, so -5536 + 131072 = 125536, and 65535
  // holds none, so -1 + 65536 = 65535.
  struct { int start, length, expected; } cases[] = {
      {0, 0, 0}, {10, 5, 5}, {0, -1, 65535}, {70000, -5536, 125536}, {65535, -1, 65535}, {131072, -1, 196607}};
  for (auto c : cases) EXPECT_EQ(qv::TrueSelLength(c.start, c.length), c.expected) << c.start << " " << c.length;
  RichTextBox box;
  box.setText(QString(100000, 'X'));
  box.SetSel(0, 90000);
  EXPECT_EQ(qv::TrueSelLength(box), 90000);
}

TEST(RichTextBox, FindOptionsAndRange) {
  RichTextBox box;
  box.setText("G1 g1 G10\r\nX G1");
  // Option 4 makes case count and option 2 takes whole words only. From position 1, "G1" is found
  // at 3 with neither, at 6 inside G10 with 4, and at 13 with both (6). A hit has to end by the
  // end position: 13 is too early for the last G1, which covers 13 and 14, while 15 is enough.
  struct { const char* text; int start, end, options, expected; } cases[] = {
      {"G1", 0, -1, 0, 0},  {"g1", 0, -1, 4, 3},  {"G1", 1, -1, 0, 3},  {"G1", 1, -1, 4, 6},
      {"G1", 1, -1, 6, 13}, {"G1", 1, 13, 6, -1}, {"G1", 1, 15, 6, 13}, {"G1", 7, 8, 0, -1},
      {"G10", 0, -1, 2, 6}, {"Z", 0, -1, 0, -1},  {"", 0, -1, 0, -1},   {"G1", 20, -1, 0, -1},
  };
  for (auto c : cases) {
    EXPECT_EQ(box.Find(c.text, c.start, c.end, c.options), c.expected)
        << c.text << " " << c.start << " " << c.end << " " << c.options;
  }
  box.setText(QString::fromLatin1("caf\xc9 CAF\xe9"));
  EXPECT_EQ(box.Find(QString::fromLatin1("CAF\xc9"), 0, -1, 0), 0);  // Latin-1 letters fold too
  EXPECT_EQ(box.Find(QString::fromLatin1("CAF\xe9"), 0, -1, 4), 5);
  box.setText("G1 g1 G10\r\nX G1");
  ASSERT_EQ(box.Find("X", 0), 11);
  EXPECT_EQ(box.SelStart(), 11);  // the hit is selected
  EXPECT_EQ(box.SelLength(), 1);
  EXPECT_EQ(box.Find("G1", 0, -1, 8), 0);
  EXPECT_EQ(box.SelStart(), 11);  // unless asked not to
}

TEST(RichTextBox, UndoRecordsEditsNotLoads) {
  RichTextBox box;
  box.setText("N10");
  EXPECT_FALSE(box.CanUndo());
  box.setSelStart(3);
  // The keys go to the editor widget as a user's typing would. The three of them merge into one
  // undo step, since a single Undo brings back N10.
  QTest::keyClicks(box.editorWidget(), " X1");
  EXPECT_EQ(box.Text(), "N10 X1");
  EXPECT_TRUE(box.CanUndo());
  box.Undo();
  EXPECT_EQ(box.Text(), "N10");
  box.SelectAll();
  box.setSelText("Y");
  box.Undo();
  EXPECT_EQ(box.Text(), "N10");

  QTemporaryDir dir;
  QString path = dir.filePath("p.nc");
  writeAll(path, "N20\r\n");
  box.LoadFile(path, 1);
  EXPECT_FALSE(box.CanUndo());
}

// The x goes in first because it lies behind the y: position 2 is still the place after B when its
// turn comes. The text becomes ABCxD, then AByCxD, which puts y at 2 and x at 4.
TEST(RichTextBox, TypedTextTakesTheFormatBeforeIt) {
  RichTextBox box;
  box.setTextRTF(kTwoColors);
  ASSERT_EQ(box.Text(), "ABCD\r\nEF");
  box.setSelStart(3);  // between C and D (blue)
  QTest::keyClicks(box.editorWidget(), "x");
  box.setSelStart(2);  // after B (red), before the blue x
  QTest::keyClicks(box.editorWidget(), "y");
  EXPECT_EQ(box.Text(), "AByCxD\r\nEF");
  // One character is selected because SelColor at a bare caret reports the format for typing. The
  // lambda moves the selection, so the caret has to be set again before more typing.
  auto colorAt = [&box](int pos) {
    box.SetSel(pos, pos + 1);
    return box.SelColor();
  };
  EXPECT_EQ(colorAt(2), QColor(255, 0, 0));
  EXPECT_EQ(colorAt(4), QColor(0, 0, 255));
  // At the start of a line the text takes the format of the line end before it.
  box.setSelStart(8);
  QTest::keyClick(box.editorWidget(), 'Z', Qt::ShiftModifier);
  EXPECT_EQ(box.Text(), "AByCxD\r\nZEF");
  // Blue, although the E after it is red: in kTwoColors the \par comes while \cf1 is still in
  // force, so the line end is blue.
  EXPECT_EQ(colorAt(8), QColor(0, 0, 255));
}

TEST(RichTextBox, FormatChangesAreUndoSteps) {
  RichTextBox box;
  box.setTextRTF(kTwoColors);
  box.SetSel(0, 2);
  box.setSelColor(QColor(0, 128, 0));
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(0, 128, 0));
  ASSERT_TRUE(box.CanUndo());
  box.Undo();
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
}

// B is red and C is blue, so the test can tell whether each letter gets back its own format.
// Delete removes both at position 1, B first; Backspace removes C at 2 and then B at 1. The
// formats of a merged step have to return in text order in either case.
TEST(RichTextBox, UndoBringsBackDeletedColors) {
  RichTextBox box;
  box.setTextRTF(kTwoColors);
  // Two Delete presses that the component merges, then a selection cut.
  box.setSelStart(1);
  QTest::keyClick(box.editorWidget(), Qt::Key_Delete);
  QTest::keyClick(box.editorWidget(), Qt::Key_Delete);
  EXPECT_EQ(box.Text(), "AD\r\nEF");
  box.Undo();
  ASSERT_EQ(box.Text(), "ABCD\r\nEF");
  box.SetSel(2, 3);
  EXPECT_EQ(box.SelColor(), QColor(0, 0, 255));
  box.SetSel(1, 2);
  EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
  // Backspace held over "BC".
  box.setSelStart(3);
  QTest::keyClick(box.editorWidget(), Qt::Key_Backspace);
  QTest::keyClick(box.editorWidget(), Qt::Key_Backspace);
  EXPECT_EQ(box.Text(), "AD\r\nEF");
  box.Undo();
  box.SetSel(2, 3);
  EXPECT_EQ(box.SelColor(), QColor(0, 0, 255));
  // Redo deletes the letters again, and the Undo after it has to find their colors a second time.
  box.Redo();
  EXPECT_EQ(box.Text(), "AD\r\nEF");
  box.Undo();
  box.SetSel(1, 2);
  EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
}

TEST(RichTextBox, ChangeAndSelChangeEvents) {
  RichTextBox box;
  QSignalSpy change(&box, &RichTextBox::Change);
  QSignalSpy sel(&box, &RichTextBox::SelChange);
  box.setText("N10");
  EXPECT_EQ(change.count(), 1);  // any load is a change
  int text = 0;
  // Connected after the load, so text keeps only what TextLength gives during a later Change: 4
  // once the typed letter is in, 3 if the signal came too early.
  QObject::connect(&box, &RichTextBox::Change, [&] { text = box.TextLength(); });
  box.setSelStart(3);
  EXPECT_EQ(sel.count(), 1);
  QTest::keyClick(box.editorWidget(), Qt::Key_X);
  EXPECT_EQ(change.count(), 2);
  EXPECT_EQ(text, 4);  // Change comes after the text changed
  EXPECT_EQ(sel.count(), 2);
  QTest::keyClick(box.editorWidget(), Qt::Key_Left);
  EXPECT_EQ(change.count(), 2);
  EXPECT_EQ(sel.count(), 3);
  box.setSelStart(3);  // same place: nothing moved
  EXPECT_EQ(sel.count(), 3);
}

TEST(RichTextBox, KeyEventsCanSwallowKeys) {
  RichTextBox box;
  box.setText("N10");
  box.setSelStart(3);
  std::vector<std::pair<int, int>> downs, ups;
  // Shift, Ctrl and Alt report key downs of their own; left out here.
  auto modifierKey = [](int code) { return code >= 16 && code <= 18; };
  // The handlers get a pointer to the key code and can change it: 0 makes the box drop the key.
  // The code is stored before it is cleared, so downs still shows 81 for Q.
  QObject::connect(&box, &RichTextBox::KeyDown, [&](int* code, int shift) {
    if (!modifierKey(*code)) downs.emplace_back(*code, shift);
    if (*code == 'Q') *code = 0;
  });
  QObject::connect(&box, &RichTextBox::KeyUp, [&](int* code, int shift) {
    if (!modifierKey(*code)) ups.emplace_back(*code, shift);
  });
  QTest::keyClick(box.editorWidget(), Qt::Key_Q);
  QTest::keyClick(box.editorWidget(), 'W', Qt::ShiftModifier);
  QTest::keyClick(box.editorWidget(), Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_EQ(box.Text(), "N10W");
  ASSERT_EQ(downs.size(), 3u);
  // The second number is a bit mask of the modifiers: 1 for Shift, 4 for Alt, 0 for none.
  EXPECT_EQ(downs[0], std::make_pair(81, 0));
  EXPECT_EQ(downs[1], std::make_pair(87, 1));
  EXPECT_EQ(downs[2], std::make_pair(34, 4));
  ASSERT_EQ(ups.size(), 3u);
  EXPECT_EQ(ups[1], std::make_pair(87, 1));

  int asciiSeen = 0;
  QObject::connect(&box, &RichTextBox::KeyPress, [&](int* ascii) {
    asciiSeen = *ascii;
    if (*ascii == 'e') *ascii = 'E';
  });
  QTest::keyClicks(box.editorWidget(), "e");
  EXPECT_EQ(asciiSeen, 'e');
  EXPECT_EQ(box.Text(), "N10WE");
}

TEST(RichTextBox, MouseEventsInTwips) {
  RichTextBox box;
  box.resize(300, 200);
  box.show();
  box.setText("N10 G00\r\nN20");
  std::vector<std::array<int, 4>> downs, ups;
  QObject::connect(&box, &RichTextBox::MouseDown, [&](int b, int s, int x, int y) { downs.push_back({b, s, x, y}); });
  QObject::connect(&box, &RichTextBox::MouseUp, [&](int b, int s, int x, int y) { ups.push_back({b, s, x, y}); });
  // Mouse events have to be sent to the scroll area's viewport, which Qt gives this object name,
  // and not to the editor widget itself.
  QWidget* vp = box.editorWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
  ASSERT_NE(vp, nullptr);
  QTest::mouseClick(vp, Qt::RightButton, Qt::ControlModifier, QPoint(10, 5));
  ASSERT_EQ(downs.size(), 1u);
  QPoint inBox = vp->mapTo(&box, QPoint(10, 5));
  // Button 2 is the right one and mask 2 is Ctrl. The position is measured from the box, not the
  // viewport, and one pixel is 15 twips (1440 to the inch at 96 dpi).
  EXPECT_EQ(downs[0], (std::array<int, 4>{2, 2, inBox.x() * 15, inBox.y() * 15}));
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0][0], 2);
}

TEST(RichTextBox, FirstVisibleLineAndLineScroll) {
  RichTextBox box;
  box.resize(300, 200);
  box.show();
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << QString("N%1 X%1").arg(i);
  box.setText(lines.join("\r\n"));
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  box.LineScroll(50);
  EXPECT_EQ(box.GetFirstVisibleLine(), 50);
  box.LineScroll(-10);
  EXPECT_EQ(box.GetFirstVisibleLine(), 40);
  box.LineScroll(-1000);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  box.LineScroll(295);  // near the end: the last lines can reach the top
  EXPECT_EQ(box.GetFirstVisibleLine(), 295);
  box.LineScroll(1000);
  EXPECT_EQ(box.GetFirstVisibleLine(), 299);
  box.LineScroll(-299);
  // The caret on the top line is inside the view (y > 0); scrolled above it,
  // it is not.
  box.setSelStart(box.LineIndex(0));
  EXPECT_GT(box.CaretPos().y(), 0);
  box.LineScroll(20);
  EXPECT_LT(box.CaretPos().y(), 0);
}

TEST(RichTextBox, PlainFilesRoundTripEveryByte) {
  QTemporaryDir dir;
  QByteArray bytes;
  // All 256 values go in, among them NUL and a lone LF and CR, which must not be turned into CR
  // LF. Latin-1 gives one character per byte, so toLatin1 loses nothing in the comparison.
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  bytes += "\r\nN10 G00\r\n\r\nLF only\nCR only\rend\r\n";
  writeAll(dir.filePath("in.nc"), bytes);
  RichTextBox box;
  box.LoadFile(dir.filePath("in.nc"), 1);
  EXPECT_EQ(box.Text().toLatin1(), bytes);
  box.SaveFile(dir.filePath("out.nc"), 1);
  EXPECT_EQ(readAll(dir.filePath("out.nc")), bytes);
  // Through the rich text format as well.
  box.SaveFile(dir.filePath("out.rtf"), 0);
  RichTextBox other;
  other.LoadFile(dir.filePath("out.rtf"), 0);
  EXPECT_EQ(other.Text().toLatin1(), bytes);
}

TEST(RichTextBox, PlainLoadTakesTheFormatOfTheFirstCharacter) {
  QTemporaryDir dir;
  writeAll(dir.filePath("p.nc"), "N10\r\nN20\r\n");
  RichTextBox box;
  box.setTextRTF(kTwoColors);  // starts red
  box.LoadFile(dir.filePath("p.nc"), 1);
  // Position 6 is in N20, after the five characters of N10 and its CR LF, so the format has to
  // cover more than the first line.
  box.SetSel(6, 7);
  EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
  EXPECT_EQ(box.SelFont().family(), "Courier New");
}

TEST(RichTextBox, FileErrorsAreThrownWithFileErrorNumbers) {
  QTemporaryDir dir;
  RichTextBox box;
  box.setText("keep");
  try {
    box.LoadFile(dir.filePath("missing.nc"), 1);
    FAIL() << "no error";
  } catch (const qv::VbError& e) {
    // 53 is Visual Basic's "File not found", and the 76 expected further down its "Path not
    // found".
    EXPECT_EQ(e.number, 53);
  }
  // A load that fails has to leave the old text in place.
  EXPECT_EQ(box.Text(), "keep");
  try {
    box.SaveFile(dir.filePath("no/such/folder/x.nc"), 1);
    FAIL() << "no error";
  } catch (const qv::VbError& e) {
    EXPECT_EQ(e.number, 76);
  }
}

TEST(RichTextBox, FormatChosenAtTheCaretIsTypedWith) {
  RichTextBox box;
  box.setTextRTF(kTwoColors);
  box.setSelStart(2);
  // With nothing selected, color and weight change no text: they are held for the next typing at
  // this caret.
  box.setSelColor(QColor(0, 128, 0));
  box.setSelBold(true);
  EXPECT_EQ(box.SelColor(), QColor(0, 128, 0));  // the insertion point reports it
  QTest::keyClicks(box.editorWidget(), "gg");
  box.SetSel(2, 4);
  EXPECT_EQ(box.SelColor(), QColor(0, 128, 0));
  EXPECT_TRUE(box.SelBold());
  box.SetSel(4, 5);  // the text after it kept its own format
  EXPECT_EQ(box.SelColor(), QColor(0, 0, 255));
  EXPECT_FALSE(box.SelBold());
  // Moving away forgets the choice.
  box.setSelStart(8);
  box.setSelColor(QColor(9, 9, 9));
  // The h has no character before it and comes out red like the A that was first; the color set at
  // 8 must not follow the caret here.
  box.setSelStart(0);
  QTest::keyClicks(box.editorWidget(), "h");
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
}

TEST(RichTextBox, ReadOnlyPointerAndBackground) {
  RichTextBox box;
  box.setText("N10");
  box.setReadOnly(true);
  box.setSelStart(3);
  QTest::keyClicks(box.editorWidget(), "X");
  box.Paste();
  EXPECT_EQ(box.Text(), "N10");  // the user cannot change it
  box.setSelText(" Y");          // the program can
  EXPECT_EQ(box.Text(), "N10 Y");
  EXPECT_TRUE(box.isReadOnly());

  QWidget* vp = box.editorWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
  ASSERT_NE(vp, nullptr);
  // Pointer 99 shows the cursor given to setMouseIcon. The viewport is asked for its cursor
  // because it lies under the mouse.
  box.setMouseIcon(QCursor(Qt::PointingHandCursor));
  box.setMousePointer(99);
  EXPECT_EQ(box.MousePointer(), 99);
  EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
  box.setMousePointer(0);
  EXPECT_NE(vp->cursor().shape(), Qt::PointingHandCursor);

  box.setBackColor(QColor(0, 0, 64));
  EXPECT_EQ(box.BackColor(), QColor(0, 0, 64));
  EXPECT_FALSE(box.TextRTF().contains("\\red0\\green0\\blue64"));  // not part of the document
}

TEST(RichTextBox, StruckTextIsDrawnStruck) {
  // The text component has no struck-through style; an indicator draws it.
  RichTextBox box;
  box.setTextRTF("{\\rtf1 N10 {\\strike M30} X1}");
  auto* view = qobject_cast<QsciScintillaBase*>(box.editorWidget());
  ASSERT_NE(view, nullptr);
  // Indicator 8 has a value other than 0 where it is drawn. Scintilla counts in bytes, which
  // equals characters for this ASCII text: M30 covers 4 to 6.
  auto struck = [view](int pos) { return view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, pos) != 0; };
  EXPECT_FALSE(struck(3));
  EXPECT_TRUE(struck(4));
  EXPECT_TRUE(struck(6));
  EXPECT_FALSE(struck(7));
  box.SetSel(8, 10);
  box.setSelStrikeThru(true);
  EXPECT_TRUE(struck(9));
  // Undo has to take back both the drawn line and the stored format, so each is checked.
  box.Undo();
  EXPECT_FALSE(struck(9));
  box.SetSel(9, 10);
  EXPECT_FALSE(box.SelStrikeThru());
}

TEST(RichTextBox, DroppedRichTextKeepsItsFormats) {
  RichTextBox source, box;
  source.setTextRTF(kTwoColors);
  source.SetSel(2, 4);  // "CD", blue
  QMimeData mime;
  // The data offers the same letters as plain and as rich text; blue after the drop shows that the
  // rich form was taken.
  mime.setText("CD");
  mime.setData("text/rtf", source.SelRTF());
  box.resize(300, 100);
  box.show();
  box.setText("xy");
  QWidget* vp = box.editorWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
  ASSERT_NE(vp, nullptr);
  // Qt delivers a drop only where the drag entered first.
  QDragEnterEvent enter(QPoint(1, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &enter);
  QDropEvent drop(QPointF(1, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &drop);
  EXPECT_EQ(box.Text(), "CDxy");
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(0, 0, 255));
  box.Undo();
  EXPECT_EQ(box.Text(), "xy");
}
