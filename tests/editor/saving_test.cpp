// Saving: Save and the two Save As dialogs, the name-chosen format, the save
// prompt, and saves that fail (read-only folders and files, a full disk, a
// failing sync) without touching the file already on disk.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/saving.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// A program of about `bytes` bytes, CR LF line ends.
QByteArray programOfSize(int bytes) {
  QByteArray t;
  for (int n = 1; t.size() < bytes; ++n)
    t += "N" + QByteArray::number(n * 10) + " G01 X" + QByteArray::number(n % 997) + ".125 Y-4.5 F300\r\n";
  return t;
}

bool isRtf(const QByteArray& b) { return b.startsWith("{\\rtf"); }

TEST(Saving, ProposedRtfName) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      {"/jobs/PART.NC", "/jobs/PART.NC.RTF"},
      {"/jobs/PART.TXT", "/jobs/PART.RTF"},
      {"/jobs/PART.RTF", "/jobs/PART.RTF"},
      // A dot in a folder is not the file's extension.
      {"/jobs/a.b/PART", "/jobs/a.b/PART.RTF"},
      {"Untitled 3", "Untitled 3.RTF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProposedRtfName(QString::fromLatin1(c.from)), QString::fromLatin1(c.to)) << c.from;
}

TEST(Saving, TheNameChoosesTheFormatNotTheDialog) {
  MainWindowWorld w;
  w.start();
  const QString path = w.program(QStringLiteral("jobs/PART.NC"), "N10 G1 X5\r\nN20 M30\r\n");
  frmEditor* e = OpenDocument(path);
  w.settle();
  e->rtfTextBox->setSelStart(0);
  e->rtfTextBox->setSelText(QStringLiteral("%\r\n"));
  App& a = w.world.state();
  const auto modified = [&] { return a.DocSlots.at(size_t(e->slot())).Modified; };
  ASSERT_TRUE(modified());

  // The rich-text dialog proposes the RTF name in the document's folder; a
  // name without .RTF typed there is written as plain text.
  const QString plain = w.world.path(QStringLiteral("jobs/typed.nc"));
  w.world.dialogs().answerFile(plain);
  e->mnuSaveRTF_Click();
  const FileDialogState& shown = w.world.dialogs().last().file;
  EXPECT_EQ(shown.title, QStringLiteral("Save As Rich Text File"));
  EXPECT_EQ(shown.filter, QStringLiteral("Rich Text (*.RTF)|*.RTF"));
  EXPECT_EQ(shown.flags, 0x2006);
  EXPECT_EQ(shown.fileName, QStringLiteral("PART.NC.RTF"));
  EXPECT_EQ(shown.initDir, QFileInfo(path).absolutePath() + QLatin1Char('/'));
  EXPECT_EQ(TestWorld::read(plain), QByteArray("%\r\nN10 G1 X5\r\nN20 M30\r\n"));
  EXPECT_EQ(e->filename(), plain);
  EXPECT_EQ(e->Caption(), ShortenPath(plain, 25).toUpper());
  EXPECT_FALSE(modified());

  // A name ending in ".rtf" typed in the plain-text dialog is rich text.
  const QString rich = w.world.path(QStringLiteral("jobs/typed.rtf"));
  w.world.dialogs().answerFile(rich);
  e->mnuSaveAsTXT_Click();
  EXPECT_EQ(w.world.dialogs().last().file.fileName, QStringLiteral("typed.nc"));
  EXPECT_TRUE(isRtf(TestWorld::read(rich)));
  // It opens again as the same text.
  frmEditor* again = OpenDocument(rich);
  EXPECT_EQ(again->rtfTextBox->Text(), QStringLiteral("%\r\nN10 G1 X5\r\nN20 M30\r\n"));

  // Cancelling a dialog writes nothing and says nothing.
  const size_t prompts = w.world.dialogs().prompts().size();
  e->rtfTextBox->setSelText(QStringLiteral("X"));
  w.world.dialogs().answerFile(std::nullopt);
  e->mnuSaveAsTXT_Click();
  EXPECT_EQ(w.world.dialogs().prompts().size(), prompts + 1);
  EXPECT_TRUE(modified());
  EXPECT_TRUE(isRtf(TestWorld::read(rich)));
}

TEST(Saving, SaveWritesUnderTheNameOrAsksForOne) {
  MainWindowWorld w;
  w.start();
  const QString path = w.program(QStringLiteral("p1.nc"), "N10 X1\r\n");
  frmEditor* e = OpenDocument(path);
  w.settle();
  e->rtfTextBox->setSelStart(e->rtfTextBox->TextLength());
  QTest::keyClicks(e->rtfTextBox->editorWidget(), "M30");
  e->Save();
  EXPECT_TRUE(w.world.dialogs().prompts().empty()) << "a named document is saved without a question";
  EXPECT_EQ(TestWorld::read(path), QByteArray("N10 X1\r\nM30"));
  EXPECT_EQ(ReadSetting(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile1"), QString()), path);

  // A new document goes to the dialog, which stays in the folder of its last
  // use: the document has no folder of its own yet.
  frmEditor* n = NewDocument();
  w.settle();
  w.world.state().CMDialog1.initDir = w.world.programDir();
  w.world.dialogs().answerFile(std::nullopt);
  n->Save();
  EXPECT_EQ(w.world.dialogs().last().file.title, QStringLiteral("Save As Plain Text File"));
  EXPECT_EQ(w.world.dialogs().last().file.fileName, QString());
  EXPECT_EQ(w.world.dialogs().last().file.initDir, w.world.programDir());
}

TEST(Saving, ALinkStaysALinkAndTheFileKeepsItsMode) {
  MainWindowWorld w;
  w.start();
  const QString real = w.program(QStringLiteral("shop/real.nc"), "N10 X1\r\n");
  ::chmod(QFile::encodeName(real).constData(), 0640);
  const QString link = w.world.path(QStringLiteral("link.nc"));
  ASSERT_TRUE(QFile::link(real, link));
  frmEditor* e = OpenDocument(link);
  w.settle();
  e->rtfTextBox->setSelText(QStringLiteral("%\r\n"));
  ASSERT_TRUE(SaveCommand(*e));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(TestWorld::read(real), QByteArray("%\r\nN10 X1\r\n"));
  struct stat st {};
  ::stat(QFile::encodeName(real).constData(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(e->filename(), link);
}

TEST(Saving, AFailedSaveKeepsTheDocumentAsItWas) {
  MainWindowWorld w;
  w.start();
  const QString path = w.program(QStringLiteral("keep.nc"), "N10 X1\r\n");
  frmEditor* e = OpenDocument(path);
  w.settle();
  e->rtfTextBox->setSelText(QStringLiteral("%"));
  const QString caption = e->Caption();
  // A folder where the file should be, and a folder that is not there.
  const QString folder = w.world.path(QStringLiteral("afolder.nc"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& bad : {folder, w.world.path(QStringLiteral("gone/part.nc"))}) {
    w.world.dialogs().answerFile(bad);
    w.world.dialogs().answerMessage(MsgResult::OK);
    e->mnuSaveAsTXT_Click();
    const Prompt& p = w.world.dialogs().last();
    EXPECT_TRUE(p.text.endsWith(QStringLiteral("\r\nFile not saved."))) << p.text.toStdString();
    EXPECT_EQ(p.icon, MsgIcon::Information);
    EXPECT_TRUE(w.world.state().DocSlots.at(size_t(e->slot())).Modified);
    EXPECT_EQ(e->filename(), path);
    EXPECT_EQ(e->Caption(), caption);
  }
  EXPECT_EQ(TestWorld::read(path), QByteArray("N10 X1\r\n"));
}

TEST(Saving, SavePromptAnswers) {
  MainWindowWorld w;
  w.start();
  const QString path = w.program(QStringLiteral("prompt.nc"), "N10 X1\r\n");
  frmEditor* e = OpenDocument(path);
  w.settle();
  e->rtfTextBox->setSelText(QStringLiteral("%"));
  App& a = w.world.state();

  // No: closes, nothing written.
  w.world.dialogs().answerMessage(MsgResult::No);
  EXPECT_FALSE(QuerySave(*e));
  EXPECT_EQ(TestWorld::read(path), QByteArray("N10 X1\r\n"));
  EXPECT_TRUE(a.DocSlots.at(size_t(e->slot())).Modified);

  // Yes whose write fails: the message, and the window stays open.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkpath(path));
  w.world.dialogs().answerMessage(MsgResult::Yes);
  w.world.dialogs().answerMessage(MsgResult::OK);
  EXPECT_TRUE(QuerySave(*e));
  EXPECT_TRUE(w.world.dialogs().last().text.endsWith(QStringLiteral("File not saved.")));
  EXPECT_TRUE(a.DocSlots.at(size_t(e->slot())).Modified);

  // Yes on a new document: the name comes from the dialog, "untitled.txt"
  // proposed; the window may close once the file is written.
  frmEditor* n = NewDocument();
  w.settle();
  QTest::keyClicks(n->rtfTextBox->editorWidget(), "G0");
  const QString target = w.world.path(QStringLiteral("named.txt"));
  w.world.dialogs().answerMessage(MsgResult::Yes);
  w.world.dialogs().answerFile(target);
  EXPECT_FALSE(QuerySave(*n));
  EXPECT_EQ(w.world.dialogs().last().file.fileName, QStringLiteral("untitled.txt"));
  EXPECT_EQ(TestWorld::read(target), QByteArray("G0"));
  EXPECT_FALSE(a.DocSlots.at(size_t(n->slot())).Modified);
}

// ---- Saves that fail on the disk, run in a child process --------------------------------
//
// The child is this test program itself, running SaveChild.SaveOneDocument:
// it opens the document named by QV_SAVE_TARGET, replaces its text by
// QV_SAVE_BYTES bytes of program, saves it and writes what happened to
// QV_SAVE_RESULT. The parent starts it under setpriv (to be an ordinary user,
// for whom file modes count), inside a private mount namespace with a tiny
// file system, or under strace with failing syncs.

struct ChildResult {
  bool started = false;
  int exitCode = -1;
  QString output;
  QMap<QString, QString> values;  // saved, modified, messages
};

ChildResult runChild(const QString& program, const QStringList& args, const QMap<QString, QString>& env,
                     const QString& resultFile) {
  ChildResult r;
  QProcess p;
  QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
  pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // LeakSanitizer cannot run in a child traced by strace (sanitizer builds).
  pe.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  for (auto it = env.begin(); it != env.end(); ++it) pe.insert(it.key(), it.value());
  p.setProcessEnvironment(pe);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  r.started = p.waitForStarted(5000);
  if (!r.started) return r;
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(2000);
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromLocal8Bit(p.readAll());
  QFile f(resultFile);
  if (f.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : f.readAll().split('\n')) {
      const qsizetype eq = line.indexOf('=');
      if (eq > 0)
        r.values.insert(QString::fromLatin1(line.left(eq)), QUrl::fromPercentEncoding(line.mid(eq + 1)));
    }
  }
  return r;
}

QStringList childTestArgs() {
  return {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=SaveChild.SaveOneDocument")};
}

// A folder an ordinary user may enter and read but not write, with a results
// folder inside that everybody may write.
class FaultFolder {
 public:
  FaultFolder() {
    ::chmod(QFile::encodeName(base_.path()).constData(), 0755);
    QDir().mkpath(results());
    ::chmod(QFile::encodeName(results()).constData(), 0777);
  }
  QString path(const QString& name) const { return base_.path() + QLatin1Char('/') + name; }
  QString results() const { return base_.path() + QStringLiteral("/results"); }
  QString resultFile() const { return results() + QStringLiteral("/result.txt"); }
  QString folder(const QString& name, mode_t mode) const {
    const QString p = path(name);
    QDir().mkpath(p);
    ::chmod(QFile::encodeName(p).constData(), mode);
    return p;
  }
  static QString file(const QString& p, const QByteArray& bytes, mode_t mode) {
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(p).constData(), mode);
    return p;
  }

 private:
  QTemporaryDir base_;
};

QMap<QString, QString> childEnv(const FaultFolder& ff, const QString& target, int bytes) {
  return {{QStringLiteral("QV_SAVE_TARGET"), target},
          {QStringLiteral("QV_SAVE_BYTES"), QString::number(bytes)},
          {QStringLiteral("QV_SAVE_RESULT"), ff.resultFile()},
          {QStringLiteral("HOME"), ff.results()}};
}

// The user the unprivileged child runs as.
const QStringList kNobody = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                             QStringLiteral("--clear-groups")};

TEST(SaveChild, SaveOneDocument) {
  const QString target = qEnvironmentVariable("QV_SAVE_TARGET");
  if (target.isEmpty()) GTEST_SKIP() << "run only as the child process of a saving fault test";
  const QString resultPath = qEnvironmentVariable("QV_SAVE_RESULT");
  TestWorld world;
  if (qEnvironmentVariableIsSet("QV_SAVE_PROGRAM_DIR"))
    world.state().AppPath = qEnvironmentVariable("QV_SAVE_PROGRAM_DIR");
  CreateDocumentSlots();
  frmEditor* e = OpenDocument(target);
  ASSERT_NE(e, nullptr) << "could not open " << target.toStdString();
  e->rtfTextBox->setText(QString::fromLatin1(programOfSize(qEnvironmentVariableIntValue("QV_SAVE_BYTES"))));
  world.dialogs().answerMessage(MsgResult::OK);  // for "File not saved."
  const bool saved = SaveCommand(*e);
  DocSlot& slot = world.state().DocSlots.at(size_t(e->slot()));
  QFile out(resultPath);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("saved=" + QByteArray::number(saved) + "\n");
  out.write("modified=" + QByteArray::number(slot.Modified) + "\n");
  out.write("messages=" + QUrl::toPercentEncoding(world.dialogs().texts().join(QLatin1Char('|'))) + "\n");
  out.close();
  slot.Modified = false;
  e->close();
}

bool canRunAsNobody() {
  if (::geteuid() != 0) return false;
  QProcess p;
  p.start(QStringLiteral("setpriv"), kNobody + QStringList{QCoreApplication::applicationFilePath(),
                                                           QStringLiteral("--gtest_list_tests"),
                                                           QStringLiteral("--gtest_filter=SaveChild.*")});
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(SavingFaults, ReadOnlyFolderAndFiles) {
  if (!canRunAsNobody())
    GTEST_SKIP() << "needs root to run the save as an ordinary user with setpriv (root ignores file modes)";
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
    bool saved;
  } cases[] = {
      // No temporary file can be made beside it, but the file itself may be
      // written: it is overwritten in place.
      {"writable file in a read-only folder", 0755, 0666, true},
      // Neither: refused, and the file stays as it was.
      {"read-only file in a read-only folder", 0755, 0444, false},
      // The folder would allow replacing it, but the file says no.
      {"read-only file in a writable folder", 0777, 0444, false},
  };
  const QByteArray old = "N10 G00 X0 Y0\r\nN20 M30\r\n";
  int i = 0;
  for (const Case& c : cases) {
    FaultFolder ff;
    const QString dir = ff.folder(QStringLiteral("jobs") + QString::number(++i), c.folderMode);
    const QString target = FaultFolder::file(dir + QStringLiteral("/PART.NC"), old, c.fileMode);
    struct stat before {};
    ::stat(QFile::encodeName(target).constData(), &before);

    const ChildResult r = runChild(QStringLiteral("setpriv"), kNobody + childTestArgs(),
                                   childEnv(ff, target, 4000), ff.resultFile());
    ASSERT_TRUE(r.values.contains(QStringLiteral("saved"))) << c.name << "\n" << r.output.toStdString();
    EXPECT_EQ(r.exitCode, 0) << c.name << ": the child's own checks\n" << r.output.toStdString();
    EXPECT_EQ(r.values[QStringLiteral("saved")] == QLatin1String("1"), c.saved) << c.name;
    struct stat after {};
    ::stat(QFile::encodeName(target).constData(), &after);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode) << c.name;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name << ": still the owner's file";
    if (c.saved) {
      EXPECT_EQ(TestWorld::read(target), programOfSize(4000)) << c.name;
      EXPECT_EQ(r.values[QStringLiteral("modified")], QStringLiteral("0")) << c.name;
      EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": written in place";
    } else {
      EXPECT_EQ(TestWorld::read(target), old) << c.name;
      EXPECT_EQ(r.values[QStringLiteral("modified")], QStringLiteral("1")) << c.name;
      EXPECT_TRUE(r.values[QStringLiteral("messages")].endsWith(QStringLiteral("\r\nFile not saved.")))
          << c.name << ": " << r.values[QStringLiteral("messages")].toStdString();
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.name << ": no temporary left";
  }
}

TEST(SavingFaults, TheProgramsOwnFilesAreNeverWrittenInPlace) {
  if (!canRunAsNobody())
    GTEST_SKIP() << "needs root to run the save as an ordinary user with setpriv (root ignores file modes)";
  // A writable data file of the program, opened as a document, in a program
  // folder the user may not add files to: written in place, a crash half way
  // would leave the program a broken file, so the save is refused instead.
  FaultFolder ff;
  const QString program = ff.folder(QStringLiteral("program"), 0755);
  const QByteArray old = "\"Comm\",\"/usr/bin/true\"\r\n";
  const QString target = FaultFolder::file(program + QStringLiteral("/SendTo.dat"), old, 0666);
  QMap<QString, QString> env = childEnv(ff, target, 300);
  env.insert(QStringLiteral("QV_SAVE_PROGRAM_DIR"), program + QLatin1Char('/'));
  const ChildResult r = runChild(QStringLiteral("setpriv"), kNobody + childTestArgs(), env, ff.resultFile());
  ASSERT_TRUE(r.values.contains(QStringLiteral("saved"))) << r.output.toStdString();
  EXPECT_EQ(r.exitCode, 0) << "the child's own checks\n" << r.output.toStdString();
  EXPECT_EQ(r.values[QStringLiteral("saved")], QStringLiteral("0"));
  EXPECT_EQ(TestWorld::read(target), old);
  EXPECT_TRUE(r.values[QStringLiteral("messages")].endsWith(QStringLiteral("File not saved.")));
}

TEST(SavingFaults, AFullDiskLeavesTheOldFile) {
  if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
    GTEST_SKIP() << "needs root and unshare to mount a small file system in a private namespace";
  FaultFolder ff;
  const QString disk = ff.folder(QStringLiteral("disk"), 0755);
  const QByteArray old = programOfSize(20000);
  const QString oldCopy = FaultFolder::file(ff.path(QStringLiteral("old.nc")), old, 0644);
  // 64 KiB hold the old file but not it and a new one of 100 KB. The file on
  // the small disk is copied out before the namespace goes away.
  const QString script = QStringLiteral(
      "mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 42\n"
      "cp \"$2\" \"$1/PART.NC\" || exit 43\n"
      "shift 3\n"
      "\"$@\"\n"
      "rc=$?\n"
      "cp \"$QV_SAVE_TARGET\" \"$QV_SAVE_RESULT.after\"\n"
      "ls -A \"$(dirname \"$QV_SAVE_TARGET\")\" > \"$QV_SAVE_RESULT.files\"\n"
      "exit $rc\n");
  const QStringList args = QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                       QStringLiteral("sh"), disk, oldCopy, QStringLiteral("-")} +
                           childTestArgs();
  const ChildResult r =
      runChild(QStringLiteral("unshare"), args, childEnv(ff, disk + QStringLiteral("/PART.NC"), 100000),
               ff.resultFile());
  if (r.exitCode == 42) GTEST_SKIP() << "this machine refuses to mount a file system: " << r.output.toStdString();
  ASSERT_TRUE(r.values.contains(QStringLiteral("saved"))) << r.output.toStdString();
  EXPECT_EQ(r.exitCode, 0) << "the child's own checks\n" << r.output.toStdString();
  EXPECT_EQ(r.values[QStringLiteral("saved")], QStringLiteral("0"));
  EXPECT_EQ(r.values[QStringLiteral("modified")], QStringLiteral("1"));
  EXPECT_TRUE(r.values[QStringLiteral("messages")].endsWith(QStringLiteral("\r\nFile not saved.")))
      << r.values[QStringLiteral("messages")].toStdString();
  EXPECT_EQ(TestWorld::read(ff.resultFile() + QStringLiteral(".after")), old) << "the old file byte for byte";
  EXPECT_EQ(TestWorld::read(ff.resultFile() + QStringLiteral(".files")), QByteArray("PART.NC\n"))
      << "no temporary left on the full disk";
}

TEST(SavingFaults, AFailingSyncIsReportedAndLeavesTheOldFile) {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) GTEST_SKIP() << "needs strace to make the sync fail";
  FaultFolder ff;
  const QString dir = ff.folder(QStringLiteral("jobs"), 0777);
  const QByteArray old = programOfSize(3000);
  const QString target = FaultFolder::file(dir + QStringLiteral("/PART.NC"), old, 0644);
  const QStringList args = QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                       QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=fsync"),
                                       QStringLiteral("-e"), QStringLiteral("inject=fsync:error=EIO")} +
                           childTestArgs();
  const ChildResult r = runChild(strace, args, childEnv(ff, target, 8000), ff.resultFile());
  if (!r.values.contains(QStringLiteral("saved")) && r.output.contains(QStringLiteral("ptrace")))
    GTEST_SKIP() << "strace may not trace here: " << r.output.toStdString();
  ASSERT_TRUE(r.values.contains(QStringLiteral("saved"))) << r.output.toStdString();
  EXPECT_EQ(r.exitCode, 0) << "the child's own checks\n" << r.output.toStdString();
  EXPECT_EQ(r.values[QStringLiteral("saved")], QStringLiteral("0"));
  EXPECT_EQ(r.values[QStringLiteral("modified")], QStringLiteral("1"));
  EXPECT_TRUE(r.values[QStringLiteral("messages")].endsWith(QStringLiteral("\r\nFile not saved.")))
      << r.values[QStringLiteral("messages")].toStdString();
  EXPECT_EQ(TestWorld::read(target), old);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
}

}  // namespace
}  // namespace qv::test
