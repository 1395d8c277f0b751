// Sending a document to a program of the Send-To list: what is started
// (program and arguments exactly, no shell), the save prompt, the "SendTo"
// macro hook, the "Comm" toolbar button and the failures.
#include <gtest/gtest.h>

#include <QFile>

#include "app/script_hooks.h"
#include "sendto/send_document.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// While it lives, this object is the global script hooks, and its destructor puts back the hooks
// it found. Two of them must therefore end in reverse order of creation.
class RecordingHooks : public ScriptHooks {
 public:
  RecordingHooks() : previous_(&scriptHooks()) { setScriptHooks(this); }
  ~RecordingHooks() override { setScriptHooks(previous_); }
  bool RunLoadDoc(const QString&) override { return true; }
  // Each call becomes one list of two elements, program first and file name second, so a test can
  // compare the whole call at once.
  void RunSendTo(const QString& program, const QString& fileName) override {
    calls << QStringList{program, fileName};
  }
  QList<QStringList> calls;

 private:
  ScriptHooks* previous_;
};

// Follows the specific reason in the expected messages, as in "File not found" + kShellFailure.
// The leading line end puts the reason on a line of its own.
const QString kShellFailure =
    QStringLiteral("\r\nUnable to shell this file.\r\nPlease check path and parameters in send-to list.");

// A main window with a Send-To list whose programs exist in the test's
// program folder, and one part program on disk.
struct SendWorld {
  // The order counts: the programs get their paths first, the list naming them is on disk before
  // the window starts, and the part is opened only in the running window.
  SendWorld() {
    // The space in both folder and program name shows that the program path is not split into
    // words the way the parameters are.
    dnc = tool(QStringLiteral("My Tools/dnc send"));
    sim = tool(QStringLiteral("sim"));
    // Texts of "SendTo.dat" cannot hold a double quote: single quotes group.
    writeList("2,0\r\n\"DNC\",\"" + dnc.toLatin1() + "\",\"-p /dev/ttyS0 '--title=Part 1' $HOME\"\r\n\"Sim\",\"" +
              sim.toLatin1() + "\",\"\"\r\n");
    w.start();
    // The name is full of characters a shell would act on: a space, a semicolon, a command
    // substitution and quotes. It can arrive unchanged only if no shell takes part.
    part = w.program(QStringLiteral("Part Programs/a;b $(rm x) 'q'.nc"));
    e = OpenDocument(part);
    w.settle();
  }
  // The written file is not executable by itself, so the owner's execute bit is added to make it a
  // startable program.
  QString tool(const QString& name) {
    const QString p = w.world.write(name, "#!/bin/sh\n");
    QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner);
    return p;
  }
  void writeList(const QByteArray& bytes) { w.world.write(QStringLiteral("SendTo.dat"), bytes); }
  const std::vector<RecordingLauncher::Start>& starts() { return w.world.launcher().starts; }
  // Sets the flag in the document's slot directly, so the text stays equal to the file while the
  // save prompt still has a reason to appear.
  void modify() { w.world.state().DocSlots.at(size_t(e->slot())).Modified = true; }

  MainWindowWorld w;
  QString dnc, sim, part;
  frmEditor* e = nullptr;
};

TEST(SendTo, StartsTheProgramWithItsWordsAndTheFileAsOneArgument) {
  SendWorld s;
  ASSERT_NE(s.e, nullptr);
  RecordingHooks hooks;
  s.e->mnuShell_Click(0);
  ASSERT_EQ(s.starts().size(), 1u);
  EXPECT_EQ(s.starts()[0].program, s.dnc);
  // Quotes group, nothing is expanded, the file name is one argument.
  EXPECT_EQ(s.starts()[0].arguments, (QStringList{"-p", "/dev/ttyS0", "--title=Part 1", "$HOME", s.part}));
  EXPECT_FALSE(s.starts()[0].document);
  ASSERT_EQ(hooks.calls.size(), 1);
  EXPECT_EQ(hooks.calls[0], (QStringList{s.dnc, s.part}));
  EXPECT_TRUE(s.w.world.dialogs().prompts().empty());

  // Empty parameters give the file name alone.
  s.e->mnuShell_Click(1);
  ASSERT_EQ(s.starts().size(), 2u);
  EXPECT_EQ(s.starts()[1].program, s.sim);
  EXPECT_EQ(s.starts()[1].arguments, QStringList{s.part});
  // Called directly, without window or list: a null parameter string adds no empty argument, and
  // the space in the path does not split it.
  EXPECT_EQ(SendToArguments(QString(), QStringLiteral("/a b/c.nc")), QStringList{"/a b/c.nc"});
}

TEST(SendTo, TheSavePromptComesFirstAndCancelStartsNothing) {
  SendWorld s;
  RecordingHooks hooks;
  s.modify();
  // The answer has to be queued before the click, because the prompt is answered while the click
  // is still running.
  s.w.world.dialogs().answerMessage(MsgResult::Cancel);
  s.e->mnuShell_Click(0);
  EXPECT_TRUE(s.starts().empty());
  EXPECT_TRUE(hooks.calls.isEmpty()) << "the hook is not asked either";
  ASSERT_EQ(s.w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(s.w.world.dialogs().last().buttons, MsgButtons::YesNoCancel);

  // No: the file as it is on disk is sent.
  s.w.world.dialogs().answerMessage(MsgResult::No);
  // Nothing here clears the modified flag between the two clicks, so this one is expected to
  // prompt again and take the queued No. The count of starts goes from 0 to 1.
  s.e->mnuShell_Click(0);
  EXPECT_EQ(s.starts().size(), 1u);
}

TEST(SendTo, NothingToSendOrNothingToStartWith) {
  SendWorld s;
  // An empty document: nothing happens at all.
  s.e->rtfTextBox->setText(QString());
  // Setting the text may mark the document as modified. The flag is cleared afterwards so that a
  // save prompt cannot hide what the empty text does.
  s.w.world.state().DocSlots.at(size_t(s.e->slot())).Modified = false;
  s.e->mnuShell_Click(0);
  EXPECT_TRUE(s.starts().empty());
  EXPECT_TRUE(s.w.world.dialogs().prompts().empty());
  s.e->rtfTextBox->setText(QStringLiteral("G00 X0\r\n"));
  s.w.world.state().DocSlots.at(size_t(s.e->slot())).Modified = false;

  // The field launches tells whether the launcher is reached. Only the last case gets that far,
  // and there the launcher's own error text takes the place of "File not found".
  struct Case { const char* name; QByteArray list; int index; bool launches; QString message; };
  const Case cases[] = {
      {"program missing", "1,0\r\n\"DNC\",\"/no/such/dnc\",\"\"\r\n", 0, false, "File not found" + kShellFailure},
      {"bare name not on the path", "1,0\r\n\"DNC\",\"no-such-dnc-program\",\"\"\r\n", 0, false,
       "File not found" + kShellFailure},
      {"empty list", "0,0\r\n", 0, false, "File not found" + kShellFailure},
      {"index beyond the list", "1,0\r\n\"Sim\",\"" + s.sim.toLatin1() + "\",\"\"\r\n", 3, false,
       "File not found" + kShellFailure},
      {"no list at all", QByteArray(), 0, false, "File not found" + kShellFailure},
      {"the program does not start", "1,0\r\n\"Sim\",\"" + s.sim.toLatin1() + "\",\"\"\r\n", 0, true,
       "could not start" + kShellFailure},
  };
  for (const Case& c : cases) {
    // A null array means that the list file is removed, which differs from a list with no entries:
    // "0,0" is still written as a file.
    if (c.list.isNull()) QFile::remove(s.w.world.path("SendTo.dat"));
    else s.writeList(c.list);
    // The launcher would succeed in the cases that must not reach it, so a failure message there
    // can only come from an earlier check.
    s.w.world.launcher().succeed = !c.launches;
    s.w.world.launcher().starts.clear();
    // This drops the recorded prompts but not queued answers. Each case queues one answer and
    // expects one prompt, so nothing is carried over to the next case.
    s.w.world.dialogs().clear();
    s.w.world.dialogs().answerMessage(MsgResult::OK);
    s.e->mnuShell_Click(c.index);
    EXPECT_EQ(s.starts().size(), c.launches ? 1u : 0u) << c.name;
    ASSERT_EQ(s.w.world.dialogs().prompts().size(), 1u) << c.name;
    EXPECT_EQ(s.w.world.dialogs().last().text, c.message) << c.name;
    EXPECT_EQ(s.w.world.dialogs().last().icon, MsgIcon::Information) << c.name;
  }
  // The editor's text was replaced above, but the file must still hold the three lines it had when
  // it was opened.
  EXPECT_EQ(TestWorld::read(s.part), QByteArray("N10 G00 X0 Y0\r\nN20 G01 X10\r\nN30 M30\r\n"))
      << "the document's file is not touched";
}

TEST(SendTo, ANewDocumentThatWasNeverSavedIsNotSent) {
  SendWorld s;
  frmEditor* fresh = NewDocument();
  s.w.settle();
  fresh->rtfTextBox->setText(QStringLiteral("G00 X0\r\n"));
  // The answers are used in order: No goes to the save question, and OK to the notice that follows
  // because the document still has no file.
  s.w.world.dialogs().answerMessage(MsgResult::No);  // do not save
  s.w.world.dialogs().answerMessage(MsgResult::OK);
  fresh->mnuShell_Click(0);
  EXPECT_TRUE(s.starts().empty());
  EXPECT_EQ(s.w.world.dialogs().last().text, QStringLiteral("Please save the document to a file before sending it."));
}

TEST(SendTo, TheCommButtonSendsToTheFirstEntry) {
  SendWorld s;
  s.w.activate(s.e);
  s.w.main->Toolbar1_ButtonClick(QStringLiteral("Comm"));
  ASSERT_EQ(s.starts().size(), 1u);
  EXPECT_EQ(s.starts()[0].program, s.dnc);
  // The file name comes after the words of the entry's parameters, so it is the last argument.
  EXPECT_EQ(s.starts()[0].arguments.last(), s.part);
  // The menu's item 0 does the same.
  s.e->mnuShell->item(0)->trigger();
  ASSERT_EQ(s.starts().size(), 2u);
  EXPECT_EQ(s.starts()[1].program, s.dnc);
  s.e->mnuShell->item(1)->trigger();
  EXPECT_EQ(s.starts().back().program, s.sim);
}

}  // namespace
}  // namespace qv::test
