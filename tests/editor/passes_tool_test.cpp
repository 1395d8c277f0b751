// quenvar-tool junk, spaces and renumber run as a script would run them: the
// bytes of the passes, "-" for standard input and output, wrong usage and
// failures reported with their exit codes, and OUT untouched by a failed run.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "tests/support/test_world.h"

using namespace qv;

namespace {

struct ToolRun {
  // Stays -1 when the tool could not be started, which matches no exit code expected below.
  int exitCode = -1;
  QByteArray out, err;
};

// Runs the tool to its end and collects both output streams separately, so messages can't mix with
// the bytes of a program written to "-".
ToolRun tool(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(test::shippedDataDir() + "/quenvar-tool", args);
  ToolRun r;
  if (!p.waitForStarted(10000)) return r;
  p.write(input);
  // Closing the channel gives the tool its end of input; without it, a run reading "-" would wait
  // for more until the timeout.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  r.exitCode = p.exitCode();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

class PassesTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so an absent tool isn't counted as a
    // failure.
    if (!QFileInfo(test::shippedDataDir() + "/quenvar-tool").isExecutable()) GTEST_SKIP() << "quenvar-tool is not built";
  }
  test::TestWorld w{false};
  const QString fixtures = test::fixturesDir();
};

TEST_F(PassesTool, WritesWhatThePassesWrite) {
  const ToolRun junk = tool({"junk", fixtures + "/junk/dirty.nc", w.path("clean.nc")});
  EXPECT_EQ(junk.exitCode, 0) << junk.err.toStdString();
  EXPECT_EQ(w.read(w.path("clean.nc")), w.read(fixtures + "/junk/clean.nc"));

  const QString dir = fixtures + "/renumber/range_all_lines";
  // Options are given here as separate words and in the next run as --name=value, so both
  // spellings are covered.
  const ToolRun renumber = tool({"renumber", "--start", "500", "--step", "5", "--method", "0", "--lines", "2:4",
                                 dir + "/input.nc", w.path("out.nc")});
  EXPECT_EQ(renumber.exitCode, 0) << renumber.err.toStdString();
  EXPECT_EQ(w.read(w.path("out.nc")), w.read(dir + "/expected.nc"));

  const QString skip = fixtures + "/renumber/existing_step_zero";
  const ToolRun skipped = tool({"renumber", "--start=1", "--step=0", "--method=1", "--skip=:", skip + "/input.nc", "-"});
  EXPECT_EQ(skipped.out, w.read(skip + "/expected.nc"));

  const QByteArray program = "G01X1.5Y-2.0F100 (A1B)\r\nN10 G1 X1;A B\r\n";
  // Text in parentheses is left alone: (A1B) doesn't become (A1 B), though X1.5Y-2.0 is split
  // before the Y.
  EXPECT_EQ(tool({"spaces", "add", "-", "-"}, program).out, "G01 X1.5 Y-2.0 F100 (A1B)\r\nN10 G1 X1;A B\r\n");
  // With ";" as comment character, "A B" after it keeps its space while N10 G1 X1 closes up. The
  // space before "(" goes too, as it lies outside the comment.
  EXPECT_EQ(tool({"spaces", "remove", "--comment", ";", "-", "-"}, program).out,
            "G01X1.5Y-2.0F100(A1B)\r\nN10G1X1;A B\r\n");
}

TEST_F(PassesTool, WrongUsageAndFailuresLeaveTheOutputAlone) {
  // Two lines matter for the overflow case: after 2147483647, the largest signed 32-bit number,
  // there is none left for the second line.
  const QString in = w.write("IN.NC", "G1\r\nG2\r\n");
  const QString out = w.write("OUT.NC", "KEEP\r\n");
  // Exit code 2 stands for wrong usage and 1 for a run that was asked for correctly but failed.
  struct Case {
    QStringList args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"renumber", "--method", "3", in, out}, 2, "--method is 0, 1 or 2"},
      {{"renumber", "--lines", "5:2", in, out}, 2, "--lines is A:B"},
      {{"renumber", "--char", "", in, out}, 2, "--char is one character"},
      {{"renumber", "--start", "x", in, out}, 2, "--start needs a whole number"},
      {{"spaces", "sideways", in, out}, 2, "add or remove"},
      {{"junk", in}, 2, "needs IN and OUT"},
      {{"renumber", "--start", "2147483647", "--method", "0", in, out}, 1, "Unable to renumber file. Overflow"},
      {{"junk", w.path("MISSING.NC"), out}, 1, "cannot read"},
  };
  for (const Case& c : cases) {
    const ToolRun r = tool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    // Checked after each run, so the message names the arguments that damaged the file.
    EXPECT_EQ(w.read(out), QByteArray("KEEP\r\n")) << c.args.join(' ').toStdString();
  }
}

}  // namespace
