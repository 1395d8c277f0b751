// The search dialog on a real editor window: F3, F4, the range rules, the
// buttons' rules, Replace All, Highlight All and their cancel, the histories.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "coloring/rtf_writer.h"
#include "tests/main_window/main_window_world.h"
#include "transforms/frm_search.h"
#include "transforms/history.h"

namespace qv::test {
namespace {

// Runs action inside the next modal loop (the dialog's exec()).
void whenShown(std::function<void(frmSearch*)> action) {
  QTimer::singleShot(0, [action] {
    frmSearch* s = frmSearch::existing();
    ASSERT_TRUE(s && s->isVisible()) << "the search dialog is not shown";
    action(s);
  });
}

// Gives each test a started main window and an empty document. The search dialog is a single
// object that is hidden after OK and keeps its texts, so state passes from one command to the next
// until Cancel or the end of a search unloads it.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hits in red, so that the marks can be seen in the loaded document.
    SchemeRecord& scheme = w.world.state().SchemeBuffer;
    // Scheme colors keep red in the low byte, so 0x0000FF is red; schemeColorToQColor turns them
    // into Qt's order for the comparisons.
    scheme.Sets[0].Color[CatBlockSkip] = 0x0000FF;
    // An empty string is success. The header is built after the color is changed and before the
    // window starts, so that the marks use the new color.
    ASSERT_EQ(buildRtfHeader(scheme), QString());
    w.start();
    e = NewDocument();
    w.settle();
  }
  void TearDown() override {
    // A hidden dialog left over from OK would be found by a later command, so it is canceled
    // first. The flag is cleared afterwards, because the click may set it.
    if (frmSearch* s = frmSearch::existing()) s->cmdCancel->click();
    w.world.state().CancelRequested = false;
  }
  RichTextBox* rtf() { return e->rtfTextBox; }
  void setText(const QString& text) {
    rtf()->setText(text);
    // Puts the caret at the top with nothing selected: a search begins at the caret, and selected
    // text would decide the range or the find text.
    rtf()->setSelStart(0);
  }
  // Opens the dialog with Ctrl+F's route, enters the texts and presses Enter
  // in the find box, which is OK.
  void enter(const QString& find, const QString& with = QString()) {
    whenShown([find, with](frmSearch* s) {
      s->cboFind->setEditText(find);
      s->cboReplace->setEditText(with);
      QTest::keyClick(s->cboFind->lineEdit(), Qt::Key_Return);
      EXPECT_FALSE(s->isVisible());
    });
    // Blocks until the action queued above has closed the dialog. Afterwards the dialog still
    // exists, hidden, with both texts, ready for FindCommand or ReplaceCommand.
    SetReplaceCommand(e);
  }
  // The flag lives in the application's slot table and not in the editor; at() throws on a slot
  // outside the table.
  bool modified() { return w.world.state().DocSlots.at(size_t(e->slot())).Modified; }

  MainWindowWorld w;
  frmEditor* e = nullptr;
};

// Follows one search through its whole life: the first F3 opens the dialog, the next three step
// through the hits, the fifth reports the end and unloads the dialog, and one more opens it anew
// with empty texts but a filled history.
TEST_F(SearchTest, F3StepsThroughTheHitsAndEnds) {
  setText(QStringLiteral("X1 Y1\r\nX2 x3\r\n"));
  bool shown = false;
  whenShown([&](frmSearch* s) {
    shown = true;
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Search And Replace"));
    EXPECT_EQ(s->lblRange->text(), QStringLiteral("Range= All Lines"));
    s->cboFind->setEditText(QStringLiteral("x"));
    s->cmdOK->click();
  });
  e->mnuFind->trigger();  // F3 without a find text: the dialog opens instead
  ASSERT_TRUE(shown);
  EXPECT_EQ(rtf()->SelLength(), 0) << "OK searches nothing by itself";
  ASSERT_TRUE(frmSearch::existing());
  EXPECT_FALSE(frmSearch::existing()->isVisible());

  std::vector<int> hits;
  for (int i = 0; i < 3; ++i) {
    FindCommand(e);
    hits.push_back(rtf()->SelStart());
  }
  // Letter case is ignored by default, so "x" finds the X at 0, the X at 7 (five characters and a
  // line end further on) and the x at 10.
  EXPECT_EQ(hits, (std::vector<int>{0, 7, 10}));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());

  FindCommand(e);  // past the last hit
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("Search complete."));
  EXPECT_EQ(w.world.dialogs().last().buttons, MsgButtons::OK);
  EXPECT_EQ(frmSearch::existing(), nullptr) << "the dialog is unloaded";

  shown = false;
  rtf()->setSelStart(0);  // else the last hit, still selected, would be the new find text
  whenShown([&](frmSearch* s) {
    shown = true;
    EXPECT_TRUE(s->FindWhat.isEmpty());
    EXPECT_TRUE(s->ReplaceWith.isEmpty());
    EXPECT_EQ(s->cboFind->count(), 1) << "the history keeps the text";
    s->cmdCancel->click();
  });
  FindCommand(e);
  EXPECT_TRUE(shown) << "both texts were forgotten";
}

// A selection over several lines limits the search; one within a line supplies the find text and
// leaves the range at the whole document.
TEST_F(SearchTest, SelectionDecidesTheRange) {
  QString text;
  for (int i = 1; i <= 8; ++i) text += QStringLiteral("N%1 X%1\r\n").arg(i);
  setText(text);

  // Over several lines: F3 stays within the selected characters.
  const int line3 = rtf()->LineIndex(2);
  const int line7 = rtf()->LineIndex(6);
  rtf()->setSelStart(line3);
  rtf()->setSelLength(line7 + 4 - line3);
  whenShown([&](frmSearch* s) {
    EXPECT_EQ(s->lblRange->text(), QStringLiteral("Range= Line 3 to 7"));
    EXPECT_EQ(s->FirstLine, 3);
    EXPECT_EQ(s->LastLine, 7);
    EXPECT_EQ(s->RangeStart, line3);
    EXPECT_EQ(s->RangeEnd, line7 + 4);
    s->cboFind->setEditText(QStringLiteral("N"));
    s->cmdOK->click();
  });
  // Opens the dialog and searches nothing yet, so the loop below gets the first hit.
  FindCommand(e);
  std::vector<int> lines;
  // The search that finds no more unloads the dialog, which ends the loop; the inner check keeps
  // that last call from recording a line. The limit of 10 stops a search that would start over. N8
  // lies behind the range and must not appear.
  while (frmSearch::existing() && lines.size() < 10) {
    FindCommand(e);
    // GetLineFromChar counts from 0, the dialog's line numbers from 1.
    if (frmSearch::existing()) lines.push_back(rtf()->GetLineFromChar(rtf()->SelStart()) + 1);
  }
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("Search complete."));

  // Within one line: the selection, printable characters only, is the find
  // text for the whole document.
  rtf()->setText(QStringLiteral("A\tB X\r\nA\tB\r\n"));
  rtf()->setSelStart(0);
  // The three characters are A, tab and B; the tab is dropped, so the find text is "AB".
  rtf()->setSelLength(3);
  whenShown([&](frmSearch* s) {
    EXPECT_EQ(s->lblRange->text(), QStringLiteral("Range= All Lines"));
    EXPECT_EQ(s->FindWhat, QStringLiteral("AB"));
    EXPECT_EQ(s->cboFind->currentText(), QStringLiteral("AB"));
    EXPECT_EQ(s->RangeStart, 0);
    EXPECT_EQ(s->RangeEnd, int(rtf()->Text().size()));
    // Two lines and the empty one behind the last line end.
    EXPECT_EQ(s->LastLine, 3);
    s->cmdCancel->click();
  });
  FindCommand(e);
}

// Both ends of the range are tested: the blank (32) and "~" (126) stay, while 127, the tab, the
// line end and 0xE9 go.
TEST(PrintableOnly, KeepsCodes32To126) {
  EXPECT_EQ(PrintableOnly(QStringLiteral("A\tB\r\nC~\x7f") + QChar(0xe9) + QStringLiteral(" D")),
            QStringLiteral("ABC~ D"));
  EXPECT_EQ(PrintableOnly(QString()), QString());
}

// The range end moves by the difference in length with each F4, here 3 - 1 = 2, so that the range
// still covers the same text after a replacement.
TEST_F(SearchTest, F4ReplacesTheHitAndFindsTheNext) {
  setText(QStringLiteral("X1 X2\r\n"));
  enter(QStringLiteral("X"), QStringLiteral("XYZ"));
  frmSearch* s = frmSearch::existing();
  ASSERT_TRUE(s);
  const int endBefore = s->RangeEnd;

  // Nothing selected: nothing is replaced, the range end still moves.
  ReplaceCommand(e);
  EXPECT_EQ(rtf()->Text(), QStringLiteral("X1 X2\r\n"));
  EXPECT_EQ(s->RangeEnd, endBefore + 2);
  EXPECT_EQ(rtf()->SelStart(), 0) << "and the first hit is found";
  EXPECT_EQ(rtf()->SelLength(), 1);

  ReplaceCommand(e);
  EXPECT_EQ(rtf()->Text(), QStringLiteral("XYZ1 X2\r\n"));
  // The new text takes up 0 to 3, and the next X of "XYZ1 X2" is at 5. A search from 0 would find
  // the X of the replacement again.
  EXPECT_EQ(rtf()->SelStart(), 5) << "the search goes on after the replacement";
  // A caret inside the inserted "XYZ" reads that text's format: replacements are underlined and
  // take the color of the hits.
  rtf()->setSelStart(1);
  EXPECT_TRUE(rtf()->SelUnderline());
  EXPECT_EQ(rtf()->SelColor(), schemeColorToQColor(w.world.state().SchemeBuffer.Sets[0].Color[CatBlockSkip]));
}

TEST_F(SearchTest, F4WithoutAFindTextKeepsTheSelection) {
  setText(QStringLiteral("X1 X2\r\n"));
  // "X1" is selected. If F4 replaced it although the dialog was canceled, the empty replacement
  // would delete it.
  rtf()->setSelLength(2);
  whenShown([](frmSearch* s) { s->cmdCancel->click(); });
  ReplaceCommand(e);
  EXPECT_EQ(rtf()->Text(), QStringLiteral("X1 X2\r\n"));
}

// The options are bits in reverse order of the boxes: box 0 counts 4, box 1 counts 2, box 2 counts
// 1. The stored 5 is 4 + 1 and checks boxes 0 and 2; switching box 1 on gives 7, switching box 0
// off leaves 3.
TEST_F(SearchTest, ButtonRulesAndOptionFlags) {
  WriteSetting(QStringLiteral("Startup"), QStringLiteral("search"), 5);
  setText(QStringLiteral("X1\r\n"));
  whenShown([](frmSearch* s) {
    EXPECT_TRUE(s->chkSearchMethod[0]->isChecked());
    EXPECT_FALSE(s->chkSearchMethod[1]->isChecked());
    EXPECT_TRUE(s->chkSearchMethod[2]->isChecked());
    EXPECT_EQ(s->SearchFlags, 5);
    EXPECT_EQ(s->chkSearchMethod[1]->toolTip(), QStringLiteral("Word position is marked by a space"));
    s->chkSearchMethod[1]->click();
    s->chkSearchMethod[0]->click();
    EXPECT_EQ(s->SearchFlags, 3);

    struct Case {
      const char* find;
      const char* with;
      bool replaceAll, highlight;
    } cases[] = {{"X", "X", false, true}, {"X", "x", true, true}, {"X", "", true, true}, {"", "", false, false}};
    for (const auto& c : cases) {
      s->cboFind->setEditText(QString::fromLatin1(c.find));
      s->cboReplace->setEditText(QString::fromLatin1(c.with));
      EXPECT_EQ(s->cmdReplaceAll->isEnabled(), c.replaceAll) << c.find << "/" << c.with;
      EXPECT_EQ(s->cmdHighlight->isEnabled(), c.highlight) << c.find << "/" << c.with;
    }
    QTest::keyClick(s->cboFind->lineEdit(), Qt::Key_Escape);  // Esc is Cancel
  });
  FindCommand(e);
  EXPECT_EQ(frmSearch::existing(), nullptr);
  // The options are stored although the dialog was left with Cancel.
  EXPECT_EQ(ReadSetting(QStringLiteral("Startup"), QStringLiteral("search")), QStringLiteral("3"));
}

TEST_F(SearchTest, ReplaceAllRebuildsAndCanBeUndone) {
  setText(QStringLiteral("G01 X1 (X1 TEST)\r\nX10 X1\r\n"));
  w.world.state().DocSlots.at(size_t(e->slot())).Modified = false;
  whenShown([&](frmSearch* s) {
    s->chkSearchMethod[2]->click();  // exclude comments
    s->cboFind->setEditText(QStringLiteral("X1"));
    s->cboReplace->setEditText(QStringLiteral("X2"));
    s->cmdReplaceAll->click();
    EXPECT_EQ(s->lblStatus->text(), QStringLiteral("3 Replacements made."));
    EXPECT_TRUE(s->cmdUndo->isEnabled());
    EXPECT_FALSE(s->progReplace->isVisible());
    EXPECT_EQ(rtf()->Text(), QStringLiteral("G01 X2 (X1 TEST)\r\nX20 X2\r\n"));
    EXPECT_TRUE(e->FileUndoable());
    EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));
    s->cmdUndo->click();
    EXPECT_EQ(rtf()->Text(), QStringLiteral("G01 X1 (X1 TEST)\r\nX10 X1\r\n"));
    // The one undo copy is used up, so the button goes off again.
    EXPECT_FALSE(s->cmdUndo->isEnabled());
    s->cmdCancel->click();
  });
  FindCommand(e);
  // Each box keeps its history under its own object name, with number 1 for the newest entry.
  EXPECT_EQ(ReadSetting(QStringLiteral("cboFind"), QStringLiteral("cboFind1")), QStringLiteral("X1"));
  EXPECT_EQ(ReadSetting(QStringLiteral("cboReplace"), QStringLiteral("cboReplace1")), QStringLiteral("X2"));
}

TEST_F(SearchTest, HighlightAllKeepsTextAndModifiedFlag) {
  setText(QStringLiteral("G0 x1 X1\r\n"));
  // Run with both values, because the marked text is loaded back into the document: the flag must
  // return to what it was, and a run that simply cleared it would pass with false alone.
  for (bool before : {false, true}) {
    w.world.state().DocSlots.at(size_t(e->slot())).Modified = before;
    whenShown([&](frmSearch* s) {
      s->cboFind->setEditText(QStringLiteral("X1"));
      s->cmdHighlight->click();
      EXPECT_EQ(s->lblStatus->text(), QStringLiteral("2 Highlights made."));
      s->cmdCancel->click();
    });
    FindCommand(e);
    EXPECT_EQ(rtf()->Text(), QStringLiteral("G0 x1 X1\r\n"));
    EXPECT_EQ(modified(), before);
    EXPECT_FALSE(e->FileUndoable());
  }
  // The hits carry the "/Block Skip" color, the rest that of "All Other Text".
  const SchemeSet& set0 = w.world.state().SchemeBuffer.Sets[0];
  // With equal colors the checks below could not tell a hit from other text.
  ASSERT_NE(set0.Color[CatBlockSkip], set0.Color[CatOtherText]);
  // Start and exclusive end: 3 to 5 is "x1", which is marked although its letter case differs from
  // the find text.
  rtf()->SetSel(3, 5);
  EXPECT_EQ(rtf()->SelColor(), schemeColorToQColor(set0.Color[CatBlockSkip]));
  rtf()->SetSel(0, 2);
  EXPECT_EQ(rtf()->SelColor(), schemeColorToQColor(set0.Color[CatOtherText]));
}

TEST_F(SearchTest, NoHitLeavesTheDocumentAndCountsZero) {
  setText(QStringLiteral("G0 X1\r\n"));
  whenShown([&](frmSearch* s) {
    s->cboFind->setEditText(QStringLiteral("Q"));
    s->cboReplace->setEditText(QStringLiteral("R"));
    s->cmdReplaceAll->click();
    EXPECT_EQ(s->lblStatus->text(), QStringLiteral("0 Replacements made."));
    s->cmdCancel->click();
  });
  FindCommand(e);
  EXPECT_EQ(rtf()->Text(), QStringLiteral("G0 X1\r\n"));
}

TEST_F(SearchTest, CancelAtTheProgressPoint) {
  QString text;
  // The run lets events through only at its progress points, so the text has to be long enough to
  // reach one before the work is done.
  for (int i = 0; i < 1000; ++i) text += QStringLiteral("X1 Y2\r\n");
  setText(text);
  whenShown([&](frmSearch* s) {
    s->cboFind->setEditText(QStringLiteral("X"));
    s->cboReplace->setEditText(QStringLiteral("U"));
    // The click waits in the queue until the run lets events through.
    QTimer::singleShot(0, s->cmdCancel, &QPushButton::click);
    s->cmdReplaceAll->click();
    // The dialog is still readable here, after the cancel; it is gone once FindCommand returns.
    // The maximum is the 1000 lines plus the empty last one.
    EXPECT_EQ(s->progReplace->maximum(), 1001) << "the bar counts the document's lines";
  });
  FindCommand(e);
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.text, QStringLiteral("Operation canceled by user."));
  EXPECT_EQ(p.title, QStringLiteral("Operation Incomplete."));
  EXPECT_EQ(p.icon, MsgIcon::Information);
  // The result goes into the document at the end of a complete run, so a canceled one leaves no
  // half-replaced text.
  EXPECT_EQ(rtf()->Text(), text) << "nothing is reloaded";
  EXPECT_EQ(frmSearch::existing(), nullptr) << "Cancel unloads the dialog";
  EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));
}

TEST(History, MovesToFrontAndKeepsTen) {
  TestWorld world(false);
  QComboBox box;
  box.setObjectName(QStringLiteral("cboFind"));
  box.setEditable(true);
  const auto save = [&](const QString& t) {
    box.setEditText(t);
    SaveHistory(&box, 10);
  };
  const auto stored = [&] {
    QStringList out;
    // Reads one entry beyond the limit of ten, so that an eleventh would show up in the list.
    for (int i = 1; i <= 11; ++i) {
      const QString v = ReadSetting(QStringLiteral("cboFind"), QStringLiteral("cboFind%1").arg(i));
      if (!v.isEmpty()) out << v;
    }
    return out;
  };
  for (int i = 1; i <= 12; ++i) save(QStringLiteral("T%1").arg(i));
  // Twelve texts are saved and the two oldest, T1 and T2, fall out.
  EXPECT_EQ(stored(), (QStringList{"T12", "T11", "T10", "T9", "T8", "T7", "T6", "T5", "T4", "T3"}));
  save(QStringLiteral("T6"));
  // A known text moves to the front and its old place closes, so the length stays ten and T3 is
  // not pushed out.
  EXPECT_EQ(stored(), (QStringList{"T6", "T12", "T11", "T10", "T9", "T8", "T7", "T5", "T4", "T3"}));
  save(QStringLiteral("T6"));
  // An empty text is not stored; together with the repeated T6 it leaves the ten entries as they
  // are.
  save(QString());
  EXPECT_EQ(stored().size(), 10);
  save(QStringLiteral("t6"));  // letter case counts
  EXPECT_EQ(stored().first(), QStringLiteral("t6"));

  QComboBox loaded;
  loaded.setObjectName(QStringLiteral("cboFind"));
  loaded.setEditable(true);
  // The given text is a fallback for an empty history. Here the newest entry wins, while the box
  // without a history below shows "1" but does not list it.
  LoadHistory(&loaded, QStringLiteral("dflt"));
  EXPECT_EQ(loaded.count(), 10);
  EXPECT_EQ(loaded.currentText(), QStringLiteral("t6"));
  QComboBox empty;
  empty.setObjectName(QStringLiteral("cboValue"));
  empty.setEditable(true);
  LoadHistory(&empty, QStringLiteral("1"));
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.currentText(), QStringLiteral("1"));
}

}  // namespace
}  // namespace qv::test
