// The operate dialog on a real editor window: key filters, the checks of OK,
// a run with its caption, settings, histories and undo, the range, the macro
// entry of the main window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "coloring/rtf_writer.h"
#include "tests/main_window/main_window_world.h"
#include "transforms/frm_operate.h"
#include "transforms/frm_search.h"

namespace qv::test {
namespace {

// Drives the operate dialog against a real main window and an open document, and checks the
// resulting text, caption, prompts and stored settings. The fixture sets the mark color before the
// window starts, then opens an empty document for the test to fill. Most runs go through a dialog
// built by the fixture, bound to the editor and started by clicking OK; the last tests enter
// through the menu command and the main window's macro method. Settings and selections a test
// depends on are made before the dialog is created, because it picks them up while being set up.
class OperateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hits in red, so that the marks can be seen in the loaded document.
    SchemeRecord& scheme = w.world.state().SchemeBuffer;
    // Scheme colors keep red in the lowest byte, so 0x0000FF is red, not blue.
    scheme.Sets[0].Color[CatBlockSkip] = 0x0000FF;
    // The RTF header is built from the scheme's colors, so it has to be rebuilt after the change;
    // an empty string means no error.
    ASSERT_EQ(buildRtfHeader(scheme), QString());
    w.start();
    e = NewDocument();
    w.settle();
  }
  RichTextBox* rtf() { return e->rtfTextBox; }
  // Moves the caret to the start as well, so a test that wants a range of lines has to select it
  // after this call.
  void setText(const QString& text) {
    rtf()->setText(text);
    rtf()->setSelStart(0);
  }
  // A dialog bound to the window with the four entries filled in.
  std::unique_ptr<frmOperate> dialog(const QString& address, const QString& op, const QString& value,
                                     const QString& format) {
    auto d = std::make_unique<frmOperate>(w.main);
    // Binds the dialog to the document. The range label is already filled when the helper returns,
    // so a selection has to be made before dialog() is called.
    d->RtfFrm(e);
    d->cboAddress->setEditText(address);
    d->cboOperators->setCurrentIndex(d->cboOperators->findText(op));
    d->cboValue->setEditText(value);
    d->cboFormat->setEditText(format);
    return d;
  }

  MainWindowWorld w;
  frmEditor* e = nullptr;
};

TEST_F(OperateTest, LoadsHistoriesAndTheLastOperator) {
  // Stored before the constructor runs, which is where the dialog loads it; the other boxes have
  // no history yet and show their defaults.
  WriteSetting(QStringLiteral("Operate"), QStringLiteral("Operators"), QStringLiteral("-"));
  frmOperate d(w.main);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Operate"));
  EXPECT_EQ(d.cboAddress->currentText(), QStringLiteral("XYZ"));
  EXPECT_EQ(d.cboValue->currentText(), QStringLiteral("1"));
  EXPECT_EQ(d.cboFormat->currentText(), QStringLiteral("##0.0###"));
  EXPECT_EQ(d.cboOperators->currentText(), QStringLiteral("-"));
  EXPECT_EQ(d.cboOperators->count(), 4);
  EXPECT_FALSE(d.cboOperators->isEditable());
  EXPECT_FALSE(d.cmdUndo->isEnabled());
  EXPECT_TRUE(d.cmdOK->isDefault());
}

TEST_F(OperateTest, KeyFilters) {
  frmOperate d(w.main);
  struct Case {
    QComboBox* box;
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      {d.cboAddress, "", "xY1z-x", "xYz"},  // letters once each; case counts for the repeat
      {d.cboValue, "", "-1.5.a2", "-1.52"},
      {d.cboFormat, "", "#0.0.#9-", "#0.0#-"},
  };
  for (const auto& c : cases) {
    c.box->setEditText(QString::fromLatin1(c.before));
    c.box->lineEdit()->setFocus();
    // Real key events are needed here, since setEditText does not pass through the key filter. For
    // the value, "-1.5.a2" loses its second point and the letter and leaves "-1.52"; for the
    // format, the second point and the 9 are dropped.
    QTest::keyClicks(c.box->lineEdit(), QString::fromLatin1(c.typed));
    EXPECT_EQ(c.box->currentText(), QString::fromLatin1(c.after)) << c.box->objectName().toStdString();
    QTest::keyClick(c.box->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(c.box->currentText().size(), qsizetype(std::strlen(c.after)) - 1) << "Backspace always passes";
  }
}

// The rows also fix the order of the checks: an empty value with "/" counts as a division by zero,
// not as a missing value, and with both address and format empty the address is reported. Blanks
// alone count as empty.
TEST_F(OperateTest, OkRefusesDivisionByZeroAndEmptyFields) {
  setText(QStringLiteral("X1\r\n"));
  struct Case {
    const char *address, *op, *value, *format, *message;
  } cases[] = {
      {"X", "/", "0", "0", "Division by zero not allowed"},
      {"X", "/", "", "0", "Division by zero not allowed"},
      {"X", "+", " ", "0", "Value is required."},
      {"", "+", "1", "", "Address is required."},
      {"X", "+", "1", "  ", "Format is required."},
  };
  for (const auto& c : cases) {
    auto d = dialog(QString::fromLatin1(c.address), QString::fromLatin1(c.op), QString::fromLatin1(c.value),
                    QString::fromLatin1(c.format));
    d->cmdOK->click();
    EXPECT_EQ(w.world.dialogs().last().text, QString::fromLatin1(c.message));
    EXPECT_EQ(w.world.dialogs().last().icon, MsgIcon::Information);
    // The refusal also puts the operator back to "+", so pressing OK again does not repeat the
    // division.
    if (QLatin1String(c.op) == QLatin1String("/")) EXPECT_EQ(d->cboOperators->currentText(), QStringLiteral("+"));
    EXPECT_EQ(rtf()->Text(), QStringLiteral("X1\r\n"));
  }
  // Choosing "/" while the value is 0 is refused at once.
  auto d = dialog(QStringLiteral("X"), QStringLiteral("+"), QStringLiteral("0"), QStringLiteral("0"));
  d->cboOperators->setCurrentIndex(3);
  // QComboBox sends its activated signal for a user's choice, not for an index set in code, so the
  // handler is called directly. Its message ends with a full stop, unlike the one OK gives.
  d->cboOperators_Click();
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("Division by zero not allowed."));
  EXPECT_EQ(d->cboOperators->currentText(), QStringLiteral("+"));
}

TEST_F(OperateTest, RunRewritesMarksAndCanBeUndone) {
  setText(QStringLiteral("G01 Z-1.25 F200\r\nY2X1.5\r\n"));
  // Three numbers match: Z-1.25 becomes -12.5, Y2 becomes 20.0 and X1.5 becomes 15.0, the format
  // keeping at least one decimal. G01 and F200 are not in the address list and stay. The blanks
  // around the format are trimmed before it is used.
  auto d = dialog(QStringLiteral("ZXY"), QStringLiteral("*"), QStringLiteral("10"), QStringLiteral(" ##0.0### "));
  d->show();
  d->cmdOK->click();
  EXPECT_EQ(rtf()->Text(), QStringLiteral("G01 Z-12.5 F200\r\nY20.0X15.0\r\n"));
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Operate  3 Operations made."));
  EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
  EXPECT_TRUE(d->cmdUndo->isEnabled());
  EXPECT_TRUE(e->FileUndoable());
  EXPECT_EQ(d->OutFormat, QStringLiteral("##0.0###"));
  EXPECT_EQ(d->Addresses, (QStringList{"Z", "X", "Y"}));
  EXPECT_EQ(d->OpCode, int16_t('*'));
  EXPECT_EQ(ReadSetting(QStringLiteral("Operate"), QStringLiteral("Address")), QStringLiteral("ZXY"));
  EXPECT_EQ(ReadSetting(QStringLiteral("Operate"), QStringLiteral("Operators")), QStringLiteral("*"));
  EXPECT_EQ(ReadSetting(QStringLiteral("cboValue"), QStringLiteral("cboValue1")), QStringLiteral("10"));
  EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));

  const SchemeSet& set0 = w.world.state().SchemeBuffer.Sets[0];
  // "G01 " takes positions 0 to 3, so the six characters of the rewritten word lie from 4 up to,
  // not including, 10.
  rtf()->SetSel(4, 10);  // "Z-12.5"
  EXPECT_EQ(rtf()->SelColor(), schemeColorToQColor(set0.Color[CatBlockSkip]));

  d->cmdUndo->click();
  EXPECT_EQ(rtf()->Text(), QStringLiteral("G01 Z-1.25 F200\r\nY2X1.5\r\n"));
  EXPECT_FALSE(d->cmdUndo->isEnabled());
}

TEST_F(OperateTest, SelectedLinesAndExclusion) {
  WriteSetting(QStringLiteral("Startup"), QStringLiteral("search"), 1);
  setText(QStringLiteral("X1\r\nX1 (X2)\r\nX1\r\nX1\r\n"));
  // Set before the dialog is created, because creating it is what clears the search text.
  frmSearch::instance()->FindWhat = QStringLiteral("old");
  // Ends one character into the third line, which is enough to count that line in. The first and
  // last lines keep X1, and X2 in parentheses stays because the setting above excludes comments.
  rtf()->SetSel(rtf()->LineIndex(1), rtf()->LineIndex(2) + 1);
  auto d = dialog(QStringLiteral("X"), QStringLiteral("+"), QStringLiteral("1"), QStringLiteral("0"));
  EXPECT_EQ(d->lblRange->text(), QStringLiteral("Range= Line 2 to 3"));
  EXPECT_TRUE(frmSearch::existing()->FindWhat.isEmpty()) << "the next F3 opens the search dialog";
  d->cmdOK->click();
  EXPECT_EQ(rtf()->Text(), QStringLiteral("X1\r\nX2 (X2)\r\nX2\r\nX1\r\n"));
  frmSearch::existing()->cmdCancel->click();
  w.world.state().CancelRequested = false;
}

TEST_F(OperateTest, NothingToOperateLeavesUndoAlone) {
  setText(QStringLiteral("(MAX) X10\r\n"));
  auto d = dialog(QStringLiteral("X"), QStringLiteral("+"), QStringLiteral("1"), QStringLiteral("0"));
  d->cmdOK->click();
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Operate  0 Operations made."));
  EXPECT_EQ(rtf()->Text(), QStringLiteral("(MAX) X10\r\n"));
  // A run with no operations must not offer Undo, which would bring back text that does not belong
  // to this document.
  EXPECT_FALSE(e->FileUndoable()) << "the undo copy is not this document's";
}

TEST_F(OperateTest, OverflowIsReportedAtTheEnd) {
  // 308 nines are just under 1E308 and still fit a double, whose limit is about 1.8E308;
  // multiplied by 10 they do not. The number is left as it was and the run goes on to turn Y1 into
  // Y10, so the error is reported after the pass, not in place of it.
  const QString big = QStringLiteral("X") + QString(308, QLatin1Char('9'));
  setText(big + QStringLiteral(" Y1\r\n"));
  auto d = dialog(QStringLiteral("XY"), QStringLiteral("*"), QStringLiteral("10"), QStringLiteral("0"));
  d->cmdOK->click();
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.text, QStringLiteral("The error 6 Overflow occurred during the operation."));
  EXPECT_EQ(p.icon, MsgIcon::Exclamation);
  EXPECT_EQ(rtf()->Text(), big + QStringLiteral(" Y10\r\n"));
  EXPECT_TRUE(e->FileUndoable()) << "the partly changed document can still be taken back";
}

TEST_F(OperateTest, MenuCommandRunsTheDialogModally) {
  setText(QString());
  // No timer is queued yet, so if this call did open the modal dialog, nothing would close it and
  // the test would hang.
  OperateCommand(e);  // an empty document: nothing happens
  setText(QStringLiteral("X1\r\n"));
  bool shown = false;
  // Runs inside the dialog's modal loop, which trigger enters below; m_Busy is therefore seen set
  // here and clear again after the menu command returns.
  QTimer::singleShot(0, [&] {
    auto* d = w.main->findChild<frmOperate*>(QStringLiteral("frmOperate"));
    ASSERT_TRUE(d && d->isVisible());
    shown = true;
    EXPECT_TRUE(e->m_Busy);
    d->cboAddress->setEditText(QStringLiteral("X"));
    d->cboOperators->setCurrentIndex(0);
    d->cboValue->setEditText(QStringLiteral("2"));
    d->cboFormat->setEditText(QStringLiteral("0"));
    QTest::keyClick(d->cboFormat->lineEdit(), Qt::Key_Return);  // OK is the default button
    // Shows that Return really started the run, before Cancel ends the modal loop.
    EXPECT_TRUE(d->cmdUndo->isEnabled());
    d->cmdCancel->click();
  });
  e->mnuOperate->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(e->m_Busy);
  EXPECT_EQ(rtf()->Text(), QStringLiteral("X3\r\n"));
  EXPECT_EQ(w.main->findChild<frmOperate*>(QStringLiteral("frmOperate")), nullptr) << "the dialog is dropped";
  w.world.state().CancelRequested = false;
}

// The macro entry checks its arguments itself, as no key filter stands in front of it. It is
// stricter than the dialog's value box: a leading minus is refused, and so is an exponent.
TEST_F(OperateTest, MacroEntryChecksItsArguments) {
  setText(QStringLiteral("X1 Y2\r\n"));
  struct Case {
    const char *address, *op, *value, *refusal;
  } cases[] = {
      {"X1", "+", "1", "Address must be a letter."},
      {"X", "%", "1", "Operator must be +-*/ "},
      {"X", "+", "1e3", "Value must be a valid number."},
      {"X", "+", "-1", "Value must be a valid number."},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that the count of exactly one prompt belongs to this call.
    w.world.dialogs().clear();
    w.main->Operate(QString::fromLatin1(c.address), QString::fromLatin1(c.op), QString::fromLatin1(c.value),
                    QStringLiteral("0"));
    ASSERT_EQ(w.world.dialogs().prompts().size(), 1u) << c.refusal;
    EXPECT_EQ(w.world.dialogs().last().text, QString::fromLatin1(c.refusal));
    EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("Operate Error"));
    EXPECT_EQ(rtf()->Text(), QStringLiteral("X1 Y2\r\n"));
  }
  w.world.dialogs().clear();
  // The address holds two letters, x and Y. Y2 plus 12.5 gives 14.5, while X1 stays because its
  // letter is upper case. The call also enters the address in the history, as a run from the
  // dialog does.
  w.main->Operate(QStringLiteral("xY"), QStringLiteral("+"), QStringLiteral("12.5"), QStringLiteral("0.0"));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
  EXPECT_EQ(rtf()->Text(), QStringLiteral("X1 Y14.5\r\n")) << "lower case x matches only lower case";
  EXPECT_EQ(ReadSetting(QStringLiteral("cboAddress"), QStringLiteral("cboAddress1")), QStringLiteral("xY"));
}

}  // namespace
}  // namespace qv::test
