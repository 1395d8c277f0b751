// The Edit menu's commands: Cut Line, Cut To End, Paste Line, the clipboard
// commands, Get Last Selection, the case commands and Undo, driven through
// real editor windows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

#include "app/reload_document.h"
#include "editor/caret_display.h"
#include "editor/editing_commands.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// "N10 " red, "G1 X5" blue on the first line; "N20 M30" black; "N30" red.
const QByteArray kColored =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
    "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green0\\blue0;}\r\n"
    "\\pard\\plain\\f0\\fs20\\cf0 N10 \\cf1 G1 X5\r\n\\par\\cf2 N20 M30\r\n\\par\\cf0 N30}";

QColor colorAt(RichTextBox& box, int pos) {
  box.SetSel(pos, pos + 1);
  return box.SelColor();
}

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

class EditingCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    w.start();
    e = NewDocument();
    w.settle();
    selectionHistory() = SelectionHistory{};
  }
  // A new window with a plain text and the caret at pos.
  frmEditor* withText(const QString& text, int pos) {
    e->rtfTextBox->setText(text);
    e->rtfTextBox->setSelStart(pos);
    return e;
  }
  RichTextBox& box() { return *e->rtfTextBox; }

  MainWindowWorld w;
  frmEditor* e = nullptr;
};

TEST(CaseForms, Latin1TextKeepsItsLengthAndBytes) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
    const char* proper;
  } cases[] = {
      {"n10 g01 x5", "N10 G01 X5", "n10 g01 x5", "N10 G01 X5"},
      {"mILL pART", "MILL PART", "mill part", "Mill Part"},
      // Words start after tab, CR, LF, VT, FF and NUL, not after punctuation.
      {"a\tb\rc\nd\ve\ff", "A\tB\rC\nD\vE\fF", "a\tb\rc\nd\ve\ff", "A\tB\rC\nD\vE\fF"},
      {"(probe)x-y", "(PROBE)X-Y", "(probe)x-y", "(probe)x-y"},
      // Latin-1 letters with their Latin-1 partners change; ß, ÿ and µ have
      // none and stay.
      {"\xe9t\xe9 \xdf\xff\xb5", "\xc9T\xc9 \xdf\xff\xb5", "\xe9t\xe9 \xdf\xff\xb5", "\xc9t\xe9 \xdf\xff\xb5"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const QString in = QString::fromLatin1(c.in);
    EXPECT_EQ(UpperCaseText(in), QString::fromLatin1(c.upper)) << c.in;
    EXPECT_EQ(LowerCaseText(in), QString::fromLatin1(c.lower)) << c.in;
    EXPECT_EQ(ProperCase(in), QString::fromLatin1(c.proper)) << c.in;
  }
  const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
  EXPECT_EQ(ProperCase(nul), QStringLiteral("Ab") + QChar(0) + QStringLiteral("Cd"));
}

TEST_F(EditingCommands, CutLineAndPasteLineMoveALineWithItsColors) {
  box().setTextRTF(kColored);
  ASSERT_EQ(box().Text(), QStringLiteral("N10 G1 X5\r\nN20 M30\r\nN30"));
  box().setSelStart(6);  // inside the first line
  e->mnuCutLine_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N20 M30\r\nN30"));
  EXPECT_FALSE(e->m_CutLine.isEmpty());
  // Pasted at the start of the last line: above it, in its own colors.
  box().setSelStart(9);
  e->mnuPasteLine_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N20 M30\r\nN10 G1 X5\r\nN30"));
  EXPECT_EQ(colorAt(box(), 9), kRed);
  EXPECT_EQ(colorAt(box(), 13), kBlue);
  EXPECT_EQ(colorAt(box(), 0), kBlack);
  EXPECT_EQ(colorAt(box(), 20), kRed);
  // The window's cut line is its own: the clipboard is not touched.
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  box().setSelStart(0);
  e->mnuCutLine_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));
  // One Undo brings the whole cut line back, colors and all.
  e->mnuUndo_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N20 M30\r\nN10 G1 X5\r\nN30"));
  EXPECT_EQ(colorAt(box(), 13), kBlue);
}

TEST_F(EditingCommands, CutLineAndCutToEndAtTheEdges) {
  struct Case {
    const char* name;
    void (*command)(frmEditor&);
    const char* text;
    int caret;
    const char* after;
  } cases[] = {
      {"cut line, middle", &CutLine, "N10\r\nN20\r\nN30", 6, "N10\r\nN30"},
      {"cut line, empty line", &CutLine, "N10\r\n\r\nN30", 5, "N10\r\nN30"},
      {"cut line, last line", &CutLine, "N10\r\nN20", 6, "N10\r\n"},
      {"cut line, only line", &CutLine, "N10", 1, ""},
      {"cut line, empty document", &CutLine, "", 0, ""},
      {"cut to end, mid line", &CutToEnd, "N10 G1\r\nN20", 3, "N10\r\nN20"},
      {"cut to end, at the end joins", &CutToEnd, "N10 G1\r\nN20", 6, "N10 G1N20"},
      {"cut to end, empty line joins", &CutToEnd, "N10\r\n\r\nN30", 5, "N10\r\nN30"},
      {"cut to end, end of last line", &CutToEnd, "N10\r\nN20", 8, "N10\r\nN20"},
  };
  for (const Case& c : cases) {
    withText(QString::fromLatin1(c.text), c.caret);
    c.command(*e);
    EXPECT_EQ(box().Text(), QString::fromLatin1(c.after)) << c.name;
  }
  // Cut To End stores nothing and takes a selection's start as its start.
  e->m_CutLine.clear();
  withText(QStringLiteral("N10 G1 X5\r\nN20"), 4);
  box().setSelLength(8);
  e->mnuCutToEnd_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N10 \r\nN20"));
  EXPECT_TRUE(e->m_CutLine.isEmpty());
}

TEST_F(EditingCommands, PasteLineWithNothingCutInsertsALineEnd) {
  withText(QStringLiteral("N10\r\nN20"), 5);
  e->mnuPasteLine_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N10\r\n\r\nN20"));
  EXPECT_EQ(box().SelStart(), 7);
}

TEST_F(EditingCommands, ClipboardCommands) {
  QClipboard* clip = QApplication::clipboard();
  withText(QStringLiteral("N10 G1 X5"), 4);
  box().setSelLength(2);
  clip->clear();
  e->mnuAppend_Click();
  EXPECT_EQ(clip->text(), QStringLiteral("\r\nG1"));
  box().SetSel(7, 9);
  e->mnuAppend_Click();
  EXPECT_EQ(clip->text(), QStringLiteral("\r\nG1\r\nX5"));
  // Without a selection a line end is still added.
  box().setSelStart(0);
  e->mnuAppend_Click();
  EXPECT_EQ(clip->text(), QStringLiteral("\r\nG1\r\nX5\r\n"));
  e->mnuCleaeClip_Click();
  EXPECT_TRUE(clip->text().isEmpty());

  // Cut, Copy and Paste carry the colors, and the control can undo them.
  box().setTextRTF(kColored);
  box().SetSel(0, 9);
  e->Copy();
  EXPECT_TRUE(clip->mimeData()->hasText());
  EXPECT_EQ(clip->text(), QStringLiteral("N10 G1 X5"));
  box().setSelStart(box().TextLength());
  e->Paste();
  EXPECT_EQ(box().Text(), QStringLiteral("N10 G1 X5\r\nN20 M30\r\nN30N10 G1 X5"));
  EXPECT_EQ(colorAt(box(), 23), kRed);
  EXPECT_EQ(colorAt(box(), 28), kBlue);
  box().SetSel(0, 4);
  e->Cut();
  EXPECT_EQ(box().Text(), QStringLiteral("G1 X5\r\nN20 M30\r\nN30N10 G1 X5"));
  e->Undo();
  e->Undo();
  EXPECT_EQ(box().Text(), QStringLiteral("N10 G1 X5\r\nN20 M30\r\nN30"));
}

TEST_F(EditingCommands, SelectAllThenUpperCaseLeavesOneFormat) {
  box().setTextRTF(kColored);
  e->mnuSelectAll_Click();
  EXPECT_EQ(box().SelStart(), 0);
  EXPECT_EQ(box().SelLength(), box().TextLength());
  box().SetSel(0, 9);
  e->mnuLcase_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("n10 g1 x5\r\nN20 M30\r\nN30"));
  e->mnuSelectAll_Click();
  e->mnuUcase_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N10 G1 X5\r\nN20 M30\r\nN30"));
  const QColor first = colorAt(box(), 0);
  for (int pos : {4, 11, 20}) EXPECT_EQ(colorAt(box(), pos), first) << pos;

  box().SetSel(0, 9);
  e->mnuTitlecase_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N10 G1 X5\r\nN20 M30\r\nN30"));
  box().setText(QStringLiteral("tool change"));
  e->mnuSelectAll_Click();
  e->mnuTitlecase_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("Tool Change"));
  // Without a selection nothing changes, not even the undo history.
  box().setText(QStringLiteral("abc"));
  box().setSelStart(1);
  e->mnuUcase_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("abc"));
  EXPECT_FALSE(box().CanUndo());
}

TEST_F(EditingCommands, GetLastSelectionWalksTheSharedHistory) {
  // Before anything was selected: nothing, at 0.
  withText(QStringLiteral("N10 G01 X5 Y6 Z7\r\nN20 M30"), 12);
  e->mnuGetLast_Click();
  EXPECT_EQ(box().SelStart(), 0);
  EXPECT_EQ(box().SelLength(), 0);

  // Four selections in one window ...
  const int picks[4][2] = {{0, 3}, {4, 3}, {8, 2}, {18, 3}};
  for (const auto& p : picks) box().SetSel(p[0], p[0] + p[1]);
  // ... and five presses in another window: newest, the three older ones,
  // the newest again.
  frmEditor* other = NewDocument();
  w.settle();
  other->rtfTextBox->setText(box().Text());
  const int expected[5][2] = {{18, 3}, {8, 2}, {4, 3}, {0, 3}, {18, 3}};
  for (const auto& x : expected) {
    other->mnuGetLast_Click();
    EXPECT_EQ(other->rtfTextBox->SelStart(), x[0]);
    EXPECT_EQ(other->rtfTextBox->SelLength(), x[1]);
  }
  // Restoring is not recording: the history is as it was.
  const SelectionHistory& h = selectionHistory();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(h.SelHistStart[i], picks[3 - i][0]) << i;
    EXPECT_EQ(h.SelHistLength[i], picks[3 - i][1]) << i;
  }
  EXPECT_EQ(other->SelHistIndex, 1);
  EXPECT_FALSE(other->m_SelRestore);
}

TEST_F(EditingCommands, UndoAfterAWholeDocumentChangeThenTheControl) {
  w.activate(e);
  App& a = w.world.state();
  box().setText(QStringLiteral("N10 G1 X1\r\n"));
  QTest::keyClicks(box().editorWidget(), "%");  // an edit of the user's first
  const int n = e->slot();
  ASSERT_TRUE(a.DocSlots.at(size_t(n)).Modified);
  // A whole-document change as a pass makes it: snapshot, reload, the flag.
  w.world.write(a.Temp3File, "N10 G1 X1\r\nN20 M30\r\n");
  ReloadDocument(box(), a.Temp3File, 1);
  e->setFileUndoable(true);

  e->mnuUndo_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("%N10 G1 X1\r\n"));
  EXPECT_TRUE(a.DocSlots.at(size_t(n)).Modified) << "a modified document stays modified";
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_FALSE(e->mnuUndo->isEnabled());
  EXPECT_FALSE(w.main->Toolbar1->button(QStringLiteral("Undo"))->isEnabled());
  // The next Undo goes to the control, which has nothing from before the
  // reload to give back: the snapshot stays.
  e->mnuUndo_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("%N10 G1 X1\r\n"));
}

TEST_F(EditingCommands, UndoInAnotherWindowGoesToItsControl) {
  App& a = w.world.state();
  frmEditor* b = NewDocument();
  w.settle();
  w.activate(e);
  box().setText(QStringLiteral("N10\r\n"));
  box().setSelStart(5);
  QTest::keyClicks(box().editorWidget(), "M30");
  // B's whole-document change takes the undo snapshot from everybody.
  e->setFileUndoable(true);
  w.world.write(a.Temp3File, "N99\r\n");
  ReloadDocument(*b->rtfTextBox, a.Temp3File, 1);
  b->setFileUndoable(true);
  ASSERT_FALSE(e->FileUndoable());

  e->mnuUndo_Click();
  EXPECT_EQ(box().Text(), QStringLiteral("N10\r\n"));
  EXPECT_EQ(b->rtfTextBox->Text(), QStringLiteral("N99\r\n"));
  EXPECT_TRUE(b->FileUndoable());
}

}  // namespace
}  // namespace qv::test
