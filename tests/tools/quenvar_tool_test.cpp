// quenvar-tool as scripts use it: where the output goes (permissions, links,
// pipes), a stop signal, the scheme's comment character for the plain-text
// passes, the text command, and the help of every command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "coloring/scheme_file.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

struct ToolRun {
  int exitCode = -1;
  QByteArray out, err;
};

QString toolPath() { return shippedDataDir() + "/quenvar-tool"; }

ToolRun runTool(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(toolPath(), args);
  ToolRun r;
  if (!p.waitForStarted(10000)) return r;
  p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(60000);
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

class QuenvarTool : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << "build quenvar-tool first"; }
  // Files of the folder besides the ones named: what a run left behind.
  QStringList strayFiles(const QStringList& expected) const {
    QStringList files = QDir(w.programDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : expected) files.removeAll(f);
    return files;
  }
  TestWorld w{false};
};

TEST_F(QuenvarTool, OutputKeepsPermissionsAndLinksAndLeavesNothingBehind) {
  const QString in = w.write("IN.NC", "G1X1\r\n");
  const QString out = w.write("OUT.NC", "OLD\r\n");
  ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(out, w.path("LINK.NC")));

  ToolRun r = runTool({"spaces", "add", "--comment", "(", in, out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(w.read(out), "G1 X1\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  r = runTool({"spaces", "remove", "--comment", "(", out, w.path("LINK.NC")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(w.path("LINK.NC")).isSymLink()) << "the link stays a link";
  EXPECT_EQ(w.read(out), "G1X1\r\n") << "its target gets the output";
  EXPECT_EQ(strayFiles({"IN.NC", "OUT.NC", "LINK.NC"}), QStringList());
}

TEST_F(QuenvarTool, APipeAsTargetIsWrittenNotReplaced) {
  const QString fifo = w.path("FIFO");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A reader is there before the tool opens the pipe; the output fits in the
  // pipe's buffer, so the tool ends without anybody reading yet.
  const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ToolRun r = runTool({"junk", "-", fifo}, "N1\tX1\r\n");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  char buf[64] = {};
  const ssize_t n = ::read(reader, buf, sizeof buf);
  ::close(reader);
  EXPECT_EQ(QByteArray(buf, int(std::max<ssize_t>(n, 0))), "N1X1\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a file";
}

// True once the process handles signal sig itself (its SigCgt mask has it).
bool catches(qint64 pid, int sig) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

TEST_F(QuenvarTool, AStopSignalEndsTheRunWithCodeThreeAndTheOutputUntouched) {
  const QString out = w.write("OUT.NC", "KEEP\r\n");
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    QProcess p;
    p.start(toolPath(), {"renumber", "--comment", "(", "-", out});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write("G1 X1\r\n");  // the tool waits for the rest of standard input
    for (int i = 0; i < 1000 && !catches(p.processId(), sig); ++i) QThread::msleep(5);
    ASSERT_TRUE(catches(p.processId(), sig));
    ::kill(pid_t(p.processId()), sig);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 3);
    EXPECT_TRUE(p.readAllStandardError().contains("Operation canceled by user."));
    EXPECT_EQ(w.read(out), "KEEP\r\n");
    EXPECT_EQ(strayFiles({"OUT.NC"}), QStringList());
  }
}

TEST_F(QuenvarTool, PlainPassesTakeTheCommentCharacterFromTheScheme) {
  // A copy of the shipped schemes whose first one comments with ";".
  std::vector<SchemeRecord> records = readSchemeFile(shippedDataDir() + "/Zolmira.dat");
  ASSERT_FALSE(records.empty());
  records[0].Sets[0].Code[CatComment] = QStringLiteral(";");
  ASSERT_TRUE(QDir().mkpath(w.path("semicolon")));
  writeSchemeFile(w.path("semicolon/Zolmira.dat"), records);

  const QByteArray program = "G1X1;A1B\r\n";
  struct Case {
    QStringList args;
    QByteArray out;
  } cases[] = {
      {{"spaces", "add", "--data", w.path("semicolon")}, "G1 X1;A1B\r\n"},
      {{"spaces", "add", "--data", w.path("semicolon"), "--comment", "("}, "G1 X1;A1 B\r\n"},
      {{"spaces", "add"}, "G1 X1;A1 B\r\n"},  // the shipped schemes comment with "("
      {{"renumber", "--method", "2", "--data", w.path("semicolon")}, "G1X1;A1B\r\n"},
      {{"renumber", "--method", "2", "--comment", ""}, "N100G1X1;A1B\r\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args + QStringList{"-", "-"}, program);
    EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
  }
}

TEST_F(QuenvarTool, TextReadsRtfAndCopiesAnythingElse) {
  struct Case {
    QByteArray in, out;
  } cases[] = {
      // The closing \\par ends the last line; an empty paragraph after it
      // gives the line end the program had.
      {"{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1 G1 X1\\par\\cf0 M30 \\'b0\\par}", "G1 X1\r\nM30 \xb0"},
      {"{\\rtf1\\ansi \\cf1 G1 X1\\par M30\\par\r\n\\par}", "G1 X1\r\nM30\r\n"},
      {"G1 X1\nM30", "G1 X1\nM30"},  // not RTF: as the editor shows it
      {"", ""},
  };
  for (const Case& c : cases) {
    const ToolRun r = runTool({"text", "-", "-"}, c.in);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, c.out) << c.in.toStdString();
  }
  const QString out = w.write("OUT.NC", "KEEP\r\n");
  EXPECT_EQ(runTool({"text", w.path("MISSING.RTF"), out}).exitCode, 1);
  EXPECT_EQ(runTool({"text", "-"}).exitCode, 2);
  EXPECT_EQ(w.read(out), "KEEP\r\n");
}

TEST_F(QuenvarTool, EveryCommandsHelpGivesTheExitCodes) {
  const ToolRun top = runTool({"--help"});
  EXPECT_EQ(top.exitCode, 0);
  for (const char* command : {"colorize", "junk", "spaces", "renumber", "replace", "operate", "case", "text"}) {
    EXPECT_TRUE(top.out.contains(QByteArray("  ") + command)) << command;
    const ToolRun r = runTool({command, "--help"});
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_TRUE(r.out.contains("Exit codes: 0 done; 1 the pass failed")) << command;
    EXPECT_TRUE(r.out.contains("3 stopped by SIGINT")) << command;
  }
  EXPECT_EQ(runTool({}).exitCode, 2);
  EXPECT_EQ(runTool({"sideways"}).exitCode, 2);
  EXPECT_TRUE(runTool({"--version"}).out.startsWith("quenvar-tool "));
}

}  // namespace
}  // namespace qv::test
