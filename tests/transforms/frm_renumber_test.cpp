// The renumber dialog on a real editor window: its controls and settings,
// the key filter, the range of the selection, and the command around it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/coloring/modal_driver.h"
#include "tests/main_window/main_window_world.h"
#include "transforms/frm_renumber.h"

namespace qv::test {
namespace {

// The lines cover the cases a run tells apart: a skipped "%", a number to replace, a line without
// one, a line that is just a comment, a number with a trailing comment, a number standing alone
// and an unnumbered end. The last CR LF adds an empty eighth line.
const QByteArray kProgram = "%\r\nN5 G90 G54\r\nG00 X0 Y0\r\n(ROUGH)\r\nN20 G01 Z-1. (PLUNGE)\r\nN30\r\nM30\r\n";

// Opens a program and lets its first activation run (which may color it and
// keep a snapshot of its own); the test then starts without an undo file.
frmEditor* openProgram(MainWindowWorld& w, const QByteArray& bytes) {
  frmEditor* e = OpenDocument(w.program("PART.NC", bytes));
  w.settle();
  QFile::remove(w.world.state().UndoFile);
  return e;
}

// The three radio buttons share the object name "Option1", so the dynamic property "Index" tells
// them apart. An index that no button carries gives nullptr, which callers dereference unchecked
// except where a test asserts first.
QRadioButton* option(frmRenumber& d, int index) {
  for (QRadioButton* b : d.findChildren<QRadioButton*>("Option1"))
    if (b->property("Index").toInt() == index) return b;
  return nullptr;
}

TEST(frmRenumber, ControlsCaptionsAndLimits) {
  TestWorld w(false);
  frmRenumber d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Renumber File"));
  struct Box {
    const char* name;
    int maxLength;
    const char* text;  // first start: the defaults of the settings
  } boxes[] = {{"txtStart", 4, "100"}, {"txtStep", 3, "1"}, {"txtSeqChr", 1, "N"}, {"txtSkipLines", 16, "%"}};
  for (const Box& b : boxes) {
    auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(b.name));
    // ASSERT rather than EXPECT, because the next lines dereference the box.
    ASSERT_NE(e, nullptr) << b.name;
    EXPECT_EQ(e->maxLength(), b.maxLength) << b.name;
    EXPECT_EQ(e->text(), QString::fromLatin1(b.text)) << b.name;
  }
  const char* labels[][2] = {{"Label1", "&Starting Number:"},
                             {"Label2", "&Increment:"},
                             {"Label3", "Sequence &Chr"},
                             {"Label4", "Skip LInes Starting &With"}};
  for (const auto& l : labels) EXPECT_EQ(d.findChild<QLabel*>(l[0])->text(), QString::fromLatin1(l[1]));
  ASSERT_NE(option(d, 0), nullptr);
  EXPECT_EQ(option(d, 0)->text(), QStringLiteral("&All lines"));
  EXPECT_EQ(option(d, 1)->text(), QStringLiteral("&Existing numbers only"));
  EXPECT_EQ(option(d, 2)->text(), QStringLiteral("All &non-comment lines"));
  EXPECT_TRUE(option(d, 2)->isChecked());
  EXPECT_EQ(d.Method, 2);
  EXPECT_EQ(d.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("&OK"));
  EXPECT_TRUE(d.findChild<QPushButton*>("cmdOK")->isDefault());
  EXPECT_EQ(d.findChild<QPushButton*>("Command1")->text(), QStringLiteral("&Cancel"));
}

// The settings are written before the dialog is built, since its constructor fills the boxes from
// them. The inner scope destroys the dialog before the settings are read back, so the checks hold
// whether saving happens at the click or at destruction.
TEST(frmRenumber, SettingsRoundTripWhicheverButtonCloses) {
  TestWorld w(false);
  WriteSetting("Numbering", "Start", QString("10"));
  WriteSetting("Numbering", "Increment", QString("5"));
  WriteSetting("Numbering", "Method", QString("1"));
  WriteSetting("Numbering", "Character", QString("O"));
  WriteSetting("Numbering", "SkipLines", QString("%:"));
  {
    frmRenumber d;
    EXPECT_EQ(d.txtStart->text(), "10");
    EXPECT_EQ(d.txtStep->text(), "5");
    EXPECT_EQ(d.txtSeqChr->text(), "O");
    EXPECT_EQ(d.txtSkipLines->text(), "%:");
    EXPECT_TRUE(option(d, 1)->isChecked());
    EXPECT_EQ(d.Method, 1);
    // Blanks around an entry do not reach the settings. This box holds three characters, so " 20 "
    // is cut to " 20" on entry and stored as "20"; " / " fits its box of sixteen and is stored as
    // "/".
    d.txtStep->setText(" 20 ");
    d.txtSkipLines->setText(" / ");
    // A real click, so that the button's own signal has to move Method from 1 to 0.
    QTest::mouseClick(option(d, 0), Qt::LeftButton);
    EXPECT_EQ(d.Method, 0);
    d.Command1_Click();
    EXPECT_TRUE(w.state().CancelRequested);
  }
  EXPECT_EQ(ReadSetting("Numbering", "Increment"), "20");
  EXPECT_EQ(ReadSetting("Numbering", "SkipLines"), "/");
  EXPECT_EQ(ReadSetting("Numbering", "Method"), "0");
  // The start box was not edited, so its stored value must come back unchanged.
  EXPECT_EQ(ReadSetting("Numbering", "Start"), "10");

  // A stored method that is none of the three falls back to the default.
  WriteSetting("Numbering", "Method", QString("7"));
  frmRenumber d;
  EXPECT_EQ(d.Method, 2);
  EXPECT_TRUE(option(d, 2)->isChecked());
}

TEST(frmRenumber, NumberBoxesTakeOnlyDigitsAndBackspace) {
  TestWorld w(false);
  frmRenumber d;
  d.show();
  d.txtStart->clear();
  // The letters, the point, the minus and the blank are dropped one by one while the digits around
  // them still arrive, leaving "123".
  QTest::keyClicks(d.txtStart, "1a2.-3 x");
  EXPECT_EQ(d.txtStart->text(), "123");
  QTest::keyClick(d.txtStart, Qt::Key_Backspace);
  EXPECT_EQ(d.txtStart->text(), "12");
  // Keys that type nothing still edit: Delete after Home.
  QTest::keyClick(d.txtStart, Qt::Key_Home);
  // With the caret at the front of "12", Delete takes the "1". A filter that swallowed keys
  // without a digit would leave "12".
  QTest::keyClick(d.txtStart, Qt::Key_Delete);
  EXPECT_EQ(d.txtStart->text(), "2");
  QTest::keyClick(d.txtStart, Qt::Key_End);
  QTest::keyClicks(d.txtStart, "1");
  EXPECT_EQ(d.txtStart->text(), "21");
  // "21" has room for two more digits: 3 and 4 go in, 5 and 6 are refused by the length limit.
  QTest::keyClicks(d.txtStart, "3456");
  EXPECT_EQ(d.txtStart->text(), "2134");  // four at most
  d.txtStep->clear();
  // Four nines are typed between the signs; the filter drops the signs and the limit of three
  // drops the last nine.
  QTest::keyClicks(d.txtStep, "9+9,9/9");
  EXPECT_EQ(d.txtStep->text(), "999");
  // The other boxes are not filtered.
  d.txtSeqChr->clear();
  QTest::keyClicks(d.txtSeqChr, "Q");
  EXPECT_EQ(d.txtSeqChr->text(), "Q");
  QTest::keyClicks(d.txtSkipLines, "(;");
  EXPECT_EQ(d.txtSkipLines->text(), "%(;");
}

TEST(frmRenumber, RangeOfTheSelection) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, "L1\r\nLINE2\r\nLINE3\r\nL4\r\n");
  RichTextBox* box = e->rtfTextBox;
  struct Case {
    int start, length;
    const char* label;
    int first, last;
  } cases[] = {
      {0, 0, "Range= All Lines", 1, 5},       // the empty line after the last line end counts
      {6, 8, "Range= Line 2 to 3", 2, 3},     // from inside line 2 to inside line 3
      {4, 7, "Range= Line 2 to 2", 2, 2},     // line 2 with its line end
      {2, 3, "Range= Line 1 to 2", 1, 2},     // starts on line 1's line end, which is line 1's
      {0, 21, "Range= Line 1 to 4", 1, 4},
  };
  for (const Case& c : cases) {
    // The start is set before the length, because setting it can drop the selection that the
    // length is meant to extend.
    box->setSelStart(c.start);
    box->setSelLength(c.length);
    frmRenumber d;
    // The range is worked out here from the selection of the moment, so the selection has to be in
    // place first; a new dialog per case keeps one range from leaking into the next.
    d.RtfCtrlFrm(e);
    EXPECT_EQ(d.lblRange->text(), QString::fromLatin1(c.label)) << c.start << "+" << c.length;
    EXPECT_EQ(d.FirstLine, c.first) << c.start << "+" << c.length;
    EXPECT_EQ(d.LastLine, c.last) << c.start << "+" << c.length;
    EXPECT_EQ(d.Rtf, box);
    EXPECT_EQ(d.EditorForm, e);
  }
}

TEST(frmRenumber, OkRenumbersTheRangeAndOneUndoCopyIsKept) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, kProgram);
  const QString original = e->rtfTextBox->Text();
  // Lines 2 to 5 selected.
  e->rtfTextBox->setSelStart(int(original.indexOf("N5")));
  e->rtfTextBox->setSelLength(int(original.indexOf("N30") - original.indexOf("N5") - 2));
  frmRenumber d;
  d.RtfCtrlFrm(e);
  d.Comment("(");
  d.txtStart->setText("10");
  d.txtStep->setText("10");
  // Option 0 numbers comment lines too, which is why "(ROUGH)" gets N30 in spite of the comment
  // character set above.
  QTest::mouseClick(option(d, 0), Qt::LeftButton);
  d.cmdOK_Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("%\r\nN10 G90 G54\r\nN20G00 X0 Y0\r\nN30(ROUGH)\r\nN40 G01 Z-1. "
                                                  "(PLUNGE)\r\nN30\r\nM30\r\n"));
  EXPECT_TRUE(e->FileUndoable());
  RichTextBox undo;
  // The undo file is read through a second text box, so the comparison is with the document's text
  // and not with the bytes of the file.
  undo.LoadFile(w.world.state().UndoFile, 0);
  EXPECT_EQ(undo.Text(), original);
  EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));
}

TEST(frmRenumber, EmptySequenceCharacterKeepsTheDialogOpen) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, kProgram);
  frmRenumber d;
  d.RtfCtrlFrm(e);
  // A blank fills the one-character box, yet counts as no character at all.
  d.txtSeqChr->setText(" ");
  d.cmdOK_Click();
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("Sequence character must be specified."));
  EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("Error"));
  EXPECT_EQ(w.world.dialogs().last().buttons, MsgButtons::OK);
  EXPECT_NE(d.result(), QDialog::Accepted);
  // The check comes before the undo copy is made, so a refused OK leaves no file behind and the
  // text as it was.
  EXPECT_FALSE(QFile::exists(w.world.state().UndoFile));
  EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), kProgram);
}

TEST(frmRenumber, AFailedRunLeavesTheDocumentAndReportsTheReason) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, kProgram);
  const App& a = w.world.state();
  // A directory in the place of the temporary file makes the run fail when it writes there. The
  // file has to go first, since mkpath cannot create a directory over it.
  QFile::remove(a.Temp3File);
  ASSERT_TRUE(QDir().mkpath(a.Temp3File));
  // Set to true beforehand, so that the check below proves the failed run clears the flag instead
  // of finding it already false.
  e->setFileUndoable(true);
  frmRenumber d;
  d.RtfCtrlFrm(e);
  d.cmdOK_Click();
  EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), kProgram);
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_FALSE(QFile::exists(a.UndoFile));
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  const Prompt& p = w.world.dialogs().last();
  EXPECT_TRUE(p.text.startsWith("Unable to renumber file.\r\n")) << p.text.toStdString();
  EXPECT_EQ(p.title, QStringLiteral("File error. "));
  EXPECT_EQ(p.icon, MsgIcon::Information);
  EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));
}

TEST(ReNumberCommand, ShowsTheDialogAndRenumbersOnOk) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, kProgram);
  bool busyWhileShown = false;
  QString range;
  ModalDriver driver;
  // The callback is queued before the command is triggered, because trigger() does not return
  // until the dialog has closed. What holds only while the dialog is open is copied into the
  // locals here and checked afterwards.
  driver.then([&](QWidget* modal) {
    auto* d = qobject_cast<frmRenumber*>(modal);
    ASSERT_NE(d, nullptr);
    busyWhileShown = e->m_Busy;
    range = d->lblRange->text();
    d->txtStart->setText("1");
    QTest::keyClick(d, Qt::Key_Return);  // the default button
  });
  e->mnuResequence->trigger();
  EXPECT_EQ(driver.handled(), 1);
  EXPECT_TRUE(busyWhileShown);
  EXPECT_FALSE(e->m_Busy);
  EXPECT_EQ(range, QStringLiteral("Range= All Lines"));
  // Method 2 from the defaults: the commented line keeps its text, loses its number.
  EXPECT_EQ(e->rtfTextBox->Text(),
            QStringLiteral("%\r\nN1 G90 G54\r\nN2G00 X0 Y0\r\n(ROUGH)\r\n G01 Z-1. (PLUNGE)\r\n\r\nN3M30\r\n"));
  EXPECT_EQ(ReadSetting("Numbering", "Start"), "1");
  // Undo goes through the menu, so the copy kept by the run must also be the one the editor loads.
  e->mnuUndo->trigger();
  EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), kProgram);
}

TEST(ReNumberCommand, CancelChangesNothing) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, kProgram);
  ModalDriver driver;
  // Escape closes the dialog as Cancel does, which is why CancelRequested is set below.
  driver.then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  e->ReNumber();
  EXPECT_EQ(driver.handled(), 1);
  EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), kProgram);
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_TRUE(w.world.state().CancelRequested);
  EXPECT_FALSE(e->m_Busy);
  // The settings are written on Cancel too.
  EXPECT_EQ(ReadSetting("Numbering", "Method"), "2");
}

TEST(ReNumberCommand, AnEmptyDocumentShowsNoDialog) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  // The activation may have left a snapshot; with it removed, the last check speaks of the command
  // alone.
  QFile::remove(w.world.state().UndoFile);
  ModalDriver driver;  // any modal window would fail the test
  e->ReNumber();
  EXPECT_EQ(driver.handled(), 0);
  EXPECT_FALSE(e->m_Busy);
  EXPECT_FALSE(QFile::exists(w.world.state().UndoFile));
}

}  // namespace
}  // namespace qv::test
