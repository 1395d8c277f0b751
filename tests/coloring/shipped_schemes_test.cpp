// The schemes delivered with the program: built from data/schemes/schemes.txt
// by the build, readable, distinct where a machinist needs it, and in fonts
// the desktop has.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <cmath>
#include <set>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_file.h"
#include "coloring/scheme_source.h"
#include "coloring/scheme_startup.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// Reads the file again on each call and returns the records by value, so a test may change a
// record without affecting another test.
std::vector<SchemeRecord> shipped() { return readSchemeFile(test::shippedDataDir() + "/Zolmira.dat"); }

// Uses EXPECT because ASSERT returns without a value, which does not compile in a function
// returning QByteArray. A failed open is recorded and the function goes on to return whatever
// readAll() gives.
QByteArray source() {
  QFile f(QStringLiteral(QUENVAR_TEST_SOURCE_DIR) + "/data/schemes/schemes.txt");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Turns one 8-bit sRGB channel into linear light from 0 to 1. Colors are 0x00BBGGRR, so shift 0
// picks red, 8 green and 16 blue. Near black the curve is a straight line: 0x0A is 10/255 = 0.039,
// below the limit, and becomes 0.039 / 12.92 = 0.003.
double channel(uint32_t c, int shift) {
  const double v = double((c >> shift) & 0xFF) / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// The three weights add up to 1, so black gives 0 and white gives 1.
double luminance(uint32_t c) { return 0.2126 * channel(c, 0) + 0.7152 * channel(c, 8) + 0.0722 * channel(c, 16); }
// The order of the arguments does not matter. The result runs from 1 for equal luminance to 21 for
// black on white: (1 + 0.05) / (0 + 0.05).
double contrast(uint32_t a, uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// CIE76 distance in Lab space.
double distance(uint32_t a, uint32_t b) {
  // Goes from linear RGB to XYZ, each axis divided by its value for white, and then to L, a and b.
  // White has f = 1 on each axis, giving L = 116 - 16 = 100 with a and b near 0; black gives L =
  // 0. Black and white are therefore about 100 apart, the scale on which the limits 10 and 20
  // below are to be read.
  auto lab = [](uint32_t c, double out[3]) {
    const double r = channel(c, 0), g = channel(c, 8), bl = channel(c, 16);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    out[0] = 116 * f(y) - 16;
    out[1] = 500 * (f(x) - f(y));
    out[2] = 200 * (f(y) - f(z));
  };
  double p[3], q[3];
  lab(a, p);
  lab(b, q);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

TEST(ShippedSchemes, BuiltFromTheReadableSource) {
  const auto records = shipped();
  const auto compiled = parseSchemeSource(source());
  // Must stop the test on a mismatch, since the loop indexes both lists by the length of the
  // first.
  ASSERT_EQ(records.size(), compiled.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].toBytes(), compiled[i].toBytes()) << i;
}

TEST(ShippedSchemes, LightDarkHighContrastAndPrint) {
  const auto records = shipped();
  // Also guards names.first() below, which needs a list that is not empty.
  ASSERT_GE(records.size(), 4u);
  QStringList names;
  for (const auto& r : records) names << r.Name.trimmed();
  EXPECT_EQ(names.first(), "Light") << "a new installation starts in the light scheme";
  for (const char* n : {"Light", "Dark", "High Contrast", "Print"}) EXPECT_TRUE(names.contains(n)) << n;
}

TEST(ShippedSchemes, HeadersComeFromTheBuilderAndFit) {
  for (const auto& r : shipped()) {
    SCOPED_TRACE(r.Name.toStdString());
    EXPECT_TRUE(recordLooksValid(r));
    // The builder writes into the record it is given, so it works on a copy and r stays as stored
    // for the comparison. An empty return string means success.
    SchemeRecord again = r;
    ASSERT_EQ(buildRtfHeader(again), "");
    EXPECT_EQ(again.toBytes(), r.toBytes()) << "stored header and format codes are what the builder makes";
    EXPECT_LE(RtfPrologue(r).size(), 512);
    EXPECT_EQ(commentCharacter(r), "(");
    EXPECT_EQ(blockSkipText(r), "/");
    EXPECT_EQ(CommentPair(r), "()");
  }
}

TEST(ShippedSchemes, MonospaceFontsTheDesktopHas) {
  const QStringList families = QFontDatabase::families();
  // A set, so a font shared by several categories or schemes is checked once.
  std::set<QString> used;
  for (const auto& r : shipped())
    for (const auto& set : r.Sets)
      for (const auto& name : set.FontName) used.insert(name.trimmed());
  for (const QString& f : used) {
    EXPECT_TRUE(families.contains(f)) << f.toStdString() << " is not installed";
    EXPECT_TRUE(QFontDatabase::isFixedPitch(f)) << f.toStdString();
  }
}

TEST(ShippedSchemes, ModesCommentsAndBlockSkipStandApart) {
  const int keys[] = {CatG00, CatG01, CatG02, CatG03, CatG41, CatG42, CatG91, CatComment, CatBlockSkip, CatOtherText};
  for (const auto& r : shipped()) {
    SCOPED_TRACE(r.Name.toStdString());
    // Sets[0] holds the fixed categories that the keys index; custom codes are in Sets[1] and are
    // not compared here.
    const SchemeSet& s = r.Sets[0];
    // channel() reads only the low 24 bits and would ignore the top one, so contrast() means
    // something only for a background with that bit clear.
    ASSERT_FALSE(r.BackColor & 0x80000000u) << "a fixed background, so the text colors are known to read on it";
    for (int k : keys) EXPECT_GE(contrast(s.Color[size_t(k)], r.BackColor), 4.5) << "category " << k;
    for (int a : keys)
      for (int b : keys) {
        // Skips a category against itself and the mirrored half of the pairs, which leaves 45
        // pairs for ten different keys.
        if (a >= b) continue;
        const auto i = size_t(a), j = size_t(b);
        const bool sameStyle = s.Bold[i] == s.Bold[j] && s.Italic[i] == s.Italic[j] &&
                               s.Underline[i] == s.Underline[j] && s.Strikethru[i] == s.Strikethru[j];
        const double d = distance(s.Color[i], s.Color[j]);
        // Two colors 15 apart pass only when the categories also differ in bold, italic, underline
        // or strikethrough; below 10 a style difference no longer helps.
        EXPECT_TRUE(d >= 20 || (!sameStyle && d >= 10)) << "categories " << a << " and " << b << ": distance " << d;
      }
    // Compensation, incremental, comments and block skip also differ in style
    // from the plain motion modes.
    for (int k : {CatG41, CatG42, CatG91, CatComment, CatBlockSkip}) {
      const auto i = size_t(k);
      EXPECT_TRUE(s.Bold[i] || s.Italic[i] || s.Underline[i] || s.Strikethru[i]) << "category " << k;
    }
  }
}

TEST(SchemeSource, FaultsNameTheirLine) {
  const QByteArray good =
      "scheme A\n background #FFFFFF\n font \"DejaVu Sans Mono\" fmodern 10\n"
      " other #000000\n x #000001\n y #000002\n z #000003\n g00 #000004\n g01 #000005\n g02 #000006\n"
      " g03 #000007\n g41 #000008\n g42 #000009\n g91 #00000A\n comment #00000B italic\n block-skip #00000C\n";
  ASSERT_EQ(parseSchemeSource(good).size(), 1u);
  const SchemeRecord r = parseSchemeSource(good + " custom T# #00FF00 bold size 12\n").at(0);
  EXPECT_EQ(r.Sets[0].Color[CatG01], 0x00050000u) << "#RRGGBB is stored as 0x00BBGGRR";
  EXPECT_EQ(r.Sets[1].Code[0], "T#");
  EXPECT_TRUE(r.Sets[1].Bold[0]);
  EXPECT_EQ(r.Sets[1].FontSize[0], 12);
  // Only the first custom slot was given; the next keeps the scheme's font size of 10 and counts
  // as not used.
  EXPECT_EQ(r.Sets[1].FontSize[1], 10);
  EXPECT_FALSE(customCodeUsed(r, 1));

  struct Case {
    QByteArray text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {QByteArray(good).replace(" g02 #000006\n", ""), 1, "g02"},
      {QByteArray(good).replace("#000007", "#00007"), 11, "not a color"},
      {QByteArray(good).replace(" x #000001", " x #000001 shiny"), 5, "shiny"},
      {QByteArray(good).replace("scheme A", "scheme NameOfSeventeenCh"), 1, "longer than 16"},
      {good + " colour #FFFFFF\n", 17, "unknown line"},
      {good + " x #000000\n", 17, "twice"},
      {QByteArray("x #000000\n"), 1, "before the first scheme"},
      {good + good, 17, "given twice"},
      {QByteArray("# nothing\n"), 0, "no scheme"},
  };
  for (const auto& c : cases) {
    try {
      parseSchemeSource(c.text);
      // Reached only when nothing was thrown. An exception of another type passes the catch and
      // fails the test too.
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const SchemeSourceError& e) {
      EXPECT_EQ(e.line, c.line) << c.says << ": " << e.message.toStdString();
      EXPECT_TRUE(e.message.contains(c.says)) << e.message.toStdString();
    }
  }

  // A scheme whose prologue would not fit is refused, not cut.
  QByteArray many = good;
  // Fourteen codes, each with a new color and a new font name, make the prologue long. The colors
  // run from 102030 to EDFE0D, so they have six digits throughout and right(6) cuts nothing off.
  for (int i = 0; i < 14; ++i) many += QByteArray(" custom C") + QByteArray::number(i) + " #" + QByteArray::number(0x102030 + i * 0x111111, 16).right(6) + " font \"Font number " + QByteArray::number(i) + "\" fmodern\n";
  try {
    parseSchemeSource(many);
    ADD_FAILURE() << "an oversized header was accepted";
  } catch (const SchemeSourceError& e) {
    EXPECT_TRUE(e.message.contains("512")) << e.message.toStdString();
  }
}

TEST(SchemeStartup, CurrentRecordIsBroughtIntoRangeAndStored) {
  test::TestWorld w(true);
  // Stored value, then the value expected in use: 3 is in range and stays, the others fall back to
  // 1. This relies on at least three and fewer than nine schemes being shipped.
  const std::pair<int16_t, int16_t> cases[] = {{3, 3}, {9, 1}, {0, 1}, {-2, 1}};
  for (const auto& [stored, used] : cases) {
    w.state().CurrentRecord = stored;
    prepareSchemeList();
    EXPECT_EQ(w.state().CurrentRecord, used) << stored;
    EXPECT_EQ(ReadSetting("Startup", "record"), QString::number(used));
    // CurrentRecord counts from 1 and the vector from 0, so record 3 is at index 2.
    EXPECT_EQ(w.state().SchemeBuffer.Name, shipped().at(size_t(used - 1)).Name);
    EXPECT_EQ(w.state().RecordCount, int16_t(shipped().size()));
  }
  // The correction is made without asking or telling the user.
  EXPECT_TRUE(w.dialogs().prompts().empty());
}

}  // namespace
