/*
 * Checks that a command line is split into arguments, and a program started with them, without
 * anything in the text being expanded, and that a failed start is reported with an error text.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QDir>

#include "platform/launcher.h"

using namespace qv;

namespace {

TEST(Launcher, SplitsParametersLikeAShellWithoutExpanding) {
  struct Case { const char* text; QStringList args; };
  const Case cases[] = {
      {"", {}},
      {"  -p  COM1 ", {"-p", "COM1"}},
      {"\"a b\" c", {"a b", "c"}},
      {"'$(rm -rf x)' `id`", {"$(rm -rf x)", "`id`"}},
      {"a\\ b", {"a b"}},
      {"\"x\\\"y\"", {"x\"y"}},
      {"--name=\"\"", {"--name="}},
      {"$HOME *.nc", {"$HOME", "*.nc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitArguments(c.text), c.args) << c.text;
}

TEST(Launcher, StartsAProgramWithExactlyTheArgumentsGiven) {
  QTemporaryDir dir;
  const QString out = dir.filePath("argv.txt");
  const QString hostile = "-x $(touch pwned) `id` \"q\" 'a b'.nc";
  QtLauncher l;
  QString error;
  // After -c and the script, sh takes out as $0 and hostile as the sole member of $@, so the file
  // shows the argument as the program received it.
  ASSERT_TRUE(l.startDetached("/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out, hostile}, &error))
      << error.toStdString();
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(out) && t.elapsed() < 5000) QThread::msleep(20);
  // The redirection creates the file before printf fills it, so it can exist while still empty.
  QThread::msleep(50);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), hostile + "\n");
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

TEST(Launcher, MissingProgramIsReported) {
  QtLauncher l;
  QString error;
  EXPECT_FALSE(l.startDetached("/nonexistent/program", {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
