// The tool-path reader: where moves and arcs end, their centres and turning
// direction, modes, units, planes and everything the reader must read past.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <numbers>

#include "viewer/toolpath.h"

using namespace qv;

namespace {

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult near(const Vec3& a, const Vec3& b, double eps = 1e-9) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

ToolPath parse(const char* text, ToolPathOptions o = {}) { return ParseToolPath(QByteArray(text), o); }

struct ArcCase {
  const char* name;
  const char* program;  // the arc is the last move
  Vec3 end, center;
  double sweep;
  Vec3 middle;  // the point halfway along, which shows the way round
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcEnds : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcEnds, EndCentreAndWayRound) {
  const ArcCase& c = GetParam();
  const ToolPath p = parse(c.program);
  ASSERT_FALSE(p.moves.empty());
  const Move& m = p.moves.back();
  ASSERT_GE(m.arc, 0) << "the last move is an arc";
  const ArcGeometry& g = p.arcs[size_t(m.arc)];
  EXPECT_TRUE(near(m.end, c.end));
  EXPECT_TRUE(near(g.center, c.center, 1e-9));
  EXPECT_NEAR(g.sweep, c.sweep, 1e-9);
  EXPECT_TRUE(near(PointOnArc(m, g, 0.5), c.middle, 1e-9));
  EXPECT_EQ(p.issueCount, 0);
}

const double h = 10 / std::numbers::sqrt2;  // 10 cos 45

INSTANTIATE_TEST_SUITE_P(
    Table, ArcEnds,
    ::testing::Values(
        ArcCase{"G02_IJ_quarter", "G0 X10 Y0\r\nG2 X0 Y-10 I-10 J0\r\n", {0, -10, 0}, {0, 0, 0}, -kPi / 2, {h, -h, 0}},
        ArcCase{"G03_IJ_half", "G0 X10\r\nG03 X-10 Y0 I-10\r\n", {-10, 0, 0}, {0, 0, 0}, kPi, {0, 10, 0}},
        ArcCase{"G02_R_short_way", "G2 X10 Y10 R10\r\n", {10, 10, 0}, {10, 0, 0}, -kPi / 2, {10 - h, h, 0}},
        ArcCase{"G02_R_negative_long_way", "G2 X10 Y10 R-10\r\n", {10, 10, 0}, {0, 10, 0}, -3 * kPi / 2,
                {-h, 10 + h, 0}},
        ArcCase{"G03_R_short_way", "G3 X10 Y10 R10\r\n", {10, 10, 0}, {0, 10, 0}, kPi / 2, {h, 10 - h, 0}},
        ArcCase{"G03_R_negative_long_way", "G3 X10 Y10 R-10\r\n", {10, 10, 0}, {10, 0, 0}, 3 * kPi / 2,
                {10 + h, -h, 0}},
        ArcCase{"full_circle_without_end", "G0 X10 Y0\r\nG2 I-10\r\n", {10, 0, 0}, {0, 0, 0}, -2 * kPi, {-10, 0, 0}},
        ArcCase{"full_circle_with_end", "G0 X10 Y0\r\nG3 X10 Y0 I-10 J0\r\n", {10, 0, 0}, {0, 0, 0}, 2 * kPi,
                {-10, 0, 0}},
        ArcCase{"helix", "G0 X10\r\nG3 X-10 Y0 Z-5 I-10\r\n", {-10, 0, -5}, {0, 0, 0}, kPi, {0, 10, -2.5}},
        ArcCase{"incremental", "G0 X10\r\nG91 G2 X-10 Y-10 I-10\r\n", {0, -10, 0}, {0, 0, 0}, -kPi / 2, {h, -h, 0}},
        ArcCase{"absolute_centre_G90_1", "G0 X10\r\nG90.1 G3 X0 Y10 I0 J0\r\n", {0, 10, 0}, {0, 0, 0}, kPi / 2,
                {h, h, 0}},
        // ZX: counter-clockwise seen from +Y turns from Z towards X.
        ArcCase{"G18_G03", "G18 G3 X10 Z10 I10 K0\r\n", {10, 0, 10}, {10, 0, 0}, kPi / 2, {10 - h, 0, h}},
        ArcCase{"G18_G02", "G18 G2 X10 Z10 I10 K0\r\n", {10, 0, 10}, {10, 0, 0}, -3 * kPi / 2, {10 + h, 0, -h}},
        // YZ: counter-clockwise seen from +X turns from Y towards Z.
        ArcCase{"G19_G03", "G19 G3 Y10 Z10 J0 K10\r\n", {0, 10, 10}, {0, 0, 10}, kPi / 2, {0, h, 10 - h}},
        ArcCase{"G19_R", "G19 G2 Y10 Z10 R10\r\n", {0, 10, 10}, {0, 10, 0}, -kPi / 2, {0, 10 - h, h}},
        ArcCase{"inch_program_in_mm", "G20 G0 X1\r\nG2 X0 Y-1 I-1\r\n", {0, -25.4, 0}, {0, 0, 0}, -kPi / 2,
                {25.4 / std::numbers::sqrt2, -25.4 / std::numbers::sqrt2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolPath, ArcsTheControlWouldRefuseAreDrawnAndCounted) {
  // The end is not on the circle of the centre: the radius changes along the
  // arc, which still ends at the programmed point.
  ToolPath p = parse("G0 X10\r\nG3 X-12 Y0 I-10\r\n");
  ASSERT_EQ(p.moves.size(), 2u);
  EXPECT_TRUE(near(p.moves[1].end, {-12, 0, 0}));
  EXPECT_TRUE(near(PointOnArc(p.moves[1], p.arcs[0], 1.0), {-12, 0, 0}));
  EXPECT_NEAR(p.arcs[0].endRadius, 12, 1e-12);
  EXPECT_EQ(p.issueCount, 1);
  ASSERT_EQ(p.issues.size(), 1u);
  EXPECT_EQ(p.issues[0].line, 1);

  // A radius shorter than half the chord: a half circle through both ends.
  p = parse("G2 X20 R5\r\n");
  ASSERT_EQ(p.arcs.size(), 1u);
  EXPECT_TRUE(near(p.arcs[0].center, {10, 0, 0}));
  EXPECT_NEAR(std::fabs(p.arcs[0].sweep), kPi, 1e-12);
  EXPECT_EQ(p.issueCount, 1);

  // By R an arc cannot close; and a centre on the start point has no radius.
  p = parse("G0 X5\r\nG2 X5 R5\r\nG3 X9 I0 J0\r\n");
  ASSERT_EQ(p.moves.size(), 3u);
  EXPECT_EQ(p.moves[1].arc, -1);
  EXPECT_EQ(p.moves[2].arc, -1);
  EXPECT_TRUE(near(p.moves[2].end, {9, 0, 0}));
  EXPECT_EQ(p.issueCount, 2);
}

TEST(ToolPath, ExtentsTakeInTheBulgeOfArcs) {
  const ToolPath p = parse("G0 X10\r\nG3 X-10 I-10\r\n");
  EXPECT_TRUE(near(p.extents.min, {-10, 0, 0}));
  EXPECT_TRUE(near(p.extents.max, {10, 10, 0}));
}

TEST(ToolPath, ModalMotionShortFormsAndIncrementalMoves) {
  const ToolPath p = parse(
      "G1X10Y10F100\r\n"  // no spaces
      "X20\r\n"           // G1 still in force
      "g0 z5\r\n"         // lower case
      "G91 X-5 Y 2.5\r\n" // a space between address and value
      "X-.5\r\n"
      "G90 X0\r\n"
      "G1 F200\r\n");     // no axis word: no move
  ASSERT_EQ(p.moves.size(), 6u);
  const Motion motions[] = {Motion::Linear, Motion::Linear, Motion::Rapid, Motion::Rapid, Motion::Rapid, Motion::Rapid};
  const Vec3 ends[] = {{10, 10, 0}, {20, 10, 0}, {20, 10, 5}, {15, 12.5, 5}, {14.5, 12.5, 5}, {0, 12.5, 5}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(p.moves[i].motion, motions[i]) << i;
    EXPECT_TRUE(near(p.moves[i].end, ends[i])) << i;
    EXPECT_EQ(p.moves[i].line, int(i)) << i;
    if (i > 0) EXPECT_EQ(p.moves[i].start, p.moves[i - 1].end) << "moves join up";
  }
  EXPECT_EQ(p.lineCount, 7);
}

TEST(ToolPath, UnitsConvertToTheViewersUnits) {
  ToolPathOptions inch;
  inch.metric = false;
  // A metric block in an inch view, then back to inches.
  const ToolPath p = parse("G21 G0 X25.4\r\nG20 X2\r\n", inch);
  ASSERT_EQ(p.moves.size(), 2u);
  EXPECT_TRUE(near(p.moves[0].end, {1, 0, 0}));
  EXPECT_TRUE(near(p.moves[1].end, {2, 0, 0}));
  EXPECT_FALSE(p.metric);
}

TEST(ToolPath, PlaneBeforeAnyG17G18G19ComesFromTheOptions) {
  ToolPathOptions zx;
  zx.plane = Plane::ZX;
  const ToolPath p = parse("G3 X10 Z10 I10 K0\r\nG17 G3 X0 Y10 I-10\r\n", zx);
  ASSERT_EQ(p.moves.size(), 2u);
  EXPECT_EQ(p.moves[0].plane, Plane::ZX);
  EXPECT_TRUE(near(p.arcs[0].center, {10, 0, 0}));
  EXPECT_EQ(p.moves[1].plane, Plane::XY);
}

TEST(ToolPath, CommentsBlockSkipAndLineNumbersAreReadPast) {
  const char* text =
      "%\r\n"
      "O1001 (PART X99 Y99)\r\n"
      "N10 G1 X5 ; X77 after a semicolon\r\n"
      "/N20 G0 X3\r\n"
      "  /G0 X4\r\n"
      "N30 (OPEN COMMENT G0 X66\r\n"
      "N40 G1 (MID) X7\r\n";
  ToolPath p = parse(text);
  ASSERT_EQ(p.moves.size(), 4u);
  EXPECT_EQ(p.moves[0].line, 2);
  EXPECT_TRUE(near(p.moves[0].end, {5, 0, 0}));
  EXPECT_EQ(p.moves[1].line, 3);
  EXPECT_TRUE(near(p.moves[1].end, {3, 0, 0}));
  EXPECT_EQ(p.moves[2].line, 4);
  EXPECT_TRUE(near(p.moves[3].end, {7, 0, 0})) << "a comment between words";

  ToolPathOptions skip;
  skip.skipBlockDelete = true;
  p = parse(text, skip);
  ASSERT_EQ(p.moves.size(), 2u);
  EXPECT_EQ(p.moves[1].line, 6);
}

TEST(ToolPath, UnknownWordsMacrosAndBinaryDoNotFail) {
  QByteArray text(
      "#100=5.\r\n"
      "G1 X#100\r\n"          // a variable: the X is not read
      "M3 S1000 T1 D1 H1\r\n"
      "IF[#1GT2]GOTO10\r\n"
      "G65 P9000 A1. B2.\r\n"
      "G4 X2.5\r\n"            // a dwell: X is a time
      "G28 X0 Y0\r\n"          // via a point to home: no drawn move
      "G10 L2 P1 X100.\r\n"
      "X 10\r\n"
      "G1 X\r\n"              // an address without a value
      "Q--3 E+.\r\n");
  text.append(QByteArray("G1 X", 4)).append('\0').append("\xff\x80 Y3\r\n");
  text.append(QByteArray(50000, 'X')).append("\r\nG0 Z1\r\n");  // a huge line
  const ToolPath q = ParseToolPath(text);
  ASSERT_EQ(q.moves.size(), 3u);
  EXPECT_TRUE(near(q.moves[0].end, {10, 0, 0}));
  EXPECT_EQ(q.moves[0].line, 8);
  EXPECT_TRUE(near(q.moves[1].end, {10, 3, 0}));
  EXPECT_TRUE(near(q.moves[2].end, {10, 3, 1}));
  EXPECT_EQ(q.lineCount, 14);
}

TEST(ToolPath, LineEndsAreCrLfCrOrLf) {
  struct Row {
    const char* name;
    QByteArray text;
    int lines;
  } rows[] = {
      {"crlf", "G1 X1\r\nX2\r\nX3\r\n", 3},
      {"cr", "G1 X1\rX2\rX3\r", 3},
      {"lf", "G1 X1\nX2\nX3\n", 3},
      {"mixed, no final end", "G1 X1\r\nX2\rX3", 3},
      {"blank lines", "G1 X1\r\n\r\n\r\nX3\r\n", 4},
      {"empty", "", 0},
  };
  for (const Row& r : rows) {
    const ToolPath p = ParseToolPath(r.text);
    EXPECT_EQ(p.lineCount, r.lines) << r.name;
    if (r.lines == 0) continue;
    ASSERT_EQ(p.moves.size(), r.lines == 4 ? 2u : 3u) << r.name;
    EXPECT_EQ(p.moves.back().line, r.lines - 1) << r.name;
  }
}

TEST(ToolPath, DrillingCyclesPlungeAtEachHole) {
  const ToolPath p = parse(
      "G0 X0 Y0 Z10\r\n"
      "G81 X5 Y5 Z-3 R2\r\n"
      "X10\r\n"
      "G80\r\n"
      "G0 X0\r\n");
  // One positioning move, then per hole: across, down to R, feed, back up.
  ASSERT_EQ(p.moves.size(), 1u + 4 + 4 + 1);
  EXPECT_TRUE(near(p.moves[1].end, {5, 5, 10}));
  EXPECT_TRUE(near(p.moves[2].end, {5, 5, 2}));
  EXPECT_EQ(p.moves[3].motion, Motion::Linear);
  EXPECT_TRUE(near(p.moves[3].end, {5, 5, -3}));
  EXPECT_TRUE(near(p.moves[4].end, {5, 5, 10})) << "G98 by default: back to the starting level";
  EXPECT_TRUE(near(p.moves[7].end, {10, 5, -3}));
  EXPECT_EQ(p.moves[7].line, 2);
  EXPECT_TRUE(near(p.moves.back().end, {0, 5, 10}));
}

TEST(ToolPath, G92MakesTheCurrentPositionTheGivenCoordinate) {
  const ToolPath p = parse("G0 X10 Y10\r\nG92 X0 Y0\r\nG0 X5\r\nG91 X1\r\n");
  ASSERT_EQ(p.moves.size(), 3u);
  EXPECT_TRUE(near(p.moves[1].end, {15, 10, 0}));
  EXPECT_TRUE(near(p.moves[2].end, {16, 10, 0}));
}

TEST(ToolPath, MovesOfALine) {
  const ToolPath p = parse("G0 X1\r\n(NOTHING)\r\nG81 X5 Z-1 R1\r\nG80 G0 X0\r\n");
  EXPECT_EQ(p.movesOfLine(0), std::make_pair(size_t(0), size_t(1)));
  EXPECT_EQ(p.movesOfLine(1).first, p.movesOfLine(1).second) << "a comment moves nothing";
  const auto [from, to] = p.movesOfLine(2);
  EXPECT_EQ(to - from, 4u);
  EXPECT_EQ(p.movesOfLine(3).second, p.moves.size());
  EXPECT_EQ(p.movesOfLine(99).first, p.moves.size());
}

TEST(ToolPath, NumbersReadExactly) {
  const ToolPath p = parse("G0 X0.1 Y-123456.789 Z+.5\r\nX12345678901234567890.5\r\n");
  ASSERT_EQ(p.moves.size(), 2u);
  EXPECT_EQ(p.moves[0].end.x, 0.1);
  EXPECT_EQ(p.moves[0].end.y, -123456.789);
  EXPECT_EQ(p.moves[0].end.z, 0.5);
  EXPECT_DOUBLE_EQ(p.moves[1].end.x, 12345678901234567890.5);
}

}  // namespace

namespace {

TEST(ToolPath, ReadingInChunksGivesTheSameResult) {
  // Every kind of line end, and chunk cuts that fall between CR and LF, in
  // comments and on block-skip lines; modes carried across the cuts.
  QByteArray text;
  const char* ends[] = {"\r\n", "\r", "\n", "\r\n\r\n"};
  for (int i = 0; i < 4000; ++i) {
    switch (i % 7) {
      case 0: text += "G91 G1 X1.5 Y-.25"; break;
      case 1: text += "G2 X3 Y0 R2.5 (ARC)"; break;
      case 2: text += "/G0 Z" + QByteArray::number(i % 13); break;
      case 3: text += "G90 X" + QByteArray::number(i) + " Y" + QByteArray::number(i % 50); break;
      case 4: text += "(LONG COMMENT WITH G0 X999 INSIDE)"; break;
      case 5: text += "G3 I-4 J0"; break;
      case 6: text += "G81 X1 Y2 Z-3 R1 ; drill"; text += ends[i % 4]; text += "G80 G17"; break;
    }
    text += ends[i % 4];
  }
  ToolPathOptions whole, pieces;
  whole.chunkBytes = size_t(1) << 40;
  pieces.chunkBytes = 997;  // an odd size cuts lines everywhere
  const ToolPath a = ParseToolPath(text, whole), b = ParseToolPath(text, pieces);
  ASSERT_GT(a.moves.size(), 3000u);
  EXPECT_EQ(a.lineCount, b.lineCount);
  ASSERT_EQ(a.moves.size(), b.moves.size());
  for (size_t i = 0; i < a.moves.size(); ++i) {
    ASSERT_EQ(a.moves[i].line, b.moves[i].line) << i;
    ASSERT_EQ(a.moves[i].end, b.moves[i].end) << i;
    ASSERT_EQ(a.moves[i].motion, b.moves[i].motion) << i;
  }
  EXPECT_EQ(a.issueCount, b.issueCount);
}

}  // namespace

namespace {

TEST(ToolPath, SampleMillingProgram) {
  QFile f(QStringLiteral(QUENVAR_TEST_FIXTURES_DIR) + "/viewer/sample_mill.nc");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const ToolPath p = ParseToolPath(f.readAll());
  EXPECT_EQ(p.issueCount, 0) << (p.issues.empty() ? "" : p.issues[0].text.toStdString());
  EXPECT_EQ(p.lineCount, 55);
  EXPECT_TRUE(near(p.extents.min, {-10, -5, -12}));
  EXPECT_TRUE(near(p.extents.max, {150, 100, 25}));
  // Four pocket corners by I/J, three contour corners by R, the helix and
  // the full circle.
  EXPECT_EQ(p.arcs.size(), 4u + 3 + 2);
  // The four holes of the drilling cycle, each fed to Z-12 from R2.
  int holes = 0;
  for (const Move& m : p.moves) holes += m.motion == Motion::Linear && m.end.z == -12 && m.start.z == 2;
  EXPECT_EQ(holes, 4);
  // The block-skip park move is drawn, G28 is not: the last move goes from
  // the park position to X0 Y100.
  EXPECT_TRUE(near(p.moves.back().end, {0, 100, 25}));
}

}  // namespace
