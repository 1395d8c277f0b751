// The macro host: loading the main macro file, the error report and the reset
// after it, the Macro menu (Execute File, Execute with its list, Reset Code),
// LoadScriptFile, the LoadDoc and SendTo hooks, the time-out and the dialogs
// behind MsgBox and InputBox.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "app/file_helpers.h"
#include "tests/scripting/scripting_world.h"

namespace qv::test {
namespace {

QByteArray fixture(const char* name) { return TestWorld::read(fixturesDir() + QStringLiteral("/scripting/") + QLatin1String(name)); }

const QByteArray kListMain =
    "Sub V_Square()\r\n  SelText = \"SQUARE\"\r\nEnd Sub\r\n"
    "Sub Tidy()\r\nEnd Sub\r\n"
    "Function my_v_tool()\r\nEnd Function\r\n"
    "Sub V_Bad()\r\n  Dim x\r\n  x = 1 / 0\r\nEnd Sub\r\n";

TEST(ScriptHost, MainFileWithASyntaxErrorInLine12) {
  ScriptingWorld w;
  w.mainScript(fixture("main_error_line12.vbs"));
  w.start();
  const QString shortMain = ShortenPath(ScriptHost::mainScriptPath(), 25);
  ASSERT_TRUE(shortMain.endsWith(QStringLiteral("/Script/main.vbs")));
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.title, QStringLiteral("Script Error"));
  EXPECT_EQ(p.buttons, MsgButtons::OK);
  EXPECT_EQ(p.icon, MsgIcon::None);
  EXPECT_EQ(p.text, QStringLiteral("Microsoft VBScript compilation error\r\n"
                                   "-----------------------------------------------------\r\n"
                                   "File =  ") +
                        shortMain +
                        QStringLiteral("\r\n"
                                       "Line = 12\r\n"
                                       "Column = 30\r\n"
                                       "Text =    If x > 2 Then SelText = (x +\r\n"
                                       "Discription =  Expected expression\r\n"));
  // The load step itself reports nothing more.
  w.world.dialogs().clear();

  // The engine is empty: no list, and LoadDoc (which would say so) does not run.
  EXPECT_TRUE(w.engine().Procedures().isEmpty());
  frmEditor* doc = NewDocument();
  w.settle();
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
  EXPECT_TRUE(doc->mnuMacro->menuAction()->isEnabled());  // Reset Code stays in reach
  EXPECT_EQ(w.execute(doc), QStringList{"List"});

  // Fixed, and Reset Code brings the macros back.
  QByteArray fixed = fixture("main_error_line12.vbs");
  fixed.replace("(x +", "(x + 1)");
  w.mainScript(fixed);
  doc->mnuReset_Click();
  EXPECT_EQ(w.engine().Procedures(), (QStringList{"LoadDoc", "V_Square"}));
  EXPECT_EQ(w.execute(doc), QStringList{"&Square"});
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST(ScriptHost, ExecuteListsTheVProceduresAndRunsTheChosenOne) {
  ScriptingWorld w;
  w.mainScript(kListMain);
  w.start();
  frmEditor* doc = NewDocument();
  w.settle();
  doc->mnuExecuteMacro_Click(1);
  EXPECT_TRUE(doc->mnuProcedures->isVisible());  // the pop-up at the caret
  doc->mnuProcedures->hide();
  // my_v_tool is listed (its upper-case name has "V_") but keeps its "v_".
  EXPECT_EQ(w.execute(doc), (QStringList{"&Square", "my_v_tool", "&Bad"}));
  EXPECT_EQ(MenuArray::tag(doc->mnuProcc->item(1)), QStringLiteral("V_Square"));
  EXPECT_EQ(MenuArray::tag(doc->mnuProcc->item(2)), QStringLiteral("my_v_tool"));

  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Square")));
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("SQUARE"));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());

  // A run-time error of a listed macro: the report names the main macro file
  // and the engine is empty afterwards.
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Bad")));
  ASSERT_EQ(w.scriptErrors().size(), 1);
  EXPECT_EQ(w.scriptErrors()[0], QStringLiteral("Microsoft VBScript runtime error\r\n") + QString(53, QLatin1Char('-')) +
                                     QStringLiteral("\r\nFile =  ") + ShortenPath(ScriptHost::mainScriptPath(), 25) +
                                     QStringLiteral("\r\nLine = 10\r\nColumn = 2\r\nText =  \r\n"
                                                    "Discription =  Division by zero\r\n"));
  EXPECT_TRUE(w.engine().Procedures().isEmpty());

  // With nothing to list, the first item keeps what it showed; the rest go.
  EXPECT_EQ(w.execute(doc), QStringList{"&Square"});
  EXPECT_EQ(MenuArray::tag(doc->mnuProcc->item(1)), QStringLiteral("V_Square"));
  doc->mnuProcc_Click(1);  // the engine has no such procedure any more
  w.settle();
  EXPECT_EQ(w.scriptErrors().size(), 2);
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("SQUARE"));
}

TEST(ScriptHost, CtrlLInTheDocumentShowsTheList) {
  ScriptingWorld w;
  w.mainScript(kListMain);
  MDIForm1* m = w.start();
  frmEditor* doc = NewDocument();
  w.settle();
  QApplication::setActiveWindow(m);
  w.activate(doc);
  doc->rtfTextBox->editorWidget()->setFocus();
  QTest::keyClick(doc->rtfTextBox->editorWidget(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(doc->mnuProcedures->isVisible());
  EXPECT_EQ(doc->mnuProcc->item(1)->text(), QStringLiteral("&Square"));
  doc->mnuProcedures->hide();
  EXPECT_EQ(doc->rtfTextBox->Text(), QString());  // the key did nothing else
}

TEST(ScriptHost, LoadScriptFileRunsFilesOfTheMacroFolder) {
  ScriptingWorld w;
  w.mainScript("Dim Runs\r\nRuns = 0\r\nSub V_Tools()\r\n  LoadScriptFile \"Tools\"\r\n"
               "  Application.LoadScriptFile \"Tools.vbs\"\r\nEnd Sub\r\n"
               "Sub V_Missing()\r\n  LoadScriptFile \"Nope\"\r\nEnd Sub\r\n");
  w.world.write(QStringLiteral("Script/Tools.vbs"), "Runs = Runs + 1\r\nSub V_FromTools()\r\nEnd Sub\r\n");
  w.world.write(QStringLiteral("Script/Broken.VBS"), "Runs = Runs +\r\n");
  w.start();
  frmEditor* doc = NewDocument();
  w.settle();
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Tools")));
  EXPECT_EQ(w.eval(QStringLiteral("Runs")), QStringLiteral("2"));
  EXPECT_EQ(w.execute(doc), (QStringList{"&Tools", "&Missing", "&FromTools"}));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());

  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Missing")));
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().text, w.world.path(QStringLiteral("Script/Nope.vbs")) + QStringLiteral(" does not exist"));
  EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("Script Error"));
  EXPECT_FALSE(w.engine().Procedures().isEmpty());  // a missing file resets nothing

  // A name with "vbs" in any case is used as it stands; its error names it.
  w.main->LoadScriptFile(QStringLiteral("Broken.VBS"));
  ASSERT_EQ(w.scriptErrors().size(), 2);
  EXPECT_TRUE(w.scriptErrors()[1].contains(QStringLiteral("File =  ") +
                                           ShortenPath(w.world.path(QStringLiteral("Script/Broken.VBS")), 25) +
                                           QStringLiteral("\r\nLine = 1\r\n")));
  EXPECT_TRUE(w.engine().Procedures().isEmpty());
}

TEST(ScriptHost, LoadDocReceivesTheFileNameOnOpenAndOnNew) {
  ScriptingWorld w;
  w.mainScript("Dim Seen\r\nSub LoadDoc(DocName)\r\n  Seen = Seen & \"[\" & DocName & \"]\"\r\nEnd Sub\r\n");
  const QString file = w.program(QStringLiteral("part.nc"));
  w.start();
  OpenDocument(file);
  NewDocument();
  w.settle();
  EXPECT_EQ(w.eval(QStringLiteral("Seen")), QStringLiteral("[") + file + QStringLiteral("][Untitled 2]"));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST(ScriptHost, AnErrorInLoadDocIsReportedAndTheDocumentOpensAnyway) {
  ScriptingWorld w;
  w.mainScript("Sub LoadDoc(DocName)\r\n  Err.Raise 1000, \"LoadDoc\", \"No such machine\"\r\nEnd Sub\r\n");
  const QString file = w.program(QStringLiteral("part.nc"));
  w.start();
  frmEditor* doc = OpenDocument(file);
  w.settle();
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->filename(), file);
  ASSERT_EQ(w.scriptErrors().size(), 1);
  EXPECT_TRUE(w.scriptErrors()[0].startsWith(QStringLiteral("LoadDoc\r\n")));
  EXPECT_TRUE(w.scriptErrors()[0].endsWith(QStringLiteral("Discription =  No such machine\r\n")));
  // The hook is gone with the rest until Reset Code; the next document opens
  // without a report.
  NewDocument();
  w.settle();
  EXPECT_EQ(w.scriptErrors().size(), 1);
}

TEST(ScriptHost, AMacroThatNeverEndsIsStoppedByTheTimeOut) {
  ScriptingWorld w;
  w.mainScript("Sub V_Forever()\r\n  Dim n\r\n  Do\r\n    n = n + 1\r\n  Loop\r\nEnd Sub\r\n");
  w.start();
  EXPECT_EQ(w.engine().Timeout(), 10000);
  w.engine().setTimeout(300);  // the rule, not the ten seconds, is tested here
  frmEditor* doc = NewDocument();
  w.settle();
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Forever")));
  EXPECT_LT(clock.elapsed(), 15000);
  ASSERT_EQ(w.scriptErrors().size(), 1);
  EXPECT_TRUE(w.scriptErrors()[0].contains(QStringLiteral("Discription =  Script timed out\r\n")));
  EXPECT_TRUE(w.engine().Procedures().isEmpty());
  // The editor goes on as before.
  doc->rtfTextBox->setText(QStringLiteral("G01 X1"));
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("G01 X1"));
}

// The program's dialogs with a user who takes longer than the time-out to
// answer each one; the answers come from the test's recording dialogs.
class SlowUser : public Dialogs {
 public:
  SlowUser(Dialogs& answers, int waitMs) : answers_(answers), waitMs_(waitMs), previous_(&dialogs()) { setDialogs(this); }
  ~SlowUser() override { setDialogs(previous_); }
  MsgResult messageBox(const QString& t, MsgButtons b, MsgIcon i, const QString& title, int d) override {
    wait();
    return answers_.messageBox(t, b, i, title, d);
  }
  std::optional<QString> inputBox(const QString& p, const QString& t, const QString& d) override {
    wait();
    return answers_.inputBox(p, t, d);
  }
  std::optional<QString> openFile(FileDialogState& s) override {
    wait();
    return answers_.openFile(s);
  }
  std::optional<QString> saveFile(FileDialogState& s) override {
    wait();
    return answers_.saveFile(s);
  }
  std::optional<QFont> chooseFont(const QFont& f, const QString& t) override { return answers_.chooseFont(f, t); }
  std::optional<QColor> chooseColor(const QColor& c, const QString& t) override { return answers_.chooseColor(c, t); }

 private:
  void wait() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  Dialogs& answers_;
  int waitMs_;
  Dialogs* previous_;
};

TEST(ScriptHost, DialogsOfApplicationMembersDoNotCountAgainstTheTimeOut) {
  ScriptingWorld w;
  w.mainScript("Dim Done\r\n"
               "Sub V_SaveNew()\r\n  Text = \"G01 X1\"\r\n  Save\r\n  Dim i : For i = 1 To 1000 : Next\r\n  Done = filename\r\nEnd Sub\r\n"
               "Sub V_BadOperate()\r\n  Operate \"1\", \"*\", \"2\", \"0.0\"\r\n  Done = \"after\"\r\nEnd Sub\r\n"
               "Sub V_OpenThenSpin()\r\n  DlgOpen\r\n  Do : Loop\r\nEnd Sub\r\n");
  w.start();
  // The macro's own work must fit the time-out even on a loaded machine or
  // under the sanitizers; the user's answers take longer than it.
  w.engine().setTimeout(2000);
  frmEditor* doc = NewDocument();
  w.settle();
  SlowUser user(w.world.dialogs(), 2500);

  // Save of a new document goes through Save As.
  const QString part = w.world.path(QStringLiteral("PART1.NC"));
  w.world.dialogs().answerFile(part);
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_SaveNew")));
  EXPECT_TRUE(w.scriptErrors().isEmpty()) << w.scriptErrors().join(QString()).toStdString();
  EXPECT_EQ(w.eval(QStringLiteral("Done")), part);
  EXPECT_EQ(TestWorld::read(part), QByteArray("G01 X1"));

  // A message of a member.
  w.world.dialogs().answerMessage(MsgResult::OK);
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_BadOperate")));
  EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("Operate Error"));
  EXPECT_EQ(w.eval(QStringLiteral("Done")), QStringLiteral("after"));
  EXPECT_TRUE(w.scriptErrors().isEmpty());

  // A loop after the open dialog is still stopped; the error report, shown
  // once the macro has ended, is not paused for (nothing runs any more).
  w.world.dialogs().answerFile(std::nullopt);
  w.world.dialogs().answerMessage(MsgResult::OK);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_OpenThenSpin")));
  EXPECT_LT(clock.elapsed(), 30000);
  ASSERT_EQ(w.scriptErrors().size(), 1);
  EXPECT_TRUE(w.scriptErrors()[0].contains(QStringLiteral("Discription =  Script timed out\r\n")));
  // The program's own dialogs are in place again.
  EXPECT_EQ(&dialogs(), static_cast<Dialogs*>(&user));
}

TEST(ScriptHost, ExecuteFileRunsTheChosenFileAndTheOpenDialogStartsThere) {
  ScriptingWorld w;
  w.mainScript("");
  const QString other = w.world.write(QStringLiteral("elsewhere/Stamp.vbs"), "SelText = \"STAMP\"\r\nSub V_Stamp()\r\nEnd Sub\r\n");
  w.start();
  frmEditor* doc = NewDocument();
  w.settle();

  w.world.dialogs().answerFile(std::nullopt);  // cancelled: nothing runs
  doc->mnuExecuteMacro_Click(0);
  EXPECT_EQ(doc->rtfTextBox->Text(), QString());

  w.world.dialogs().answerFile(other);
  doc->mnuExecuteMacro_Click(0);
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.kind, Prompt::OpenFile);
  EXPECT_EQ(p.file.title, QStringLiteral("Run Script File"));
  EXPECT_EQ(p.file.filter, QStringLiteral("Script Files (*.vbs)|*.vbs"));
  EXPECT_EQ(p.file.flags, 6148);
  EXPECT_EQ(p.file.fileName, QString());
  EXPECT_EQ(p.file.initDir, ScriptHost::macroFolder());
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("STAMP"));
  EXPECT_EQ(w.execute(doc), QStringList{"&Stamp"});  // its procedures joined the engine

  // File > Open starts in the macro folder too.
  w.world.dialogs().answerFile(std::nullopt);
  doc->mnuOpen_Click();
  EXPECT_EQ(w.world.dialogs().last().file.title, QStringLiteral("Open File For Editing"));
  EXPECT_EQ(w.world.dialogs().last().file.initDir, ScriptHost::macroFolder());
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST(ScriptHost, SavingTheMainMacroFileReloadsIt) {
  ScriptingWorld w;
  w.mainScript("Sub V_First()\r\nEnd Sub\r\n"
               "Sub V_SaveMe()\r\n  Text = Text & \"Sub V_Later()\" & vbCrLf & \"End Sub\" & vbCrLf\r\n  Save\r\nEnd Sub\r\n");
  w.start();
  frmEditor* doc = OpenDocument(ScriptHost::mainScriptPath());
  w.settle();
  ASSERT_TRUE(doc);
  doc->rtfTextBox->setSelStart(doc->rtfTextBox->TextLength());
  doc->rtfTextBox->setSelText(QStringLiteral("Sub V_Second()\r\nEnd Sub\r\n"));
  doc->Save();
  EXPECT_EQ(w.engine().Procedures(), (QStringList{"V_First", "V_SaveMe", "V_Second"}));

  // A macro that saves the main macro file: the reload waits for the macro
  // to end instead of emptying the engine under it.
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_SaveMe")));
  EXPECT_EQ(w.engine().Procedures(), (QStringList{"V_First", "V_SaveMe", "V_Second", "V_Later"}));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST(ScriptHost, SendToHookGetsTheProgramAndTheFile) {
  ScriptingWorld w;
  w.mainScript("Dim Got\r\nSub SendTo(Request)\r\n  Got = UBound(Request) & \"|\" & Request(0) & \"|\" & Request(1)\r\nEnd Sub\r\n");
  w.start();
  scriptHooks().RunSendTo(QStringLiteral("/usr/bin/dnc"), QStringLiteral("/home/cnc/part.nc"));
  EXPECT_EQ(w.eval(QStringLiteral("Got")), QStringLiteral("1|/usr/bin/dnc|/home/cnc/part.nc"));
}

TEST(ScriptHost, MissingMainMacroFile) {
  {
    // The folder exists: the file is made empty and nothing is reported.
    ScriptingWorld w;
    QFile::remove(w.world.path(QStringLiteral("Script/main.vbs")));
    w.start();
    EXPECT_TRUE(QFile::exists(ScriptHost::mainScriptPath()));
    EXPECT_EQ(QFile(ScriptHost::mainScriptPath()).size(), 0);
    NewDocument();
    w.settle();
    EXPECT_TRUE(w.world.dialogs().prompts().empty());
    // Application is there all the same.
    EXPECT_TRUE(w.engine().AddCode(QStringLiteral("Application.ToolButtonsVisible True")));
  }
  {
    // No folder: nothing is created, nothing reported.
    ScriptingWorld w;
    QDir(w.world.path(QStringLiteral("Script"))).removeRecursively();
    w.start();
    EXPECT_FALSE(QFileInfo::exists(ScriptHost::macroFolder()));
    NewDocument();
    w.settle();
    EXPECT_TRUE(w.world.dialogs().prompts().empty());
  }
  // The windows are gone, and with them their hooks.
  EXPECT_EQ(dynamic_cast<ScriptHost*>(&scriptHooks()), nullptr);
}

TEST(ScriptHost, MainFileSavedElsewhereWithTheUtf8Mark) {
  // Saved by another editor as UTF-8 with its mark: read as such, not as
  // three stray characters in line 1.
  ScriptingWorld w;
  w.mainScript("\xEF\xBB\xBFSub V_Degree()\r\n  SelText = \"ANGLE 45\xC2\xB0\"\r\nEnd Sub\r\n");
  w.start();
  EXPECT_TRUE(w.scriptErrors().isEmpty());
  frmEditor* doc = NewDocument();
  w.settle();
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Degree")));
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("ANGLE 45\u00B0"));
  // Without the mark the bytes are Latin-1, as the editor writes them.
  EXPECT_EQ(ReadScriptText(w.world.write(QStringLiteral("Script/latin.vbs"), "' \xB0\r\n")), QStringLiteral("' \u00B0\r\n"));
}

TEST(ScriptHost, MsgBoxAndInputBoxAskThroughTheProgramsDialogs) {
  ScriptingWorld w;
  w.mainScript("Dim Answer, Typed, Cancelled\r\n"
               "Sub V_Ask()\r\n"
               "  Answer = MsgBox(\"Renumber?\", vbYesNo + vbQuestion + vbDefaultButton2, \"Ask\")\r\n"
               "  Typed = InputBox(\"Step\", \"Renumber\", \"10\")\r\n"
               "  Cancelled = IsEmpty(InputBox(\"Step\"))\r\n"
               "End Sub\r\n");
  w.start();
  frmEditor* doc = NewDocument();
  w.settle();
  w.world.dialogs().answerMessage(MsgResult::Yes);
  w.world.dialogs().answerInput(QStringLiteral("5"));
  w.world.dialogs().answerInput(std::nullopt);
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Ask")));
  const auto& prompts = w.world.dialogs().prompts();
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0].text, QStringLiteral("Renumber?"));
  EXPECT_EQ(prompts[0].title, QStringLiteral("Ask"));
  EXPECT_EQ(prompts[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(prompts[0].icon, MsgIcon::Question);
  EXPECT_EQ(prompts[1].kind, Prompt::Input);
  EXPECT_EQ(w.eval(QStringLiteral("Answer")), QStringLiteral("6"));
  EXPECT_EQ(w.eval(QStringLiteral("Typed")), QStringLiteral("5"));
  EXPECT_EQ(w.eval(QStringLiteral("Cancelled")), QStringLiteral("True"));
}

}  // namespace
}  // namespace qv::test
