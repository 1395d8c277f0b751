// Every quenvar-tool command against the same pass run through the editor
// window on the same program: the tool's output has the bytes the window's
// pass wrote to TEMP3.TXT, and for the RTF passes the document the window
// shows holds the text `quenvar-tool text` reads out of the tool's RTF. The
// case commands edit the document in place: their output is its text.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/settings_store.h"
#include "tests/coloring/modal_driver.h"
#include "tests/main_window/main_window_world.h"
#include "transforms/frm_operate.h"
#include "transforms/frm_renumber.h"
#include "transforms/frm_search.h"

namespace qv::test {
namespace {

// Compares a command run as a separate process with the same pass run in a live editor window, one
// parameterized case at a time. A Case holds both halves: the tool's arguments and a function that
// works the window's menus and dialogs. The test runs the window first, keeps the document's text,
// then runs the tool on the same bytes and picks the comparison by the case's Result. Dialogs
// block while they are open, so their input is queued beforehand through a timer or a ModalDriver.
// A last test chains two tool commands and compares the text with a file saved from the editor.
struct ToolRun {
  int exitCode = -1;
  QByteArray out, err;
};

QString toolPath() { return shippedDataDir() + "/quenvar-tool"; }

// Starts the tool, feeds it the input and collects both output streams. The exit code stays -1
// when the process does not start within ten seconds, and a crash gives -1 too, so a check for 0
// catches both.
ToolRun runTool(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(toolPath(), args);
  ToolRun r;
  if (!p.waitForStarted(10000)) return r;
  p.write(input);
  // Closing the channel gives the tool its end of input; without it a command that reads standard
  // input ("-") would wait for more.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

// Equal bytes, or where they first differ, with the text around it.
::testing::AssertionResult sameBytes(const QByteArray& tool, const QByteArray& window) {
  if (tool == window) return ::testing::AssertionSuccess();
  // When one array is a prefix of the other, i stops at the shorter length, and that is reported
  // as the first difference.
  qsizetype i = 0;
  while (i < tool.size() && i < window.size() && tool[i] == window[i]) ++i;
  // Starts the excerpt up to 60 bytes before the difference: one at byte 100 shows bytes 40 to
  // 159, one at byte 10 starts at 0 instead of -50.
  const qsizetype from = std::max<qsizetype>(0, i - 60);
  return ::testing::AssertionFailure() << "sizes " << tool.size() << " and " << window.size() << ", first difference at "
                                       << i << "\n tool:   ..." << tool.mid(from, 120).toStdString()
                                       << "\n window: ..." << window.mid(from, 120).toStdString();
}

// The lines first to last (from 1) selected in the document, the last one in
// part only: the range the dialogs take from a selection.
void selectLines(frmEditor* e, int first, int last) {
  RichTextBox& box = *e->rtfTextBox;
  const int start = box.LineIndex(first - 1);
  box.setSelStart(start);
  box.setSelLength(box.LineIndex(last - 1) + 2 - start);
}

// Runs a search-dialog action inside the dialog's modal loop, opened the way
// Ctrl+F opens it.
void inSearchDialog(frmEditor* e, std::function<void(frmSearch*)> action) {
  // Queued before FindCommand, because the dialog's modal loop is what runs it. The action is
  // captured by value, and a failed ASSERT leaves just this lambda, not the calling test.
  QTimer::singleShot(0, [action] {
    frmSearch* s = frmSearch::existing();
    ASSERT_TRUE(s && s->isVisible()) << "the search dialog is not shown";
    action(s);
    s->cmdCancel->click();
  });
  FindCommand(e);
  // The flag is application-wide state, so it is put back before anything else can read it as a
  // request to cancel.
  app().CancelRequested = false;
}

void operateInWindow(MainWindowWorld& w, frmEditor* e, const QString& address, const QString& op,
                     const QString& value, const QString& format) {
  // Set by the timer's lambda once it has found the dialog, so that a menu command that opened
  // nothing fails at the check below instead of passing unnoticed.
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* d = w.main->findChild<frmOperate*>(QStringLiteral("frmOperate"));
    ASSERT_TRUE(d && d->isVisible());
    shown = true;
    d->cboAddress->setEditText(address);
    // The operator list is not editable, so the operator is chosen by its index; the other three
    // boxes take free text.
    d->cboOperators->setCurrentIndex(d->cboOperators->findText(op));
    d->cboValue->setEditText(value);
    d->cboFormat->setEditText(format);
    d->cmdOK->click();
    // The dialog stays open after OK has run the pass; Cancel closes it and lets the menu command
    // return.
    d->cmdCancel->click();
  });
  e->mnuOperate->trigger();
  EXPECT_TRUE(shown);
  app().CancelRequested = false;
}

// What the window's command leaves to compare with.
enum Result {
  PlainPass,  // a plain-text pass: TEMP3.TXT, loaded as the document
  RtfPass,    // an RTF pass: TEMP3.TXT, loaded as rich text
  Edit,       // an edit of the document itself: its text
};

// One command in both forms. The options in args must ask for the same thing as the input made by
// inWindow, or the comparison means nothing. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits and underscores.
struct Case {
  const char* name;
  const char* fixture;  // in tests/fixtures/tool
  QStringList args;     // the command and its options; IN and OUT follow
  Result result;
  std::function<void(MainWindowWorld&, frmEditor*)> inWindow;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the object's raw bytes would be shown.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ToolVsWindow : public ::testing::TestWithParam<Case> {};

TEST_P(ToolVsWindow, SameBytes) {
  const Case& c = GetParam();
  ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << "build quenvar-tool first";
  MainWindowWorld w;
  w.start();
  App& a = w.world.state();
  const QByteArray program = TestWorld::read(fixturesDir() + "/tool/" + c.fixture);
  ASSERT_FALSE(program.isEmpty());
  frmEditor* e = OpenDocument(w.program("PART.NC", program));
  w.settle();
  ASSERT_NE(e, nullptr);
  // Removes what opening the document may have left there, so that the file compared below comes
  // from the command under test.
  QFile::remove(a.Temp3File);

  c.inWindow(w, e);
  w.settle();
  // Stops here when the pass did not run, with the messages the window showed as the explanation.
  // Edits are checked in their own branch below, by a changed text.
  if (c.result != Edit)
    ASSERT_TRUE(e->FileUndoable()) << "the window's pass did not run: "
                                   << w.world.dialogs().texts().join("|").toStdString();
  const QByteArray shown = e->rtfTextBox->Text().toLatin1();

  // The tool on the same file, with the window's scheme (the junk filter
  // and the case commands need none).
  QStringList args = c.args;
  // The scheme number is read from the running application, so both sides work with the same
  // record of the same program directory.
  if (args.first() != "junk" && args.first() != "case")
    args << "--data" << w.world.programDir() << "--scheme" << QString::number(a.CurrentRecord);
  // The tool reads its own copy of the original bytes; "-" as OUT sends the result to standard
  // output, where runTool picks it up.
  const ToolRun r = runTool(args + QStringList{w.program("IN.NC", program), "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  switch (c.result) {
    case PlainPass:
      EXPECT_TRUE(sameBytes(r.out, TestWorld::read(a.Temp3File))) << "the pass's output";
      EXPECT_TRUE(sameBytes(r.out, shown)) << "the text of the document";
      break;
    case RtfPass: {
      EXPECT_TRUE(sameBytes(r.out, TestWorld::read(a.Temp3File))) << "the pass's output";
      EXPECT_TRUE(r.out.startsWith("{\\rtf1"));
      // Feeds the RTF just produced back into the tool on standard input, so the document's text
      // is compared with what the tool itself reads out of its RTF.
      const ToolRun text = runTool({"text", "-", "-"}, r.out);
      EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
      EXPECT_TRUE(sameBytes(text.out, shown)) << "the text of the document";
      break;
    }
    case Edit:
      // Guards against an empty success: if the fixture had nothing to change, or the menu command
      // did nothing, both sides could agree on the unchanged program.
      EXPECT_NE(shown, program) << "the window's command changed nothing";
      EXPECT_TRUE(sameBytes(r.out, shown)) << "the text of the document";
      break;
  }
}

// The method buttons share the object name Option1 and differ in their Index property. Returns
// null when no button has the index.
QRadioButton* renumberMethod(frmRenumber* d, int index) {
  for (QRadioButton* b : d->findChildren<QRadioButton*>("Option1"))
    if (b->property("Index").toInt() == index) return b;
  return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ToolVsWindow,
    ::testing::Values(
        Case{"colorize_modes", "part.nc", {"colorize", "--view", "modes"}, RtfPass,
             [](MainWindowWorld&, frmEditor* e) { e->mnuModal_Click(0); }},
        Case{"colorize_codes", "part.nc", {"colorize", "--view", "codes"}, RtfPass,
             [](MainWindowWorld&, frmEditor* e) { e->mnuModal_Click(1); }},
        Case{"junk", "dirty.nc", {"junk"}, PlainPass,
             [](MainWindowWorld&, frmEditor* e) { e->mnuJunkFilter->trigger(); }},
        Case{"spaces_add", "part.nc", {"spaces", "add"}, PlainPass,
             [](MainWindowWorld&, frmEditor* e) { e->mnuAddSpaces->trigger(); }},
        Case{"spaces_remove", "part.nc", {"spaces", "remove"}, PlainPass,
             [](MainWindowWorld&, frmEditor* e) { e->mnuRemove->trigger(); }},
        Case{"renumber_all_lines_of_a_selection", "part.nc",
             {"renumber", "--start", "10", "--step", "5", "--method", "0", "--lines", "4:12"}, PlainPass,
             [](MainWindowWorld&, frmEditor* e) {
               selectLines(e, 4, 12);
               ModalDriver driver;
               driver.then([](QWidget* modal) {
                 auto* d = qobject_cast<frmRenumber*>(modal);
                 ASSERT_NE(d, nullptr);
                 d->txtStart->setText("10");
                 d->txtStep->setText("5");
                 renumberMethod(d, 0)->click();
                 QTest::keyClick(d, Qt::Key_Return);
               });
               e->mnuResequence->trigger();
             }},
        Case{"renumber_defaults", "part.nc", {"renumber"}, PlainPass,
             [](MainWindowWorld&, frmEditor* e) {
               ModalDriver driver;
               // Return accepts the dialog as it opens, so this case holds the tool's defaults for
               // start, step and method against the dialog's.
               driver.then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
               e->mnuResequence->trigger();
             }},
        Case{"replace_all_outside_comments", "part.nc", {"replace", "--find", "x", "--with", "U", "--exclude-comments"},
             RtfPass,
             [](MainWindowWorld&, frmEditor* e) {
               inSearchDialog(e, [](frmSearch* s) {
                 // A click toggles the box, so it is clicked just when it is clear; this is the
                 // window's side of --exclude-comments.
                 if (!s->chkSearchMethod[2]->isChecked()) s->chkSearchMethod[2]->click();
                 s->cboFind->setEditText("x");
                 s->cboReplace->setEditText("U");
                 s->cmdReplaceAll->click();
               });
             }},
        Case{"highlight_all_whole_words_of_a_selection", "part.nc",
             {"replace", "--find", "G01", "--highlight", "--whole-word", "--match-case", "--lines", "2:11"}, RtfPass,
             [](MainWindowWorld&, frmEditor* e) {
               selectLines(e, 2, 11);
               inSearchDialog(e, [](frmSearch* s) {
                 // These two clicks stand for --whole-word and --match-case, and count on both
                 // boxes being clear when the dialog opens.
                 s->chkSearchMethod[0]->click();
                 s->chkSearchMethod[1]->click();
                 s->cboFind->setEditText("G01");
                 s->cmdHighlight->click();
               });
               // Highlight All leaves Undo alone; the comparison needs the pass to have run.
               e->setFileUndoable(true);
             }},
        Case{"operate", "part.nc", {"operate", "--address", "XY", "--op", "*", "--value", "25.4", "--format", "##0.0###"},
             RtfPass, [](MainWindowWorld& w, frmEditor* e) { operateInWindow(w, e, "XY", "*", "25.4", "##0.0###"); }},
        Case{"operate_outside_comments_of_a_selection", "part.nc",
             {"operate", "--address", "X", "--op", "-", "--value", "0.5", "--format", "0.00", "--exclude-comments",
              "--lines", "8:17"},
             RtfPass,
             [](MainWindowWorld& w, frmEditor* e) {
               // Written before the dialog opens, as operateInWindow fills in four fields and has
               // no input for this option.
               WriteSetting(QStringLiteral("Startup"), QStringLiteral("search"), 1);  // exclude comments
               selectLines(e, 8, 17);
               operateInWindow(w, e, "X", "-", "0.5", "0.00");
             }},
        Case{"upper_case", "part.nc", {"case", "upper"}, Edit,
             [](MainWindowWorld&, frmEditor* e) {
               // The menu's case commands work on the selection, while the tool converts the whole
               // file.
               e->mnuSelectAll->trigger();
               e->mnuUcase->trigger();
             }},
        Case{"lower_case", "part.nc", {"case", "lower"}, Edit,
             [](MainWindowWorld&, frmEditor* e) {
               e->mnuSelectAll->trigger();
               e->mnuLcase->trigger();
             }},
        Case{"title_case", "part.nc", {"case", "title"}, Edit,
             [](MainWindowWorld&, frmEditor* e) {
               e->mnuSelectAll->trigger();
               e->mnuTitlecase->trigger();
             }}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The text command against the editor opening the RTF and saving it with
// File > Save As TXT.
TEST(ToolVsWindow, TextIsWhatSaveAsTxtWrites) {
  ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << "build quenvar-tool first";
  MainWindowWorld w;
  w.start();
  const QString in = fixturesDir() + "/tool/part.nc";
  const QStringList scheme = {"--data", w.world.programDir()};
  const ToolRun colored = runTool(QStringList{"colorize", "--view", "codes"} + scheme + QStringList{in, "-"});
  ASSERT_EQ(colored.exitCode, 0) << colored.err.toStdString();
  const QString rtf = w.program("PART.RTF", colored.out);

  frmEditor* e = OpenDocument(rtf);
  w.settle();
  ASSERT_NE(e, nullptr);
  const QString saved = w.world.path("PART.TXT");
  // The answer is queued first because the save command asks for its file name while trigger is
  // still running.
  w.world.dialogs().answerFile(saved);
  e->mnuSaveAsTXT->trigger();
  w.settle();
  ASSERT_TRUE(QFileInfo::exists(saved)) << w.world.dialogs().texts().join("|").toStdString();

  const ToolRun text = runTool({"text", rtf, "-"});
  EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
  EXPECT_TRUE(sameBytes(text.out, TestWorld::read(saved)));
  // Closes the circle: coloring the fixture and reading the text back must give the original
  // bytes, line ends included.
  EXPECT_TRUE(sameBytes(text.out, TestWorld::read(in))) << "the colored program reads back as the program";
}

}  // namespace
}  // namespace qv::test
