// quenvar-tool replace and operate, run as a script would run them: the RTF
// on standard output, the count on standard error, the exit codes.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "tests/support/test_world.h"

namespace qv::test {
namespace {

struct ToolRun {
  // Stays at -1 when the tool does not finish, which matches no expected exit code.
  int exitCode = -1;
  QByteArray out, err;
};

// Waits at most 20 seconds. On a timeout or a failed start the untouched result is returned, so
// the caller's exit code check fails instead of the test hanging.
ToolRun runTool(const QStringList& args) {
  ToolRun r;
  QProcess p;
  p.start(shippedDataDir() + QStringLiteral("/quenvar-tool"), args);
  if (!p.waitForFinished(20000)) return r;
  r.exitCode = p.exitCode();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

TEST(ReplaceOperateTool, CountsRefusalsAndExitCodes) {
  if (!QFileInfo::exists(shippedDataDir() + QStringLiteral("/quenvar-tool"))) GTEST_SKIP() << "quenvar-tool not built";
  TestWorld world(false);
  const QString in = world.write(QStringLiteral("in.nc"), "G01 X1 (X1)\r\nX10 X1\r\n");
  const QString lf = world.write(QStringLiteral("lf.nc"), "X1\nX2\n");
  struct Case {
    QStringList args;
    // In these cases 0 stands for a finished pass, 2 for refused arguments and 1 for an input file
    // refused because of its line ends.
    int exitCode;
    const char* err;  // last line of standard error
    const char* inOut;  // a piece of standard output, or ""
  } cases[] = {
      {{"replace", "--find", "X1", "--with", "X5", "--exclude-comments", in, "-"}, 0, "3 Replacements made.",
       "X5"},
      {{"replace", "--find", "x1", "--highlight", "--whole-word", in, "-"}, 0, "1 Highlights made.", " X1"},
      {{"replace", "--find", "X1", "--with", "X5", "--lines", "2:2", in, "-"}, 0, "2 Replacements made.",
       "G01 X1 (X1)"},
      {{"operate", "--address", "X", "--op", "*", "--value", "2", "--format", "##0.0###", in, "-"}, 0,
       "4 Operations made.", "X20.0"},
      {{"operate", "--address", "X", "--op", "/", "--value", "0", "--format", "0", in, "-"}, 2,
       "Division by zero not allowed", ""},
      {{"operate", "--address", "X1", "--op", "+", "--value", "1", "--format", "0", in, "-"}, 2,
       "Address must be a letter.", ""},
      {{"operate", "--address", "X", "--op", "+", "--value", "1e3", "--format", "0", in, "-"}, 2,
       "Value must be a valid number.", ""},
      {{"replace", "--find", "X", "--with", "Y", lf, "-"}, 1,
       "This file format is not correct for this operation. Please use the junk filter under Options and try again.",
       ""},
      {{"replace", "--find", "", "--with", "Y", in, "-"}, 2, "--find needs a text", ""},
  };
  for (const auto& c : cases) {
    const ToolRun r = runTool(c.args);
    const QString what = c.args.join(QLatin1Char(' '));
    EXPECT_EQ(r.exitCode, c.exitCode) << what.toStdString() << "\n" << r.err.toStdString();
    // Only the end is compared, so other messages may come before the expected line.
    EXPECT_TRUE(r.err.trimmed().endsWith(c.err)) << what.toStdString() << "\n" << r.err.toStdString();
    // An empty piece marks a refusal. Standard output must then stay empty, so that a script never
    // receives part of a document.
    if (*c.inOut) {
      EXPECT_TRUE(r.out.startsWith("{\\rtf1")) << what.toStdString();
      EXPECT_TRUE(r.out.contains(c.inOut)) << what.toStdString();
    } else {
      EXPECT_TRUE(r.out.isEmpty()) << what.toStdString() << ": nothing on standard output after a refusal";
    }
  }
}

}  // namespace
}  // namespace qv::test
