// Every file the program writes (documents plain and rich, "Zolmira.dat",
// "SendTo.dat", the Easy-Text files, the settings file, the working files)
// under the faults a disk can give: a folder the user may not write, a full
// file system, a sync, close or rename that fails, a target that is a link or
// a folder. Afterwards the old file is there byte for byte (or the new one
// complete), no temporary file is left, and the failure was told to the user
// (settings writes are silent by design).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/documents.h"
#include "editor/frm_editor.h"
#include "platform/rich_text_box.h"
#include "tests/reliability/fault_support.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

QByteArray readAll(const QString& path) { return TestWorld::read(path); }

// ---- The child: one write, its outcome to QV_REL_RESULT -----------------------------

// From here on every close() of this process fails with EIO and closes
// nothing, as a file system that reports a lost write only at close does.
// (strace cannot start this late: the loader itself stops on a failing
// close, so the child installs the filter right before the write.)
void failEveryCloseFromNowOn() {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog prog = {sizeof(filter) / sizeof(filter[0]), filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
    std::abort();
}

void writeResult(bool ok, const QString& reported) {
  QFile out(qEnvironmentVariable("QV_REL_RESULT"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write("ok=" + QByteArray::number(ok) + "\n");
  out.write("reported=" + QUrl::toPercentEncoding(reported) + "\n");
  out.close();
}

// The working files: a document opened from a sound folder while the program
// folder (where TEMP2.TXT, TEMP3.TXT and UNDO.RTF go) is the faulty one; then
// the whole-document passes run. Each must leave the document as it was.
void runPassesOnFaultyProgramFolder(TestWorld& world) {
  const QString programDir = qEnvironmentVariable("QV_REL_TARGET");
  const QString docDir = qEnvironmentVariable("QV_REL_DOC_DIR");
  // The scheme data file comes along: without it no document opens.
  QFile::copy(world.path(QStringLiteral("Zolmira.dat")), programDir + QStringLiteral("Zolmira.dat"));
  world.state().setProgramFolder(programDir);
  CreateDocumentSlots();
  frmEditor* e = OpenDocument(docDir + QStringLiteral("/PART.NC"));
  ASSERT_NE(e, nullptr);
  const QString before = e->rtfTextBox->Text();
  if (qEnvironmentVariableIsSet("QV_REL_READ_ONLY")) {
    // The program folder and its working files (made by the open) become
    // read-only for their owner, this ordinary user.
    QDir dir(programDir);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
      ::chmod(QFile::encodeName(dir.filePath(f)).constData(), 0444);
    ::chmod(QFile::encodeName(programDir).constData(), 0555);
  }
  if (qEnvironmentVariableIsSet("QV_REL_FILL")) {
    // Nothing more fits on the program folder's disk.
    QFile fill(programDir + QStringLiteral("/.fill"));
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (fill.write(block) == block.size() && fill.flush()) {
    }
    fill.close();
  }
  QStringList problems;
  const auto check = [&](const char* what) {
    if (e->rtfTextBox->Text() != before) problems << QStringLiteral("%1 changed the document").arg(what);
    if (e->FileUndoable()) problems << QStringLiteral("%1 made the document undoable").arg(what);
  };
  e->JunkFilter();
  check("JunkFilter");
  e->AddSpaces();
  check("AddSpaces");
  e->RemoveSpaces();
  check("RemoveSpaces");
  e->Colorize(0);
  check("Colorize");
  QFile::remove(programDir + QStringLiteral("/.fill"));
  const QString reported = world.dialogs().texts().join(QLatin1Char('|'));
  writeResult(problems.isEmpty(), problems.isEmpty() ? reported : problems.join(QLatin1Char('|')));
  world.state().DocSlots.at(size_t(e->slot())).Modified = false;
  e->close();
}

TEST(ReliabilityChild, WriteOnce) {
  const QString kind = qEnvironmentVariable("QV_REL_KIND");
  if (kind.isEmpty()) GTEST_SKIP() << "run only as the child process of a fault test";
  TestWorld world;
  if (kind == QLatin1String("working files")) {
    runPassesOnFaultyProgramFolder(world);
    return;
  }
  if (qEnvironmentVariableIsSet("QV_REL_FAIL_CLOSE")) beforeWrite = failEveryCloseFromNowOn;
  const WriteOutcome o = writeVersion(kindNamed(kind).kind, qEnvironmentVariable("QV_REL_TARGET"), 1);
  writeResult(o.ok, o.reported);
  closeVersions();
}

// ---- The parent: the faults --------------------------------------------------------

// What every refused write must leave behind.
void expectRefusedAndKept(const KindInfo& k, const ChildResult& r, const QByteArray& fileAfter,
                          const QStringList& stray, const char* fault) {
  const std::string what = std::string(k.name) + " under " + fault;
  ASSERT_TRUE(r.ran) << what << ": the child did not finish\n" << r.output.toStdString();
  EXPECT_EQ(r.exitCode, 0) << what << ": the child's own checks\n" << r.output.toStdString();
  EXPECT_FALSE(r.ok) << what << ": the write must fail";
  if (k.reported) EXPECT_FALSE(r.reported.isEmpty()) << what << ": the failure must be told to the user";
  EXPECT_EQ(fileAfter, oldContent(k.kind)) << what << ": the old file byte for byte";
  EXPECT_TRUE(stray.isEmpty()) << what << ": left behind: " << stray.join(QLatin1Char(' ')).toStdString();
}

TEST(WriteFaults, AFolderTheUserMayNotWrite) {
  if (!canRunAsNobody())
    GTEST_SKIP() << "needs root to run the write as an ordinary user with setpriv (root ignores file modes)";
  FaultFolder ff;
  int i = 0;
  for (const KindInfo& k : fileKinds()) {
    const QString target = ff.placeOld(k, QStringLiteral("ro") + QString::number(++i), 0755, 0644);
    const ChildResult r = runWriteChild(QStringList{QStringLiteral("setpriv")} + kNobody, k, target, ff.resultFile());
    const QString dir = QFileInfo(target).absolutePath();
    expectRefusedAndKept(k, r, readAll(target), strayFiles(dir, {QLatin1String(k.fileName)}), "a read-only folder");
  }
}

bool canMountInPrivateNamespace() {
  return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty();
}

// Runs the child inside a private mount namespace with a small file system
// on `disk`, holding the old file at the target and filled to the last byte.
// The target and the folder listing are copied out before the namespace ends.
ChildResult runOnFullDisk(const FaultFolder& ff, const KindInfo& k, const QString& disk, const QString& target,
                          const QString& old) {
  const QString script = QStringLiteral(
      "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 42\n"
      "mkdir -p \"$(dirname \"$2\")\" && cp \"$3\" \"$2\" || exit 43\n"
      "dd if=/dev/zero of=\"$1/.fill\" bs=4096 2>/dev/null\n"
      "shift 3\n"
      "\"$@\"\n"
      "rc=$?\n"
      "cp \"$QV_REL_TARGET\" \"$QV_REL_RESULT.after\"\n"
      "rm -f \"${QV_REL_TARGET%/*}/.fill\" \"$QV_REL_DISK/.fill\"\n"
      "ls -A \"${QV_REL_TARGET%/*}\" > \"$QV_REL_RESULT.files\"\n"
      "exit $rc\n");
  const QStringList wrapper = {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"),
                               QStringLiteral("-c"), script, QStringLiteral("sh"), disk, target, old};
  return runWriteChild(wrapper, k, target, ff.resultFile(), {{QStringLiteral("QV_REL_DISK"), disk}});
}

TEST(WriteFaults, AFullFileSystem) {
  if (!canMountInPrivateNamespace()) GTEST_SKIP() << "needs root and unshare to mount a small file system";
  FaultFolder ff;
  int i = 0;
  for (const KindInfo& k : fileKinds()) {
    ++i;
    const QString old = ff.placeOld(k, QStringLiteral("old") + QString::number(i), 0755, 0644);
    const QString disk = ff.folder(QStringLiteral("disk") + QString::number(i), 0755);
    const QString target = disk + (k.kind == FileKind::Settings ? QStringLiteral("/Zolmira/") : QStringLiteral("/")) +
                           QLatin1String(k.fileName);
    const ChildResult r = runOnFullDisk(ff, k, disk, target, old);
    if (r.exitCode == 42) GTEST_SKIP() << "this machine refuses to mount a file system: " << r.output.toStdString();
    QStringList listed = QString::fromLatin1(readAll(ff.resultFile() + QStringLiteral(".files")))
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.removeAll(QLatin1String(k.fileName));
    expectRefusedAndKept(k, r, readAll(ff.resultFile() + QStringLiteral(".after")), listed, "a full file system");
  }
}

// System calls made to fail by strace in the child: the sync that reports a
// disk's write error late, the close that reports it later still (network
// file systems), and a rename across file systems.
struct InjectedFault {
  const char* name;
  const char* calls;
  const char* error;
};

class InjectedFaults : public ::testing::TestWithParam<InjectedFault> {};

TEST_P(InjectedFaults, EveryFileKeepsItsOldContent) {
  const InjectedFault f = GetParam();
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) GTEST_SKIP() << "needs strace to inject system call errors";
  FaultFolder ff;
  int i = 0;
  for (const KindInfo& k : fileKinds()) {
    const QString target = ff.placeOld(k, QStringLiteral("f") + QString::number(++i), 0755, 0644);
    const QStringList wrapper = {strace,
                                 QStringLiteral("-f"),
                                 QStringLiteral("-qq"),
                                 QStringLiteral("-o"),
                                 QStringLiteral("/dev/null"),
                                 QStringLiteral("-e"),
                                 QStringLiteral("trace=") + QLatin1String(f.calls),
                                 QStringLiteral("-e"),
                                 QStringLiteral("inject=%1:error=%2").arg(QLatin1String(f.calls), QLatin1String(f.error))};
    const ChildResult r = runWriteChild(wrapper, k, target, ff.resultFile());
    if (!r.ran && r.output.contains(QStringLiteral("ptrace")))
      GTEST_SKIP() << "strace may not trace here: " << r.output.toStdString();
    const QString dir = QFileInfo(target).absolutePath();
    expectRefusedAndKept(k, r, readAll(target), strayFiles(dir, {QLatin1String(k.fileName)}), f.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Strace, InjectedFaults,
                         ::testing::Values(InjectedFault{"EIO on fsync", "fsync,fdatasync", "EIO"},
                                           InjectedFault{"EXDEV on rename", "rename,renameat,renameat2", "EXDEV"}),
                         [](const auto& info) {
                           return std::string(info.param.calls).substr(0, 5) == "fsync" ? std::string("FailingSync")
                                                                                        : std::string("RenameAcrossDisks");
                         });

TEST(WriteFaults, AFailingClose) {
  // The content was synced before the close, so a close that fails after it
  // may still leave the new file complete; what may never be is a mix, or a
  // failure that passes as a save.
  FaultFolder ff;
  int i = 0;
  for (const KindInfo& k : fileKinds()) {
    const QString target = ff.placeOld(k, QStringLiteral("c") + QString::number(++i), 0755, 0644);
    const ChildResult r =
        runWriteChild({}, k, target, ff.resultFile(), {{QStringLiteral("QV_REL_FAIL_CLOSE"), QStringLiteral("1")}});
    ASSERT_TRUE(r.ran) << k.name << "\n" << r.output.toStdString();
    const QByteArray after = readAll(target);
    if (r.ok) {
      EXPECT_NE(after, oldContent(k.kind)) << k.name << ": reported as written, so it must be the new file";
    } else {
      expectRefusedAndKept(k, r, after, strayFiles(QFileInfo(target).absolutePath(), {QLatin1String(k.fileName)}),
                           "EIO on close");
    }
  }
}

// ---- Links and folders in place of the file ------------------------------------------

TEST(WriteFaults, ATargetThatIsALinkOrAFolder) {
  for (const KindInfo& k : fileKinds()) {
    TestWorld w;
    const std::string what = k.name;
    const QString dir = w.path(QStringLiteral("k"));
    const QString fileDir = dir + (k.kind == FileKind::Settings ? QStringLiteral("/Zolmira") : QString());
    QDir().mkpath(fileDir);
    const QString target = fileDir + QLatin1Char('/') + QLatin1String(k.fileName);

    // A link to a file elsewhere: the file it points at is written, the link stays.
    const QString real = w.write(QStringLiteral("elsewhere/real"), oldContent(k.kind));
    ASSERT_TRUE(QFile::link(real, target));
    WriteOutcome o = writeVersion(k.kind, target, 1);
    EXPECT_TRUE(o.ok) << what << " through a link: " << o.reported.toStdString();
    EXPECT_TRUE(QFileInfo(target).isSymLink()) << what << ": the link stays a link";
    EXPECT_NE(readAll(real), oldContent(k.kind)) << what << ": the linked file has the new content";
    closeVersions();

    // A link that points nowhere: the file it names is made (a missing data
    // file is offered for creation first).
    QFile::remove(target);
    const QString missing = w.path(QStringLiteral("elsewhere/missing"));
    ASSERT_TRUE(QFile::link(missing, target));
    if (k.kind == FileKind::Scheme) w.dialogs().answerMessage(MsgResult::Yes);
    o = writeVersion(k.kind, target, 1);
    EXPECT_TRUE(o.ok) << what << " through a dangling link: " << o.reported.toStdString();
    EXPECT_TRUE(QFileInfo(target).isSymLink()) << what;
    EXPECT_TRUE(QFileInfo::exists(missing)) << what << ": the file the link names is written";
    closeVersions();

    // A folder where the file should be, directly or through a link: refused,
    // the folder and what it holds untouched.
    for (bool viaLink : {false, true}) {
      QFile::remove(target);
      const QString folder = viaLink ? w.path(QStringLiteral("elsewhere/folder")) : target;
      QDir().mkpath(folder);
      w.write(folder + QStringLiteral("/inside.txt"), "keep");
      if (viaLink) ASSERT_TRUE(QFile::link(folder, target));
      if (k.kind == FileKind::Scheme) w.dialogs().answerMessage(MsgResult::Yes);
      o = writeVersion(k.kind, target, 1);
      const std::string how = what + (viaLink ? " onto a link to a folder" : " onto a folder");
      EXPECT_FALSE(o.ok) << how;
      if (k.reported) EXPECT_FALSE(o.reported.isEmpty()) << how << ": the failure must be told";
      EXPECT_TRUE(QFileInfo(folder).isDir()) << how;
      EXPECT_EQ(readAll(folder + QStringLiteral("/inside.txt")), QByteArray("keep")) << how;
      EXPECT_TRUE(strayFiles(fileDir, {QLatin1String(k.fileName)}).isEmpty())
          << how << ": left behind: " << strayFiles(fileDir, {QLatin1String(k.fileName)}).join(' ').toStdString();
      closeVersions();
      if (!viaLink) QDir(folder).removeRecursively();
    }
  }
}

// ---- The working files -----------------------------------------------------------------

TEST(WriteFaults, WorkingFilesThatCannotBeWrittenLeaveTheDocumentAlone) {
  struct Case {
    const char* name;
    bool asNobody, fullDisk;
  } cases[] = {{"a read-only program folder", true, false}, {"a full program folder's disk", false, true}};
  for (const Case& c : cases) {
    if (c.asNobody && !canRunAsNobody()) continue;
    if (c.fullDisk && !canMountInPrivateNamespace()) continue;
    FaultFolder ff;
    const QString docDir = ff.folder(QStringLiteral("docs"), 0777);
    QFile doc(docDir + QStringLiteral("/PART.NC"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write(programText(3000));
    doc.close();
    ::chmod(QFile::encodeName(doc.fileName()).constData(), 0666);
    const QString program = ff.folder(QStringLiteral("program"), 0755);
    QMap<QString, QString> env{{QStringLiteral("QV_REL_DOC_DIR"), docDir}};
    QStringList wrapper;
    if (c.asNobody) {
      // The user's own program folder, made read-only after the document is open.
      if (::chown(QFile::encodeName(program).constData(), 65534, 65534) != 0) continue;
      env.insert(QStringLiteral("QV_REL_READ_ONLY"), QStringLiteral("1"));
      wrapper = QStringList{QStringLiteral("setpriv")} + kNobody;
    } else {
      env.insert(QStringLiteral("QV_REL_FILL"), QStringLiteral("1"));
      wrapper = {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 42\nshift\nexec \"$@\"\n"),
                 QStringLiteral("sh"), program};
    }
    const KindInfo working{FileKind::Document, "working files", "", true};
    const ChildResult r = runWriteChild(wrapper, working, program + QLatin1Char('/'), ff.resultFile(), env);
    ASSERT_TRUE(r.ran) << c.name << "\n" << r.output.toStdString();
    EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.output.toStdString();
    EXPECT_TRUE(r.ok) << c.name << ": " << r.reported.toStdString();
    // Every pass told the user; the document file itself was never touched.
    EXPECT_GE(r.reported.count(QLatin1Char('|')) + 1, 4) << c.name << ": " << r.reported.toStdString();
    EXPECT_EQ(readAll(doc.fileName()), programText(3000)) << c.name;
  }
}

}  // namespace
}  // namespace qv::test
