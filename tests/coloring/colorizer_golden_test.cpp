// Golden folders of the colorizer: tests/fixtures/colorize/<case>/input.nc
// colored with the scheme of tests/fixtures/schemes/golden.txt must give
// expected-modes.rtf and expected-codes.rtf byte for byte. On a difference the
// actual output is left beside them as actual-<view>.rtf.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "coloring/colorizer.h"
#include "coloring/scheme_source.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line where two documents part, for the failure message.
std::string firstDifference(const QByteArray& a, const QByteArray& b) {
  const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
  for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const QByteArray x = i < la.size() ? la[i] : "<none>", y = i < lb.size() ? lb[i] : "<none>";
    if (x != y) return "line " + std::to_string(i + 1) + "\n  expected: " + y.toStdString() + "\n  actual:   " + x.toStdString();
  }
  return "same lines";
}

TEST(ColorizerGolden, Folders) {
  const QString root = test::fixturesDir() + "/colorize";
  const SchemeRecord scheme = parseSchemeSource(readAll(test::fixturesDir() + "/schemes/golden.txt")).at(0);
  const QStringList cases = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_FALSE(cases.isEmpty());
  NoProgress none;
  for (const QString& c : cases) {
    for (const char* view : {"modes", "codes"}) {
      const QString dir = root + "/" + c + "/";
      const QString actual = dir + "actual-" + view + ".rtf";
      const auto r = colorizeFile(dir + "input.nc", actual, scheme, view[0] == 'm', none);
      ASSERT_EQ(r.status, ColorizeResult::Done) << c.toStdString();
      const QByteArray got = readAll(actual), want = readAll(dir + "expected-" + view + ".rtf");
      if (got == want) QFile::remove(actual);
      EXPECT_TRUE(got == want) << c.toStdString() << " by " << view << ": " << firstDifference(got, want);
    }
  }
}

}  // namespace
