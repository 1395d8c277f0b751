/*
 * Applies an arithmetic operation to the numbers behind chosen address letters and checks the
 * rewritten text, the marked positions and the errors. The checks climb from a single word through
 * a whole line to a file, where the changed lines are written as RTF with the hits marked.
 * Positions are the shared concern: a number that changes length moves what follows it, so hits
 * already recorded have to move as well. Errors from a word are handed back beside the result and
 * do not stop the line.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"
#include "tests/transforms/pass_test_support.h"
#include "transforms/operate.h"

namespace qv {
namespace {

using test::crlfLines;
using test::markerPieces;
using test::RecordingProgress;
using test::TestWorld;

// The default picture forces one digit on either side of the point and allows up to four decimals,
// so 2 is written as "2.0".
OperateSpec spec(char op, double value, const char* picture = "##0.0###") {
  OperateSpec s;
  s.op = op;
  s.value = value;
  s.picture = NumberPicture(picture);
  return s;
}

// The line with "[" and "]" around each hit, for readable expectations.
std::string marked(const std::string& line, const std::vector<HitSpan>& hits) {
  // Copies the text between hits and walks forward once, so the hits must be in line order and
  // must not overlap; their end is exclusive. Hits recorded in address order would already break
  // the expected text.
  std::string out;
  size_t at = 0;
  for (const auto& h : hits) {
    out += line.substr(at, size_t(h.start) - at) + "[" + line.substr(size_t(h.start), size_t(h.end - h.start)) + "]";
    at = size_t(h.end);
  }
  return out + line.substr(at);
}

struct LineCase {
  const char* line;
  const char* addresses;
  char op;
  double value;
  const char* picture;
  bool exclude;
  const char* expected;  // hits in brackets
};

TEST(OperateLine, OperatesAndMarks) {
  // Some rules behind the rows: with comments excluded, the work stops at the opening character
  // for the rest of the line, so X3 behind "(X2)" stays, while a lone ")" excludes nothing. "/"
  // belongs to the word but ends its value: X1/2 times 2 gives X2.0. A sign without digits counts
  // as 0, so "X-" plus 1 is X1.0.
  const LineCase cases[] = {
      {"G01 Z-1.25 F200", "Z", '+', 0.5, "##0.0###", false, "G01 [Z-0.75] F200"},
      // Both words change; the X word, done first, moves by the growth of Y.
      {"Y2X1.5", "XY", '*', 10, "##0.0###", false, "[Y20.0][X15.0]"},
      {"X1 X2 X3", "X", '*', 2, "##0.0###", false, "[X2.0] [X4.0] [X6.0]"},
      // A letter without a number ends the work on that address in the line.
      {"(MAX) X10", "X", '+', 1, "##0.0###", false, "(MAX) X10"},
      {"X1 (X2)", "X", '+', 1, "0", true, "[X2] (X2)"},
      {"X1 (X2)", "X", '+', 1, "0", false, "[X2] ([X3])"},
      // The comment moves with the growth of the words before it.
      {"X1 (X2)", "X", '+', 1, "##0.0###", true, "[X2.0] (X2)"},
      {"X1 (X2) X3", "X", '+', 1, "0", true, "[X2] (X2) X3"},
      {"X1 Y2)", "XY", '+', 1, "0", true, "[X2] [Y3])"},
      {"X+1", "X", '+', 1, "##0.0###", false, "[X2.0]"},
      {"X1/2", "X", '*', 2, "##0.0###", false, "[X2.0]"},
      {"X-", "X", '+', 1, "##0.0###", false, "[X1.0]"},
      {"X.5 Y-.5", "XY", '-', 1, "0.00", false, "[X-0.50] [Y-1.50]"},
      {"X1 x1", "x", '+', 1, "##0.0###", false, "X1 [x2.0]"},
      {"X1 x1", "X", '+', 1, "##0.0###", false, "[X2.0] x1"},
      {"X1", "XX", '+', 1, "##0.0###", false, "[X2.0]"},  // a repeated letter operates once
      {"X7", "X", '/', 2, "0.0", false, "[X3.5]"},
      {"X-0.00001", "X", '*', 1, "0.000", false, "[X0.000]"},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    // In "Y2X1.5" the X hit is recorded at 2 to 7; Y2 then becomes Y20.0, three characters longer,
    // and the hit has to move to 5 to 10.
    std::vector<HitSpan> hits;
    std::optional<VbError> error;
    OperateLine(line, c.addresses, spec(c.op, c.value, c.picture), c.exclude, {'(', ')'}, hits, error);
    EXPECT_EQ(marked(line, hits), c.expected) << c.line << " " << c.addresses << " " << c.op << " " << c.value;
    EXPECT_FALSE(error) << c.line;
  }
}

// The position counts from 1 and names the address letter. The new length includes that letter,
// and the shift is new minus old length: "Y2" to "Y20.0" gives 5 and 3. The X is then at 6, and as
// "X1.5" and "X0.5" are equally long, the shift is 0.
TEST(OperateValue, ReportsTheNewWordAndTheShift) {
  std::string line = "Y2X1.5";
  // Started at -1, a value the checks do not expect, so that an output left unset is noticed.
  int32_t newLen = -1, delta = -1;
  OperateValue(line, 1, spec('*', 10), newLen, delta);
  EXPECT_EQ(line, "Y20.0X1.5");
  EXPECT_EQ(newLen, 5);
  EXPECT_EQ(delta, 3);
  OperateValue(line, 6, spec('-', 1), newLen, delta);
  EXPECT_EQ(line, "Y20.0X0.5");
  EXPECT_EQ(newLen, 4);
  EXPECT_EQ(delta, 0);
  OperateValue(line, 9, spec('-', 1), newLen, delta);  // the last character: nothing follows
  // A length of 0 tells the caller that no number was found.
  EXPECT_EQ(newLen, 0);
}

TEST(OperateLine, OverflowLeavesTheWordAndGoesOn) {
  // 400 digits are beyond the range of a double, so reading the number already fails. X stays as
  // it is, Y is still worked on, and the count of 1 covers Y alone.
  std::string huge = "X" + std::string(400, '9') + " Y1";
  std::string line = huge;
  std::vector<HitSpan> hits;
  std::optional<VbError> error;
  EXPECT_EQ(OperateLine(line, "XY", spec('+', 1), false, {}, hits, error), 1);
  EXPECT_EQ(line, huge.substr(0, huge.size() - 1) + "2.0");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 6);

  // 308 nines are just under 1E308 and still fit a double; ten times that does not, so here the
  // operation fails and not the reading.
  line = "X" + std::string(308, '9');  // a valid number whose product is too large
  error.reset();
  EXPECT_EQ(OperateLine(line, "X", spec('*', 10), false, {}, hits, error), 0);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 6);
  // The list still held the Y hit of the first call, so this also shows that OperateLine empties
  // it.
  EXPECT_TRUE(hits.empty());
}

// The line grows from 36000 to 60000 characters, as "X1 " becomes "X2.0 ", and its positions pass
// 32767, the limit of a signed 16-bit number. The last word starts at 11999 * 5 = 59995.
TEST(OperateLine, PositionsPastSixteenBits) {
  std::string line;
  for (int i = 0; i < 12000; ++i) line += "X1 ";
  std::vector<HitSpan> hits;
  std::optional<VbError> error;
  ASSERT_EQ(OperateLine(line, "X", spec('+', 1), false, {}, hits, error), 12000);
  EXPECT_EQ(line.size(), size_t(12000 * 5));
  EXPECT_EQ(hits.back(), (HitSpan{11999 * 5, 11999 * 5 + 4}));
  EXPECT_EQ(line.substr(line.size() - 5), "X2.0 ");
}

TEST(OperateFile, WritesTheRangeWithMarks) {
  TestWorld world(false);
  const QString in = world.write(QStringLiteral("TEMP2.TXT"),
                                 QByteArray::fromStdString(crlfLines({"X1 {A}", "X2 (X2)", "X3", "X4"})));
  const QString out = world.path(QStringLiteral("TEMP3.TXT"));
  OperateRequest rq;
  rq.addresses = "X";
  rq.spec = spec('+', 1, "0");
  rq.excludeComments = true;
  rq.firstLine = 1;
  rq.lastLine = 3;
  NoProgress none;
  const PassOutcome r = OperateFile(in, out, rq, markerPieces(), none);
  EXPECT_EQ(r.status, PassOutcome::Done);
  EXPECT_EQ(r.count, 3);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(TestWorld::read(out).toStdString(),
            "{\\rtf1 HEAD\r\n"
            "\\li0 [X2] \\{A\\}\r\n"
            "\\par\\li0 [X3] (X2)\r\n"
            "\\par\\li0 [X4]\r\n"
            "\\par\\li0 X4\r\n"
            "\\par\\li0 \r\n"
            "\\par}\r\n");
}

TEST(OperateFile, CancelAndBadLineEnds) {
  TestWorld world(false);
  const QString out = world.path(QStringLiteral("TEMP3.TXT"));
  OperateRequest rq;
  rq.addresses = "X";
  rq.lineCount = 4;
  RecordingProgress progress(2);
  QString in = world.write(QStringLiteral("TEMP2.TXT"), QByteArray::fromStdString(crlfLines({"X1", "X2", "X3"})));
  EXPECT_EQ(OperateFile(in, out, rq, markerPieces(), progress).status, PassOutcome::Cancelled);
  // A canceled run leaves the lines written so far without the closing brace, so the status has to
  // be checked before the output is loaded.
  EXPECT_EQ(TestWorld::read(out).toStdString(), "{\\rtf1 HEAD\r\n\\li0 [X1.0]\r\n\\par\\li0 [X2.0]\r\n");

  // Removes the output of the canceled run; otherwise the last check would find that file.
  QFile::remove(out);
  in = world.write(QStringLiteral("TEMP2.TXT"), "X1\nX2\n");
  NoProgress none;
  EXPECT_EQ(OperateFile(in, out, rq, markerPieces(), none).status, PassOutcome::BadLineEnds);
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace qv
