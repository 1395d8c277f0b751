/*
 * Checks the spacing functions that put a space before a letter following a number, or take spaces
 * out, while leaving comment text alone. Table cases pin single lines for both directions, and a
 * slow reference version is compared with ExpandLine on generated lines. The remaining tests run
 * the file passes in a temporary world: write an input, convert it to a second file, then compare
 * the bytes, the exception or the cancelled result.
 */
#include <gtest/gtest.h>

#include "app/vb_error.h"
#include "editor/spacing.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// One row: `comment` is the string that starts a comment, and an empty one makes the whole line
// code. `name` becomes part of the test's name, so it must be unique within its suite and hold
// just letters, digits and underscores.
struct SpacingCase {
  const char* name;
  const char* comment;
  const char* in;
  const char* out;
};

std::string caseName(const ::testing::TestParamInfo<SpacingCase>& i) { return i.param.name; }

class ExpandCases : public ::testing::TestWithParam<SpacingCase> {};
class CondenseCases : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(ExpandCases, Line) {
  const SpacingCase& c = GetParam();
  EXPECT_EQ(ExpandLine(c.in, c.comment), c.out);
}

TEST_P(CondenseCases, Line) {
  const SpacingCase& c = GetParam();
  EXPECT_EQ(CondenseLine(c.in, c.comment), c.out);
}

// The Latin-1 literals are split after \xE9 because a hex escape would otherwise swallow the
// following digit 1.
INSTANTIATE_TEST_SUITE_P(
    AddSpaces, ExpandCases,
    ::testing::Values(
        SpacingCase{"words", "(", "G01X1.5Y-2.0F100", "G01 X1.5 Y-2.0 F100"},
        SpacingCase{"leading_period", "(", "N10G1X.5", "N10 G1 X.5"},
        SpacingCase{"tool_change", "(", "T1M6", "T1 M6"},
        SpacingCase{"trailing_period", "(", "G1.X2", "G1. X2"},
        SpacingCase{"lower_case_keeps_case", "(", "g1x2", "g1 x2"},
        SpacingCase{"already_spaced", "(", "G1 X1", "G1 X1"},
        SpacingCase{"letters_only", "(", "GX", "GX"},
        SpacingCase{"comment_untouched", "(", "G1X1(MOVE2X)", "G1 X1(MOVE2X)"},
        SpacingCase{"comment_line", "(", "(NOTE 1A)", "(NOTE 1A)"},
        SpacingCase{"trimmed_both_ends", "(", "  G1X1  ", "G1 X1"},
        SpacingCase{"comment_tail_keeps_its_spaces", "(", "  G1X1 (A1B) ", "G1 X1 (A1B) "},
        SpacingCase{"tab_is_no_number", "(", "G1\tX1", "G1\tX1"},
        SpacingCase{"latin1_letter_is_no_address", "(", "X1\xE9" "1Y", "X1\xE9" "1 Y"},
        SpacingCase{"two_slash_comment", "//", "G1X1//A1B", "G1 X1//A1B"},
        SpacingCase{"comment_is_case_sensitive", "Rem", "G1X1REM2X", "G1 X1 REM2 X"},
        SpacingCase{"no_comment_string_whole_line", "", "G1X1(A1B)", "G1 X1(A1 B)"},
        SpacingCase{"empty_line", "(", "", ""}),
    caseName);

// In the last row the search for "//" runs on the line as given, so "/ /" is still code and closes
// up to "//", while the space after the real "//" stays.
INSTANTIATE_TEST_SUITE_P(
    RemoveSpaces, CondenseCases,
    ::testing::Values(
        SpacingCase{"comment_untouched", "(", "N10 G01 X1.0 (A B)", "N10G01X1.0(A B)"},
        SpacingCase{"tab_stays", "(", "N10\tG01 X1", "N10\tG01X1"},
        SpacingCase{"trimmed_both_ends", "(", "  G1 X1  ", "G1X1"},
        SpacingCase{"no_comment_string_whole_line", "", "G1 X1 (A B)", "G1X1(AB)"},
        SpacingCase{"spaces_only", "(", "    ", ""},
        SpacingCase{"two_slash_comment", "//", "G1 X1 / / A // B", "G1X1//A// B"}),
    caseName);

// The head transform character by character with the after-number flag,
// then the trim: the rule the fast scan of ExpandLine must agree with.
std::string expandByFlag(const std::string& line, const std::string& comment) {
  const size_t p = comment.empty() ? std::string::npos : line.find(comment);
  // The head includes the first character of the comment string. That character therefore shields
  // spaces before it from the trim: "  G1X1 (A1B) " has the head "  G1X1 (", which becomes "G1 X1
  // (".
  const size_t headLen = p == std::string::npos ? line.size() : p + 1;
  std::string head;
  bool afterNumber = false;
  for (size_t i = 0; i < headLen; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const unsigned char up = (c >= 'a' && c <= 'z') ? c - 32 : c;
    // The flag still describes the previous character here. In "G1X2" the 1 has set it, so X gets
    // a space; in "G1 X2" the space has cleared it, so no second one is added.
    if (up >= 'A' && up <= 'Z' && afterNumber) head += ' ';
    afterNumber = (c >= '0' && c <= '9') || c == '.';
    head += char(c);
  }
  const size_t b = head.find_first_not_of(' ');
  // A head of nothing but spaces vanishes, which also covers the empty line.
  if (b == std::string::npos) return line.substr(headLen);
  return head.substr(b, head.find_last_not_of(' ') + 1 - b) + line.substr(headLen);
}

TEST(Spacing, LongLinesAgreeWithTheFlagRule) {
  // Lines long enough for the sixteen-at-a-time scan, with places to fill at
  // every offset, codes above 127 and both cases.
  const std::string alphabet = "GXYgz19.-( \xC0\xE9/";
  // A fixed seed gives the same lines on each run, so a failure can be repeated; the unsigned
  // arithmetic wraps by definition.
  uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    std::string line;
    // Lengths run from 0 to 69, covering lines shorter than one block of sixteen and remainders of
    // different sizes after several.
    const int len = n % 70;
    for (int i = 0; i < len; ++i) {
      seed = seed * 1103515245u + 12345u;
      line += alphabet[(seed >> 16) % alphabet.size()];
    }
    ASSERT_EQ(ExpandLine(line, "("), expandByFlag(line, "(")) << line;
    // With no comment string, a "(" in the line no longer ends the code part.
    ASSERT_EQ(ExpandLine(line, ""), expandByFlag(line, "")) << line;
  }
}

TEST(Spacing, FilePassEndsEveryLineInCrLf) {
  // CR LF, a CR alone, an LF inside a line (not a line end for this pass) and
  // a last line without its end.
  test::TestWorld w(false);
  const QString in = w.write("TEMP2.TXT", "G1X1\r\nG2X2\rG3X3\nG4X4\r\n\r\nG5X5");
  NoProgress none;
  ASSERT_TRUE(ExpandFile(in, w.path("TEMP3.TXT"), "(", none));
  EXPECT_EQ(test::TestWorld::read(w.path("TEMP3.TXT")),
            QByteArray("G1 X1\r\nG2 X2\r\nG3 X3\nG4 X4\r\n\r\nG5 X5\r\n"));
  // Reads the expanded file and overwrites the first input. The lone CR is already CR LF by now,
  // so it does not return.
  ASSERT_TRUE(CondenseFile(w.path("TEMP3.TXT"), w.path("TEMP2.TXT"), "(", none));
  EXPECT_EQ(test::TestWorld::read(w.path("TEMP2.TXT")), QByteArray("G1X1\r\nG2X2\r\nG3X3\nG4X4\r\n\r\nG5X5\r\n"));
}

TEST(Spacing, CrLfSplitAcrossReadBlocksIsOneLineEnd) {
  // The CR is the last byte of the first 64 KB block and its LF the first of
  // the next: still one line end, no blank line in between.
  test::TestWorld w(false);
  // 65535 bytes plus the CR make exactly 65536.
  QByteArray first(65535, 'X');
  first[0] = 'G';
  const QString in = w.write("TEMP2.TXT", first + "\r\nN2 G1\r\n");
  NoProgress none;
  ASSERT_TRUE(CondenseFile(in, w.path("TEMP3.TXT"), "(", none));
  EXPECT_EQ(test::TestWorld::read(w.path("TEMP3.TXT")), first + "\r\nN2G1\r\n");
}

TEST(Spacing, LatinOneBytesRoundTrip) {
  test::TestWorld w(false);
  QByteArray all;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != ' ') all += char(c);
  // The leading "(" makes everything after it comment, so letters after digits get no space. CR is
  // left out above because it would end the line; LF may stay.
  const QString in = w.write("TEMP2.TXT", "(" + all + "\r\n");
  NoProgress none;
  ASSERT_TRUE(ExpandFile(in, w.path("TEMP3.TXT"), "(", none));
  EXPECT_EQ(test::TestWorld::read(w.path("TEMP3.TXT")), "(" + all + "\r\n");
}

TEST(Spacing, MissingInputThrowsFileNotFound) {
  test::TestWorld w(false);
  NoProgress none;
  EXPECT_THROW(
      {
        try {
          CondenseFile(w.path("TEMP2.TXT"), w.path("TEMP3.TXT"), "(", none);
        } catch (const VbError& e) {
          // The number is checked inside, then the exception is rethrown, since EXPECT_THROW fails
          // if nothing leaves the block.
          EXPECT_EQ(e.number, 53);
          throw;
        }
      },
      VbError);
}

TEST(Spacing, StopsWhenCancelled) {
  struct StopAtOnce : Progress {
    int reports = 0;
    void report(int64_t) override { ++reports; }
    bool cancelled() override { return true; }
  } stop;
  test::TestWorld w(false);
  QByteArray big;
  while (big.size() < 3 * 1024 * 1024) big += "N10G1X1.Y2.\r\n";
  const QString in = w.write("TEMP2.TXT", big);
  EXPECT_FALSE(ExpandFile(in, w.path("TEMP3.TXT"), "(", stop));
  // One report for over 3 MB of input shows that the pass gave up early instead of finishing and
  // then returning false.
  EXPECT_EQ(stop.reports, 1);
}

}  // namespace
