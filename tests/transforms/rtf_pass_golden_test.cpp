// Golden folders of the RTF passes: tests/fixtures/{replace,operate}/<case>/
// hold input.nc, options.ini (key=value lines) and expected.rtf, written with
// a fixed scheme: Courier New 10 points in black everywhere, "/Block Skip" red
// and bold, so that every mark is visible in the expectation. With
// QUENVAR_UPDATE_GOLDEN=1 in the environment the outputs are written as the new
// expected.rtf files (review the diff before committing them).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "coloring/rtf_writer.h"
#include "tests/support/test_world.h"
#include "transforms/operate.h"
#include "transforms/replace_engine.h"

namespace qv {
namespace {

using test::TestWorld;

// The first "=" separates key and value, so a value may contain more of them; lines without a key
// are skipped. Lines are split at LF only and a CR would stay in the value, so options.ini needs
// plain LF line ends.
std::map<QString, QString> readOptions(const QString& path) {
  std::map<QString, QString> out;
  const QString text = QString::fromLatin1(TestWorld::read(path));
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) out[line.left(eq)] = line.mid(eq + 1);
  }
  return out;
}

// The loop makes all categories alike, and the block skip settings must follow it because it would
// set their colour back to 0. Only the first set receives them and the comment characters.
RtfPassPieces goldenPieces(const QString& comment) {
  SchemeRecord r = defaultSchemeRecord();
  for (auto& set : r.Sets) {
    for (int i = 0; i < kSchemeCategories; ++i) {
      set.FontName[size_t(i)] = QStringLiteral("Courier New");
      set.Color[size_t(i)] = 0;
    }
  }
  r.Sets[0].Color[CatBlockSkip] = 255;
  r.Sets[0].Bold[CatBlockSkip] = true;
  r.Sets[0].Code[CatComment] = comment;
  // An empty string is the expected answer. The check is non-fatal because the function returns a
  // value.
  EXPECT_EQ(buildRtfHeader(r), QString());
  return rtfPassPieces(r);
}

std::string latin1(const QString& s) { return s.toLatin1().toStdString(); }

// Without a "lines" key the request keeps its own default range. The value needs both parts, as in
// "2:3", because the second is read without a test.
void lineRange(const std::map<QString, QString>& o, int32_t& first, int32_t& last) {
  if (!o.count(QStringLiteral("lines"))) return;
  const QStringList ab = o.at(QStringLiteral("lines")).split(QLatin1Char(':'));
  first = ab.at(0).toInt();
  last = ab.at(1).toInt();
}

// Looks up with find because the map is const and a missing key has to give the fallback.
QString value(const std::map<QString, QString>& o, const char* key, const char* fallback = "") {
  const auto it = o.find(QLatin1String(key));
  return it == o.end() ? QLatin1String(fallback) : it->second;
}

// Each kind other than "replace" runs as an operate case. Missing keys fall back to the defaults
// given here, so a folder lists only what it needs.
PassOutcome runCase(const QString& kind, const std::map<QString, QString>& o, const QString& in, const QString& out) {
  const RtfPassPieces pieces = goldenPieces(value(o, "comment", "("));
  NoProgress none;
  if (kind == QLatin1String("replace")) {
    ReplaceRequest rq;
    rq.find = latin1(value(o, "find"));
    rq.replacement = latin1(value(o, "with"));
    rq.highlightOnly = value(o, "highlight") == QLatin1String("1");
    // The flags are given as one number, the sum of the flag values.
    rq.flags = value(o, "flags", "0").toInt();
    lineRange(o, rq.firstLine, rq.lastLine);
    return ReplaceAndFormatFile(in, out, rq, pieces, none);
  }
  OperateRequest rq;
  rq.addresses = latin1(value(o, "address"));
  // Taking the first character throws on an empty text, so an operate folder must have an "op"
  // key.
  rq.spec.op = latin1(value(o, "op")).at(0);
  rq.spec.value = value(o, "value").toDouble();
  rq.spec.picture = NumberPicture(latin1(value(o, "format")));
  rq.excludeComments = value(o, "exclude") == QLatin1String("1");
  lineRange(o, rq.firstLine, rq.lastLine);
  return OperateFile(in, out, rq, pieces, none);
}

TEST(RtfPassGolden, EveryCaseFolder) {
  TestWorld world(false);
  int cases = 0;
  for (const QString kind : {QStringLiteral("replace"), QStringLiteral("operate")}) {
    const QDir dir(test::fixturesDir() + QLatin1Char('/') + kind);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      const QString folder = dir.filePath(name);
      // The kind is part of the name so that equally named replace and operate cases do not
      // overwrite each other's output.
      const QString out = world.path(kind + QLatin1Char('_') + name + QStringLiteral(".actual.rtf"));
      const PassOutcome r =
          runCase(kind, readOptions(folder + QStringLiteral("/options.ini")), folder + QStringLiteral("/input.nc"), out);
      ++cases;
      EXPECT_EQ(r.status, PassOutcome::Done) << kind.toStdString() << "/" << name.toStdString();
      const std::string actual = TestWorld::read(out).toStdString();
      const QString expectedPath = folder + QStringLiteral("/expected.rtf");
      // In update mode the status has already been checked, but the comparison is skipped because
      // the expectation has just been replaced by the output.
      if (qEnvironmentVariableIntValue("QUENVAR_UPDATE_GOLDEN") == 1) {
        QFile f(expectedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.data(), qint64(actual.size()));
        continue;
      }
      EXPECT_EQ(actual, TestWorld::read(expectedPath).toStdString()) << kind.toStdString() << "/" << name.toStdString();
    }
  }
  // A missing folder yields an empty list and no error, so this count is what keeps a wrong
  // fixture path from passing.
  EXPECT_GT(cases, 0) << "no golden folders found";
}

}  // namespace
}  // namespace qv
