// Document paths full of what a shell would act on reach a Send-To program as
// exactly one argument, unchanged: a real program is started (a small script
// that writes the arguments it was given), and nothing in the path is run.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "app/documents.h"
#include "app/file_helpers.h"
#include "editor/frm_editor.h"
#include "platform/launcher.h"
#include "sendto/send_document.h"
#include "sendto/sendto_file.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// The arguments the echo program received, or none when it did not run.
QStringList waitForArguments(const QString& file) {
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(file) && t.elapsed() < 10000) QTest::qWait(20);
  QByteArray all = TestWorld::read(file);
  if (all.isEmpty()) return {};
  all.chop(1);  // each argument ends in NUL
  QStringList args;
  for (const QByteArray& a : all.split('\0')) args << QString::fromLocal8Bit(a);
  return args;
}

TEST(HostilePaths, ReachASendToProgramAsOneArgument) {
  TestWorld w;
  CreateDocumentSlots();
  QtLauncher real;
  setLauncher(&real);

  // The echo program, in a folder whose name has a space as well.
  const QString tools = w.path(QStringLiteral("my tools"));
  QDir().mkpath(tools);
  const QString echo = w.write(tools + QStringLiteral("/echo args"),
                               "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$QV_ARGV_OUT.part\"\n"
                               "mv \"$QV_ARGV_OUT.part\" \"$QV_ARGV_OUT\"\n");
  QFile::setPermissions(echo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  SendToEntries list;
  list.EntryCount = 1;
  list.Titles = QStringList{QStringLiteral("Echo"), QString()};
  list.Programs = QStringList{echo, QString()};
  list.Parameters = QStringList{QStringLiteral("--title 'a b' -v"), QString()};
  writeSendToFile(w.path(QStringLiteral("SendTo.dat")), list, {0});

  const QString marker = w.path(QStringLiteral("RAN"));
  const QString names[] = {
      QStringLiteral("it's \"quoted\".nc"),
      QStringLiteral("$(touch %1).nc").arg(marker),
      QStringLiteral("`touch %1`.nc").arg(marker),
      QStringLiteral("-rf --help.nc"),
      QStringLiteral("a; touch %1 & b | c > d.nc").arg(marker),
      QStringLiteral("two  spaces\ttab\nline.nc"),
      QStringLiteral("*.nc"),
  };
  int i = 0;
  for (const QString& name : names) {
    const QString dir = w.path(QStringLiteral("jobs %1 $HOME '\"").arg(++i));
    QDir().mkpath(dir);
    const QString doc = w.write(dir + QLatin1Char('/') + name, "N10 G00 X0\r\nN20 M30\r\n");
    frmEditor* e = OpenDocument(doc);
    ASSERT_NE(e, nullptr) << name.toStdString();
    const QString out = w.path(QStringLiteral("argv%1").arg(i));
    qputenv("QV_ARGV_OUT", QFile::encodeName(out));
    SendToProgram(*e, 0);
    const QStringList args = waitForArguments(out);
    EXPECT_EQ(args, (QStringList{QStringLiteral("--title"), QStringLiteral("a b"), QStringLiteral("-v"), doc}))
        << name.toStdString() << ": " << w.dialogs().texts().join('|').toStdString();
    e->close();
  }
  EXPECT_FALSE(QFileInfo::exists(marker)) << "a path was run as a command";
  qunsetenv("QV_ARGV_OUT");
  setLauncher(&w.launcher());
}

}  // namespace
}  // namespace qv::test
