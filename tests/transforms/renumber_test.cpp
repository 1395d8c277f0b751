/*
 * Checks renumbering at three levels: single lines through a Renumberer, the number parser
 * BoxNumber, and whole files through RenumberLines. A Renumberer carries the next number from one
 * transformLine call to the next, so tests of several lines feed one object in order, while each
 * table case builds its own. Options are filled in before the object is built from them. Number
 * overflow and refused options surface as VbError, in single lines and in the file pass alike. The
 * golden test turns each options.ini into RenumberOptions and compares the written file with
 * expected.nc.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "app/vb_error.h"
#include "tests/support/test_world.h"
#include "transforms/renumber.h"

using namespace qv;

namespace {

// One line through a fresh renumberer that starts at 100 with step 1, the
// sequence character "N", the comment "(" and the skip characters "%".
struct LineCase {
  const char* name;
  int method;
  const char* in;
  const char* out;
  int32_t next;  // the number the following line would get
};

class RenumberLineCases : public ::testing::TestWithParam<LineCase> {};

// The two checks belong together: "N30" alone becomes an empty line and must also leave the next
// number at 100, so a deleted number does not use up a new one.
TEST_P(RenumberLineCases, Transform) {
  const LineCase& c = GetParam();
  RenumberOptions o;
  o.method = int16_t(c.method);
  Renumberer r(o);
  EXPECT_EQ(r.transformLine(c.in, 1), c.out);
  EXPECT_EQ(r.SeqNumber(), c.next);
}

// An old number reaches from the "N" over digits, signs, commas, points and slashes, so
// "N+-,./12G1" loses everything before the G. Text after it, spaces included, stays as it was:
// "N20 G00" becomes " G00" when only the number goes. The lambda turns the name field into the
// test's name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Methods, RenumberLineCases,
    ::testing::Values(
        // Method 0: every line gets a number.
        LineCase{"m0_insert", 0, "G01 X10.", "N100G01 X10.", 101},
        LineCase{"m0_number_in_comment_is_none", 0, "(N5 SETUP)", "N100(N5 SETUP)", 101},
        LineCase{"m0_number_after_comment", 0, "G01 X1 (MOVE N5)", "N100G01 X1 (MOVE N5)", 101},
        LineCase{"m0_replace", 0, "N5 G00 X1.", "N100 G00 X1.", 101},
        LineCase{"m0_replace_fraction", 0, "N05.5Y2", "N100Y2", 101},
        LineCase{"m0_number_chars", 0, "N+-,./12G1", "N100G1", 101},
        LineCase{"m0_block_skip", 0, "/N7 M01", "/N100 M01", 101},
        LineCase{"m0_comment_after_number", 0, "N20 G00 X0 (RAPID)", "N100 G00 X0 (RAPID)", 101},
        LineCase{"m0_lone_word", 0, "N30", "", 100},
        LineCase{"m0_lone_word_trailing_spaces", 0, "N30  ", "  ", 100},
        LineCase{"m0_lower_case_is_no_number", 0, "n5 G01", "N100n5 G01", 101},
        // Method 1: existing numbers only.
        LineCase{"m1_comment_line", 1, "(N5 SETUP)", "(N5 SETUP)", 100},
        LineCase{"m1_no_number", 1, "G01 X10.", "G01 X10.", 100},
        LineCase{"m1_replace", 1, "N5 G00 X1.", "N100 G00 X1.", 101},
        LineCase{"m1_comment_after_number", 1, "N20 G00 X0 (RAPID)", "N100 G00 X0 (RAPID)", 101},
        LineCase{"m1_lone_word", 1, "N30", "", 100},
        LineCase{"m1_lower_case", 1, "n5 G01", "n5 G01", 100},
        // Method 2: lines without a comment.
        LineCase{"m2_comment_line", 2, "(N5 SETUP)", "(N5 SETUP)", 100},
        LineCase{"m2_insert", 2, "G01 X10.", "N100G01 X10.", 101},
        LineCase{"m2_commented_line_left", 2, "G01 X1 (MOVE)", "G01 X1 (MOVE)", 100},
        LineCase{"m2_number_removed_before_comment", 2, "N20 G00 X0 (RAPID)", " G00 X0 (RAPID)", 100},
        LineCase{"m2_replace", 2, "N5 G00 X1.", "N100 G00 X1.", 101},
        LineCase{"m2_lone_word", 2, "N30", "", 100},
        // Lines never numbered, whatever the method.
        LineCase{"skip_char", 0, "%", "%", 100},
        LineCase{"skip_char_after_spaces", 0, "   % END", "   % END", 100},
        LineCase{"empty", 0, "", "", 100},
        LineCase{"spaces_only", 0, "   ", "   ", 100},
        LineCase{"tab_is_not_a_space", 0, "\t", "N100\t", 101}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(Renumber, LinesAdvanceTheNumberInTurn) {
  RenumberOptions o;
  o.method = RenumberNonComment;
  o.start = 10;
  o.step = 10;
  Renumberer r(o);
  // The number a line loses to its comment goes to the next numbered line.
  EXPECT_EQ(r.transformLine("N5 G90", 1), "N10 G90");
  EXPECT_EQ(r.transformLine("N20 G00 X0 (RAPID)", 2), " G00 X0 (RAPID)");
  EXPECT_EQ(r.transformLine("G01 X1", 3), "N20G01 X1");
  EXPECT_EQ(r.SeqNumber(), 30);
}

// A step of 0 repeats the start number on each line. A step of -2 from 1 gives 1 and then 1 - 2 =
// -1, with the minus sign written directly after the "N".
TEST(Renumber, IncrementZeroAndNegativeNumbers) {
  RenumberOptions o;
  o.method = RenumberAllLines;
  o.step = 0;
  Renumberer same(o);
  EXPECT_EQ(same.transformLine("G1", 1), "N100G1");
  EXPECT_EQ(same.transformLine("N7 G2", 2), "N100 G2");

  o.start = 1;
  o.step = -2;
  Renumberer down(o);
  EXPECT_EQ(down.transformLine("G1", 1), "N1G1");
  EXPECT_EQ(down.transformLine("G1", 2), "N-1G1");
}

TEST(Renumber, NumbersArePlainDecimalsAcrossDigitChanges) {
  // Steps that carry into new digits and across zero, against plain arithmetic.
  const std::pair<int32_t, int32_t> runs[] = {{95, 7}, {1, 1}, {0, 999}, {-25, 3}, {30, -7}, {9999, 1}, {99990, 10}};
  // Start 95 with step 7 gains a digit on the second line (102); start 30 with step -7 goes from 2
  // to -5 between lines five and six.
  for (const auto& [start, step] : runs) {
    RenumberOptions o;
    o.method = RenumberAllLines;
    o.start = start;
    o.step = step;
    Renumberer r(o);
    int64_t expected = start;
    // The fatal check inside the loop ends the test at the first wrong line, because the numbers
    // after it would be wrong as well.
    for (int line = 1; line <= 300; ++line, expected += step)
      ASSERT_EQ(r.transformLine("X1", line), "N" + std::to_string(expected) + "X1") << start << " step " << step;
  }
}

TEST(Renumber, RangeCopiesOutsideLinesAndStartsInside) {
  RenumberOptions o;
  o.method = RenumberAllLines;
  o.firstLine = 2;
  o.lastLine = 3;
  Renumberer r(o);
  EXPECT_EQ(r.transformLine("G1", 1), "G1");
  EXPECT_EQ(r.transformLine("G2", 2), "N100G2");
  EXPECT_EQ(r.transformLine("N9 G3", 3), "N101 G3");
  EXPECT_EQ(r.transformLine("G4", 4), "G4");
}

// The skip characters form a set of single characters, and the first character after leading
// spaces is looked up in it. "G1 %" is therefore no skip line, and neither is a line with nothing
// but spaces.
TEST(Renumber, IsSkipLine) {
  RenumberOptions o;
  o.skipChars = "%O";
  Renumberer r(o);
  EXPECT_TRUE(r.IsSkipLine("%"));
  EXPECT_TRUE(r.IsSkipLine("  O1001"));
  EXPECT_FALSE(r.IsSkipLine("G1 %"));
  EXPECT_FALSE(r.IsSkipLine(""));
  EXPECT_FALSE(r.IsSkipLine("    "));
  EXPECT_FALSE(r.IsSkipLine("\t%"));  // only spaces are trimmed
  // With an empty set no line can be skipped. The check builds a new Renumberer so that the
  // changed options apply.
  o.skipChars.clear();
  EXPECT_FALSE(Renumberer(o).IsSkipLine("%"));
}

TEST(Renumber, NoCommentStringMeansNoComments) {
  // Searching for an empty string would find it at the start of every line and
  // number each one anew; an empty comment string means there are no comments.
  RenumberOptions o;
  o.method = RenumberAllLines;
  o.commentChars.clear();
  Renumberer r(o);
  EXPECT_EQ(r.transformLine("N5 G1 (X)", 1), "N100 G1 (X)");
}

// The first line gets 2147483600, and adding 47 gives exactly 2147483647, the largest 32-bit
// value. The second line could still be written with that number, but the same call also works out
// the following one, and that is where it fails.
TEST(Renumber, OverflowFailsInsteadOfWrapping) {
  RenumberOptions o;
  o.method = RenumberAllLines;
  o.start = 2147483600;
  o.step = 47;
  Renumberer r(o);
  EXPECT_EQ(r.transformLine("G1", 1), "N2147483600G1");
  try {
    r.transformLine("G1", 2);
    FAIL() << "no overflow";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number, 6);
    EXPECT_EQ(e.description, "Overflow");
  }
  // Written as a subtraction because 2147483648 does not fit an int literal. One step down from
  // this smallest value overflows on the very first line.
  o.start = -2147483647 - 1;
  o.step = -1;
  EXPECT_THROW(Renumberer(o).transformLine("G1", 1), VbError);
}

TEST(Renumber, EmptySequenceCharacterIsRefused) {
  RenumberOptions o;
  o.seqChr.clear();
  // The braces matter: with parentheses the statement would declare a variable named o instead of
  // building an object from the options.
  EXPECT_THROW(Renumberer{o}, VbError);
}

// Leading spaces are passed over and reading stops at the first character that does not belong to
// the number, so "12a4" gives 12 and "abc" gives 0. Values outside the 32-bit range throw, even
// when they have far more digits than a 64-bit number holds.
TEST(Renumber, BoxNumber) {
  EXPECT_EQ(BoxNumber(""), 0);
  EXPECT_EQ(BoxNumber("100"), 100);
  EXPECT_EQ(BoxNumber("0100"), 100);
  EXPECT_EQ(BoxNumber(" 12"), 12);
  EXPECT_EQ(BoxNumber("12a4"), 12);
  EXPECT_EQ(BoxNumber("-5"), -5);
  EXPECT_EQ(BoxNumber("abc"), 0);
  EXPECT_EQ(BoxNumber("2147483647"), 2147483647);
  EXPECT_EQ(BoxNumber("-2147483648"), -2147483647 - 1);
  EXPECT_THROW(BoxNumber("2147483648"), VbError);
  EXPECT_THROW(BoxNumber("99999999999999999999999"), VbError);
}

// Golden folders: tests/fixtures/renumber/<case>/{input.nc, options.ini,
// expected.nc}; options.ini holds key=value lines.
RenumberOptions readOptions(const QString& path) {
  // Keys that the file leaves out keep the default values of RenumberOptions.
  RenumberOptions o;
  QFile f(path);
  // A non-fatal check, since gtest's fatal ones cannot be used in a function that returns a value.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  while (!f.atEnd()) {
    const QByteArray raw = f.readLine();
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // The line splits at its first "=", so a value may itself contain one. Only line ends were cut
    // off before, so trailing spaces remain part of the value.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QByteArray key = line.left(eq);
    const std::string value = line.mid(eq + 1).toStdString();
    if (key == "start") o.start = std::stoi(value);
    else if (key == "step") o.step = std::stoi(value);
    else if (key == "method") o.method = int16_t(std::stoi(value));
    else if (key == "char") o.seqChr = value;
    else if (key == "skip") o.skipChars = value;
    else if (key == "comment") o.commentChars = value;
    else if (key == "first") o.firstLine = std::stoi(value);
    else if (key == "last") o.lastLine = std::stoi(value);
    else ADD_FAILURE() << "unknown key " << key.toStdString();
  }
  return o;
}

TEST(Renumber, GoldenFolders) {
  test::TestWorld w(false);
  const QDir root(test::fixturesDir() + "/renumber");
  const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Without this check an empty or missing folder would let the test pass without comparing
  // anything.
  ASSERT_FALSE(cases.isEmpty());
  for (const QString& name : cases) {
    SCOPED_TRACE(name.toStdString());
    const QDir dir(root.filePath(name));
    // The result goes into the test's own world, which keeps the fixture folders unchanged.
    const QString actual = w.path(name + ".actual");
    NoProgress none;
    ASSERT_TRUE(RenumberLines(dir.filePath("input.nc"), actual, readOptions(dir.filePath("options.ini")), none));
    EXPECT_EQ(test::TestWorld::read(actual).toStdString(), test::TestWorld::read(dir.filePath("expected.nc")).toStdString());
  }
}

// The start is already the largest 32-bit value, so working out the number after the first one
// overflows. The error must leave RenumberLines as an exception and not as a false result.
TEST(Renumber, OverflowInTheFilePassIsAnError) {
  test::TestWorld w(false);
  const QString in = w.write("TEMP2.TXT", "G1\r\nG2\r\n");
  RenumberOptions o;
  o.start = 2147483647;
  NoProgress none;
  EXPECT_THROW(RenumberLines(in, w.path("TEMP3.TXT"), o, none), VbError);
}

}  // namespace
