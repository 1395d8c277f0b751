/*
 * Tests the junk filter both as a string function, through a table of small inputs, and as a file
 * pass that reads one file and writes another. The file tests put their input in the folder of a
 * TestWorld, run FilterFile with a NoProgress, then compare the output bytes or the number of the
 * VbError thrown.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/vb_error.h"
#include "editor/junk_filter.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

std::string bytes(const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); }

struct JunkCase {
  const char* name;
  // A std::string can hold the NUL of the nul_bytes row; the s suffix there takes the length from
  // the literal instead of stopping at the first NUL.
  std::string in;
  std::string out;
};

class JunkFilterCases : public ::testing::TestWithParam<JunkCase> {};

TEST_P(JunkFilterCases, FilterText) {
  EXPECT_EQ(FilterText(GetParam().in), GetParam().out);
}

using namespace std::string_literals;

// The added line end depends on the last input character, not on what was written: "G1\n\x01" ends
// in a dropped code, so a second CR LF follows, and "  \r\n  " yields a lone CR LF. The literal
// after \x7F is split because a following 1 would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    LineEndsAndJunk, JunkFilterCases,
    ::testing::Values(
        JunkCase{"lf_only", "G1 X1\nG2 X2\n", "G1 X1\r\nG2 X2\r\n"},
        JunkCase{"crlf_unchanged", "G1 X1\r\nG2 X2\r\n", "G1 X1\r\nG2 X2\r\n"},
        JunkCase{"lone_cr_joins_lines", "G1 X1\rG2 X2\r\n", "G1 X1G2 X2\r\n"},
        JunkCase{"leading_blank_material", "\r\n \t\r\n\n  \tG1\r\n", "G1\r\n"},
        JunkCase{"blank_lines_further_down_stay", "G1\r\n\r\n\nX2\r\n", "G1\r\n\r\n\r\nX2\r\n"},
        JunkCase{"tabs_removed_spaces_kept", "G1\tX2  Y3\r\n", "G1X2  Y3\r\n"},
        JunkCase{"high_and_control_codes", "G1\xB0X\x7F" "1\x01\xE9\x1A\r\n", "G1X1\r\n"},
        JunkCase{"nul_bytes", "G\0 1\r\n"s, "G 1\r\n"},
        JunkCase{"byte_order_mark_before_first_word", "\xEF\xBB\xBF%\r\n", "%\r\n"},
        JunkCase{"last_line_without_end", "G1\r\nX2", "G1\r\nX2\r\n"},
        JunkCase{"ends_in_lf_no_extra_line", "G1\n", "G1\r\n"},
        JunkCase{"spaces_only_ending_lf", "  \r\n  \n", ""},
        JunkCase{"spaces_only_not_ending_lf", "  \r\n  ", "\r\n"},
        JunkCase{"trailing_junk_after_last_lf", "G1\n\x01", "G1\r\n\r\n"},
        JunkCase{"printable_edges", " !~\x7F\r\n", "!~\r\n"}),
    [](const ::testing::TestParamInfo<JunkCase>& i) { return std::string(i.param.name); });

TEST(JunkFilter, FileToFileMatchesFixture) {
  test::TestWorld w(false);
  const QString in = test::fixturesDir() + "/junk/dirty.nc";
  const QString out = w.path("TEMP3.TXT");
  NoProgress none;
  ASSERT_TRUE(FilterFile(in, out, none));
  EXPECT_EQ(test::TestWorld::read(out), test::TestWorld::read(test::fixturesDir() + "/junk/clean.nc"));
}

TEST(JunkFilter, LeadingPartAndLineEndsCrossBlockBoundaries) {
  // 200 KB of blank material before the first word, then LF line ends: the
  // leading state and the last character carry from block to block.
  test::TestWorld w(false);
  QByteArray in(200 * 1024, ' ');
  // Since 97 is odd, the LFs fall at shifting offsets within blocks of a power-of-two size.
  for (int i = 0; i < in.size(); i += 97) in[i] = '\n';
  in += "G1 X1\nG2\tX2\n";
  const QString src = w.write("TEMP2.TXT", in);
  NoProgress none;
  ASSERT_TRUE(FilterFile(src, w.path("TEMP3.TXT"), none));
  EXPECT_EQ(test::TestWorld::read(w.path("TEMP3.TXT")), QByteArray("G1 X1\r\nG2X2\r\n"));
}

TEST(JunkFilter, FileErrorsAreThrownWithTheirNumbers) {
  test::TestWorld w(false);
  NoProgress none;
  try {
    FilterFile(w.path("missing.txt"), w.path("TEMP3.TXT"), none);
    FAIL() << "no error for a missing input";
  } catch (const VbError& e) {
    // 53 is Visual Basic's "File not found"; the missing output folder below must give 76, "Path
    // not found", instead.
    EXPECT_EQ(e.number, 53);
  }
  const QString src = w.write("TEMP2.TXT", "G1\r\n");
  try {
    FilterFile(src, w.path("no/such/folder/TEMP3.TXT"), none);
    FAIL() << "no error for an output in a missing folder";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number, 76);
  }
}

TEST(JunkFilter, FullDiskIsAFailureNotASuccess) {
  // This Linux device opens normally but refuses written data as if the disk were full. Seven
  // bytes fit in an ordinary write buffer, so the error may first show when the buffer is flushed.
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TestWorld w(false);
  const QString src = w.write("TEMP2.TXT", "G1 X1\r\n");
  NoProgress none;
  try {
    FilterFile(src, "/dev/full", none);
    FAIL() << "writing to a full disk reported success";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number, 61);
  }
}

}  // namespace
