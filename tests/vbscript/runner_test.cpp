// quenvar-script: the runner's behaviour in-process, and the tool itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

#include "platform/vbscript/script_runner.h"

namespace qv::vbs {
namespace {

// The status is 0 after a complete run, 1 when the script failed to compile or run, and 2 when the
// file couldn't be read.
struct RunResult {
  int status;
  std::string out, err;
};

// Each test gets its own fixture and so its own temporary directory, which is deleted with the
// fixture.
class Runner : public ::testing::Test {
 protected:
  QString script(const QByteArray& code) {
    // The counter gives every script of a test its own file, so a later one doesn't overwrite an
    // earlier one.
    QString path = dir_.filePath(QStringLiteral("s%1.vbs").arg(++count_));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(code);
    return path;
  }
  RunResult run(const QString& path, const std::string& input = {}, int timeout = 10000) {
    // String streams take the place of the console, which lets the runner be tested without
    // starting a process.
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = runScriptFile(path, timeout, in, out, err);
    return {status, out.str(), err.str()};
  }
  QTemporaryDir dir_;
  int count_ = 0;
};

TEST_F(Runner, MsgBoxPrintsAndInputBoxReadsALine) {
  RunResult r = run(script("x = InputBox(\"Name?\")\r\nMsgBox \"Hello \" & x\r\n"
                     "y = InputBox(\"More?\")\r\nMsgBox IsEmpty(y) & \" \" & MsgBox(\"ok\", vbYesNo)\r\n"),
              "Ada\r\n");
  EXPECT_EQ(r.status, 0);
  // The input holds one line, so the second InputBox is cancelled and y is Empty. The inner MsgBox
  // prints "ok" while the argument is being worked out, before the outer one prints its line.
  EXPECT_EQ(r.out, "Name?\nHello Ada\nMore?\nok\nTrue 1\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Runner, ARuntimeErrorPrintsItsPlaceAndExitsWithOne) {
  QString path = script("MsgBox \"before\"\n  x = 1 / 0\nMsgBox \"after\"\n");
  RunResult r = run(path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "before\n");
  // The source line is printed behind four spaces and keeps its own indentation of two, which
  // makes six.
  EXPECT_EQ(r.err, path.toStdString() + "(2, 2) Microsoft VBScript runtime error 11: Division by zero\n      x = 1 / 0\n");
}

TEST_F(Runner, ACompileErrorPrintsTheTextAndRunsNothing) {
  QString path = script("MsgBox \"before\"\nIf x Then\nx = 1 2\n");
  RunResult r = run(path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            path.toStdString() + "(3, 6) Microsoft VBScript compilation error 1025: Expected end of statement\n    x = 1 2\n");
}

TEST_F(Runner, AFileThatCannotBeReadIsStatusTwo) {
  RunResult r = run(dir_.filePath("missing.vbs"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.vbs"), std::string::npos);
}

TEST_F(Runner, TheToolAppliesItsTimeOut) {
  QString tool = QStringLiteral(QUENVAR_TEST_PROGRAM_DIR "/quenvar-script");
  ASSERT_TRUE(QFile::exists(tool)) << "build the quenvar-script target first";
  QProcess p;
  // The loop never ends by itself, so the process can only finish in time if the option reaches
  // the control.
  p.start(tool, {QStringLiteral("--timeout"), QStringLiteral("200"), script("MsgBox \"spin\"\nDo : Loop\n")});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(p.readAllStandardOutput(), "spin\n");
  EXPECT_TRUE(p.readAllStandardError().contains("(2, 0) Microsoft VBScript runtime error 65500: Script timed out"));

  p.start(tool, {script("MsgBox InputBox(\"?\") * 2\n")});
  p.write("21\n");
  // Closing the channel marks the end of the input. The line read is the string "21", which the
  // multiplication turns into a number.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.readAllStandardOutput(), "?\n42\n");

  // The option without its value is a usage error and shares status 2 with an unreadable file.
  p.start(tool, {QStringLiteral("--timeout")});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 2);
}

}  // namespace
}  // namespace qv::vbs
