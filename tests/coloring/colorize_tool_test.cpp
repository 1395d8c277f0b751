// quenvar-tool colorize run as a program: the pass's output as the editor loads it, "-" for
// standard input and output, errors on standard error with a non-zero exit,
// and a failed run leaving OUT untouched.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "coloring/colorize_window.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_file.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

struct ToolRun {
  // Stays -1 when the program could not be started, which no expected exit code equals.
  int exitCode = -1;
  QByteArray out, err;
};

// Runs the program once with "colorize" put before the arguments, feeds it the input and collects
// both output streams after it ends.
ToolRun tool(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(test::shippedDataDir() + "/quenvar-tool", QStringList{"colorize"} + args);
  ToolRun r;
  if (!p.waitForStarted(10000)) return r;
  p.write(input);
  // Closing the channel gives the program the end of its standard input; a run reading from "-"
  // would otherwise wait for more until the time limit.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  r.exitCode = p.exitCode();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

class ColorizeTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a build without the tool reports
    // skipped tests and not failures.
    if (!QFileInfo(test::shippedDataDir() + "/quenvar-tool").isExecutable()) GTEST_SKIP() << "quenvar-tool is not built";
  }
  test::TestWorld w{false};
};

TEST_F(ColorizeTool, WritesWhatThePassWrites) {
  const QByteArray program = "%\r\nN10 G00 X0 Y0 (START)\r\nN20 G01 X1.5 T12 M06\r\n/N30 G03 X2 R1\r\n%\r\n";
  const QString in = w.write("PART.NC", program);
  const auto records = readSchemeFile(test::shippedDataDir() + "/Zolmira.dat");
  ASSERT_GE(records.size(), 2u);
  NoProgress none;
  // Schemes are numbered from 1 on the command line but from 0 in the records, hence scheme - 1
  // below. The first letter of the view selects the pass: 'm' means by modes.
  for (const auto& [view, scheme] : {std::pair("modes", 1), std::pair("codes", 2)}) {
    ASSERT_EQ(colorizeFile(in, w.path("expected.rtf"), records[size_t(scheme - 1)], view[0] == 'm', none).status,
              ColorizeResult::Done);
    keepFinalLineEnd(in, w.path("expected.rtf"), records[size_t(scheme - 1)]);  // as the window loads it
    const ToolRun r = tool({"--view", view, "--scheme", QString::number(scheme), in, w.path("out.rtf")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(w.read(w.path("out.rtf")), w.read(w.path("expected.rtf"))) << view;

    const ToolRun piped = tool({"--view", view, "--scheme", QString::number(scheme), "-", "-"}, program);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.out, w.read(w.path("expected.rtf")));
  }
  // --data names another folder of schemes.
  w.write("other/Zolmira.dat", records[1].toBytes());
  const ToolRun other = tool({"--view", "modes", "--data", w.path("other"), in, w.path("other.rtf")});
  EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
  EXPECT_TRUE(w.read(w.path("other.rtf")).startsWith(records[1].RtfHeader.trimmed().left(40).toLatin1()));
}

// Exit code 1 stands for an input that cannot be colored, 2 for arguments that are wrong. OUT
// holds a known text from the start and is read again after each run, so a run that opened it too
// early would show.
TEST_F(ColorizeTool, FailuresLeaveTheOutputUntouched) {
  const QString out = w.write("out.rtf", "previous result");
  const QString good = w.write("good.nc", "G1 X1\r\n");
  struct Case {
    // The write calls inside the table run while it is built, so the input files exist before the
    // first run.
    QStringList args;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {{"--view", "modes", w.write("lf.nc", "G1 X1\nX2\n"), out}, 1, "junk filter"},
      {{"--view", "modes", w.path("missing.nc"), out}, 1, "cannot read"},
      {{"--view", "sideways", good, out}, 2, "--view is modes or codes"},
      {{good, out}, 2, "--view is modes or codes"},
      {{"--view", "codes", "--scheme", "99", good, out}, 2, "--scheme is 1 to"},
      {{"--view", "codes", "--data", w.path("nowhere"), good, out}, 2, "no such folder"},
      {{"--view", "codes", good}, 2, "needs IN and OUT"},
  };
  for (const auto& c : cases) {
    const ToolRun r = tool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.says;
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    EXPECT_EQ(w.read(out), "previous result") << c.says;
  }
  // Asking for help is no error: the text comes on standard output with exit code 0.
  const ToolRun help = tool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains("--view modes"));
}

}  // namespace
