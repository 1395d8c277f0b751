// The colorizer pass: lines rendered to RTF text and compared exactly, the
// code finders, the progress rule, cancel and the refused line ends.
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "app/app_state.h"
#include "coloring/colorizer.h"
#include "coloring/rtf_writer.h"
#include "platform/rich_text_box.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// A scheme whose stored category formats are readable tokens: category k of
// set s renders as "[s.k] ", the normal-text reset as "[N] ".
SchemeRecord tokenScheme(std::initializer_list<const char*> customCodes = {}) {
  SchemeRecord r = defaultSchemeRecord();
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < kSchemeCategories; ++k)
      r.Sets[size_t(s)].FormatCode[size_t(k)] = QStringLiteral("[%1.%2]").arg(s).arg(k);
  // Custom codes fill the second set from slot 0 on, so the first one renders as [1.0], the second
  // as [1.1].
  int i = 0;
  for (const char* c : customCodes) r.Sets[1].Code[size_t(i++)] = c;
  return r;
}

// One LineColorizer serves all the lines, because the motion mode is carried from each line to the
// next; a new one per line would lose it.
std::vector<std::string> render(const SchemeRecord& r, bool byModes, const std::vector<std::string>& lines) {
  const std::string normal = toRtfBytes(NormalTextFormat(r));
  LineColorizer c(r, byModes);
  std::vector<std::string> out;
  for (const auto& l : lines) {
    std::string s;
    c.renderLine(l, s);
    // The reset is a real format text, not a token, so it is swapped for "[N] " afterwards to keep
    // the expected strings readable.
    for (size_t p; (p = s.find(normal)) != std::string::npos;) s.replace(p, normal.size(), "[N] ");
    out.push_back(s);
  }
  return out;
}

constexpr bool Modes = true;
constexpr bool Codes = false;

struct RenderCase {
  const char* what;
  bool byModes;
  std::vector<std::string> lines;
  std::vector<std::string> expected;
  std::initializer_list<const char*> customs = {};
};

TEST(Colorizer, RendersTheCasesThatMatter) {
  // In the expected strings 0.0 to 0.2 are X, Y and Z, 0.3 to 0.6 are G00 to G03, 0.7 is G41, 0.9
  // is G91, 0.10 the comment, 0.13 the block skip, and 1.k the custom code k. By modes no "[N] "
  // appears, since that view writes no reset. In the case of two motion codes G01 is the lower row
  // of the table, so Z3 gets 0.4 although G00 stands later in the line before.
  const RenderCase cases[] = {
      {"the mode is carried across lines", Modes,
       {"G00 X0", "X10", "G01 X20", "Y5"},
       {"[0.3] G00 X0", "[0.3] X10", "[0.4] G01 X20", "[0.4] Y5"}},
      {"compensation to the end of its line, the mode carried on", Modes,
       {"G01 G41 X5", "X6"},
       {"[0.4] G01 [0.7] G41 X5", "[0.4] X6"}},
      {"G40 goes back to the carried mode", Modes,
       {"G41 X5 G40 Y1"},
       {"[0.7] G41 X5 [0.3] G40 Y1"}},
      {"two motion codes: the lower row of the table is carried", Modes,
       {"G01 X1 G00 Y2", "Z3"},
       {"[0.4] G01 X1 [0.3] G00 Y2", "[0.4] Z3"}},
      {"codes view colors codes in place", Codes,
       {"G01X1.5Y-2.0"},
       {"[0.4] G01[0.0] X1.5[0.1] Y-2.0[N] "}},
      {"each letter is sought from the start of the line", Codes,
       {"X5 G91 Y2"},
       {"[0.0] X5[N]  [0.9] G91[N]  [0.1] Y2[N] "}},
      {"G17 and G10 are not G1; G01.5 is G01", Modes,
       {"G17 X1", "G10 L2", "G01.5", "X1"},
       {"[0.3] G17 X1", "[0.3] G10 L2", "[0.4] G01.5", "[0.4] X1"}},
      {"G17 is not G1 in the codes view either", Codes,
       {"G17 Z-1"},
       {"G17 [0.2] Z-1[N] "}},
      {"letter case does not matter for G-codes", Modes,
       {"g1 x5", "y2"},
       {"[0.4] g1 x5", "[0.4] y2"}},
      {"text after the closer keeps the comment color by modes", Modes,
       {"G01 (CUT) X1"},
       {"[0.4] G01 [0.10] (CUT) X1"}},
      {"text after the closer is normal again by codes", Codes,
       {"G01 (CUT) X1"},
       {"[0.4] G01[N]  [0.10] (CUT)[N]  [0.0] X1[N] "}},
      {"a comment without closer runs to the end; letters inside are not codes", Codes,
       {"N5 (MAX X 5"},
       {"N5 [0.10] (MAX X 5[N] "}},
      {"block-skip lines in both views; the mode is not changed by them", Modes,
       {"G01 X0", "/N10 G00 X1", " /X2", "N10 X1 /", "X3"},
       {"[0.4] G01 X0", "[0.13] /N10 G00 X1", " [0.13] /X2", "[0.4] N10 X1 /", "[0.4] X3"}},
      {"block-skip line by codes", Codes,
       {"/N10 G01 X1 (A)"},
       {"[0.13] /N10 G01 X1 [0.10] (A)[N] "}},
      {"M3 also colors the M3 of M30", Codes,
       {"M30", "M03"},
       {"[1.0] M3[N] 0", "M03"},
       {"M3"}},
      {"T# needs a number after the T", Codes,
       {"T12 M6", "TOOL", "M6 T", "T-1T2"},
       {"[1.0] T12[N]  M6", "TOOL", "M6 [1.0] T[N] ", "[1.0] T-1T2[N] "},
       {"T#"}},
      {"custom codes match letter case exactly", Codes,
       {"m3 M3"},
       {"m3 [1.0] M3[N] "},
       {"M3"}},
      {"several # work as a code with number from the first #", Codes,
       {"P1.5 Q2", "P1P2"},
       {"[1.0] P1.5[N]  Q2", "[1.0] P1P2[N] "},
       {"P#.#"}},
      {"a code beginning with a space is not used", Codes,
       {"M3"},
       {"M3"},
       {" M3"}},
      {"escapes", Modes,
       {"N1 (A{B}\\C)"},
       {"[0.3] N1 [0.10] (A\\{B\\}\\\\C)"}},
      {"an empty line still carries the mode", Modes,
       {"G02 X1", "", "X2"},
       {"[0.5] G02 X1", "[0.5] ", "[0.5] X2"}},
      {"Latin-1 and control characters pass unchanged", Codes,
       {"\xb5m\tok"},
       {"\xb5m\tok"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(tokenScheme(c.customs), c.byModes, c.lines), c.expected) << c.what;
  }
}

TEST(Colorizer, NoCommentCharacterFindsNoComment) {
  SchemeRecord r = tokenScheme();
  r.Sets[0].Code[CatComment] = "";
  // Without a comment character the parentheses are plain text, so X1 between them is still found
  // as a code.
  EXPECT_EQ(render(r, Codes, {"(X1)"}), std::vector<std::string>{"([0.0] X1[N] )"});
  r.Sets[0].Code[CatComment] = ";";
  EXPECT_EQ(render(r, Modes, {"X1 ;A;B"}), std::vector<std::string>{"[0.3] X1 [0.10] ;A;B"});
  r.Sets[0].Code[CatBlockSkip] = "";
  EXPECT_EQ(render(r, Modes, {"/X1"}), std::vector<std::string>{"[0.3] /X1"});
}

TEST(Colorizer, WordMaskFindCodeAndNumberEnd) {
  // The mask puts a space before each letter and turns the point into one, so that a whole word
  // can be sought with a space on both sides. It is padded to twice the length of the text: 7
  // characters give 14.
  EXPECT_EQ(wordMask("G01X1.5"), " G01 X1 5     ");
  EXPECT_EQ(wordMask("G1"), " G1 ");
  // Each row holds the text, the long and the short form of the code, and the expected position
  // and length. Positions count from 1, and 0 means not found. In "G100 G1" the word G1 exists,
  // but its characters occur first in G100, so the position is 1.
  const std::tuple<const char*, const char*, const char*, int, int> finds[] = {
      {"G1 X5", "G01", "G1", 1, 2},      {"G1X5", "G01", "G1", 1, 2},    {"G10", "G01", "G1", 0, 0},
      {"G17 G01", "G01", "G1", 5, 3},    {"X1 G01.5", "G01", "G1", 4, 3}, {"G41", "G41", "", 1, 3},
      // The position is the first occurrence of the characters, wherever the
      // whole word stands.
      {"G100 G1", "G01", "G1", 1, 2},    {"", "G01", "G1", 0, 0},         {"G4", "G41", "", 0, 0},
  };
  WordMaskCache cache;
  for (const auto& [text, l, s, pos, len] : finds) {
    // Each row has a new text; a mask kept from the row before would belong to other characters.
    cache.invalidate();
    const CodeMatch m = FindCode(text, l, s, &cache);
    EXPECT_EQ(m.pos, pos) << text << " " << l;
    EXPECT_EQ(m.length, len) << text << " " << l;
    EXPECT_EQ(FindCode(text, l, s).pos, pos) << "the same without a cache";
  }
  // The result is the position just after the number: Y is the tenth character here. With no
  // number at all it is the position after the letter.
  EXPECT_EQ(NumberEnd(1, "X-1.5/2+3Y", "X"), 10);
  EXPECT_EQ(NumberEnd(1, "X", "X"), 2);
  EXPECT_EQ(NumberEnd(3, "X1X22 ", "X"), 6);
}

// Counts what the pass tells its watcher and stops it when asked.
class CountingProgress : public Progress {
 public:
  // Keeps -1 when start is never called, which is how the test sees that no progress was shown.
  int64_t total = -1;
  std::vector<int64_t> reports;
  int cancelAfter = -1;  // cancel at this report (from 1)
  void start(int64_t t) override { total = t; }
  void report(int64_t done) override { reports.push_back(done); }
  // Stays true from the chosen report on. With cancelAfter at -1 it never cancels.
  bool cancelled() override { return cancelAfter > 0 && int(reports.size()) >= cancelAfter; }
};

QByteArray programOf(int lines) {
  QByteArray b;
  for (int i = 0; i < lines; ++i) b += "N" + QByteArray::number(i) + " G01 X" + QByteArray::number(i) + "\r\n";
  return b;
}

TEST(Colorizer, ProgressRuleAndCancel) {
  test::TestWorld w(false);
  const SchemeRecord scheme = defaultSchemeRecord();
  const QString out = w.path("TEMP3.TXT");

  CountingProgress small;
  auto r = colorizeFile(w.write("small.nc", programOf(150)), out, scheme, Modes, small);
  EXPECT_EQ(r.status, ColorizeResult::Done);
  EXPECT_EQ(r.lines, 150);
  EXPECT_EQ(small.total, -1) << "no progress window up to 200 lines";
  EXPECT_TRUE(small.reports.empty());

  CountingProgress big;
  r = colorizeFile(w.write("big.nc", programOf(5000)), out, scheme, Codes, big);
  EXPECT_EQ(r.status, ColorizeResult::Done);
  EXPECT_EQ(big.total, 5000);
  // 5000 lines in 100 reports are 50 lines a step, so the first report says 50 and the last 5000.
  ASSERT_EQ(big.reports.size(), 100u);
  EXPECT_EQ(big.reports.front(), 50);
  EXPECT_EQ(big.reports.back(), 5000);

  CountingProgress stop;
  stop.cancelAfter = 3;
  r = colorizeFile(w.path("big.nc"), out, scheme, Codes, stop);
  EXPECT_EQ(r.status, ColorizeResult::Cancelled);
  // The cancel turns true with the third report, and a fourth would mean that the pass went on
  // working after it.
  EXPECT_EQ(stop.reports.size(), 3u) << "the pass stops at the first cancel it sees";
}

TEST(Colorizer, WholeDocumentBytes) {
  test::TestWorld w(false);
  SchemeRecord scheme = tokenScheme();
  scheme.Sets[0].Indent[0] = 1;
  ASSERT_EQ(buildRtfHeader(scheme), "");
  NoProgress none;
  const QString out = w.path("TEMP3.TXT");
  // The old content is much longer than the result, so a file that was not truncated would show
  // leftover bytes.
  w.write("TEMP3.TXT", QByteArray(100000, 'x'));  // rewritten from scratch
  const auto r = colorizeFile(w.write("a.nc", "G0 X1\r\nX2"), out, scheme, Modes, none);
  ASSERT_EQ(r.status, ColorizeResult::Done);
  // The same format is expected on both lines, since X2 carries the mode of G0. The first
  // paragraph has no \par before it, the second has one, and X2 is written with a line end
  // although the input has none after it.
  const QByteArray g0 = QByteArray::fromStdString(toRtfBytes(CategoryFormat(scheme, 0, CatG00)));
  const QByteArray expected = QByteArray::fromStdString(toRtfBytes(RtfPrologue(scheme))) + "\r\n" +
                              "\\li200 " + g0 + "G0 X1\r\n" + "\\par\\li200 " + g0 + "X2\r\n" + "\\par}\r\n";
  EXPECT_EQ(test::TestWorld::read(out), expected);

  // An empty file has no lines: prologue and closing only.
  colorizeFile(w.write("empty.nc", ""), out, scheme, Codes, none);
  EXPECT_EQ(test::TestWorld::read(out), QByteArray::fromStdString(toRtfBytes(RtfPrologue(scheme))) + "\r\n\\par}\r\n");
}

TEST(Colorizer, LineEndsAndMissingInput) {
  test::TestWorld w(false);
  NoProgress none;
  const SchemeRecord scheme = defaultSchemeRecord();
  const QString out = w.path("TEMP3.TXT");

  const QString lfOnly = w.write("lf.nc", "G0 X1\nX2\n");
  EXPECT_TRUE(CountLines(lfOnly).lfOnly);
  // The count is -1 for a refused file and for a missing one; only lfOnly tells the two apart.
  EXPECT_EQ(CountLines(lfOnly).lines, -1);
  EXPECT_EQ(colorizeFile(lfOnly, out, scheme, Modes, none).status, ColorizeResult::LineEndsRefused);
  EXPECT_FALSE(QFile::exists(out)) << "nothing is written for a refused file";
  EXPECT_EQ(lineEndsMessage(),
            "This file format is not correct for this operation. Please use the junk filter under Options and try again.");

  // Only line feeds are counted here: two lines ended by CR alone give 0, and so does a text
  // without any line end. A count of 0 is no refusal, as each of these files is still colored.
  const std::pair<const char*, int64_t> counts[] = {{"G0\r\nX1\r\n", 2}, {"G0\rX1\r", 0}, {"G0\r\nX1\n", 2}, {"", 0}, {"X1", 0}};
  for (const auto& [text, n] : counts) {
    const QString f = w.write("c.nc", text);
    EXPECT_EQ(CountLines(f).lines, n) << text;
    EXPECT_EQ(colorizeFile(f, out, scheme, Modes, none).status, ColorizeResult::Done) << text;
  }
  // CR alone ends a line too.
  colorizeFile(w.write("cr.nc", "G1 X1\rX2\r"), out, scheme, Modes, none);
  // Only a paragraph after the first starts with \par\li0, so finding it proves that the CR split
  // the text in two.
  EXPECT_TRUE(test::TestWorld::read(out).contains("\\par\\li0 "));

  EXPECT_EQ(colorizeFile("", out, scheme, Modes, none).status, ColorizeResult::NoInput);
  EXPECT_EQ(colorizeFile(w.path("missing.nc"), out, scheme, Modes, none).status, ColorizeResult::NoInput);
  EXPECT_EQ(CountLines(w.path("missing.nc")).lines, -1);
  EXPECT_FALSE(CountLines(w.path("missing.nc")).lfOnly);
}

TEST(Colorizer, UnwritableOutputFailsWithTheErrorNamed) {
  test::TestWorld w(false);
  NoProgress none;
  const auto r = colorizeFile(w.write("a.nc", "G0\r\n"), w.path("no/such/folder/TEMP3.TXT"), defaultSchemeRecord(), Modes, none);
  ASSERT_EQ(r.status, ColorizeResult::Failed);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(colorizeErrorMessage(*r.error),
            "The error 76 Path not found occurred during the creation of the formatted output file.");
}

// Colors a program, loads the RTF into the control and compares the plain text. The braces, the
// backslash and the Latin-1 letter show whether the escaping holds, and the last "%" without a
// line end shows that none is added.
TEST(Colorizer, TheControlShowsTheProgramUnchanged) {
  test::TestWorld w(true);
  NoProgress none;
  const QByteArray program = "%\r\nO1001 (BRACKET {REV} \\A)\r\n/N10 G00 X0 Y0\r\nG01 G41 X1.5 F200\r\n"
                             "G02 X2 Y2 I0.5 J0 (\xb5m)\r\nG03 X3 Y3 R1\r\nG40 G91 Z5\r\nT12 M06\r\nM30\r\n%";
  const QString in = w.write("PART.NC", program);
  for (const bool view : {Modes, Codes}) {
    ASSERT_EQ(colorizeFile(in, w.state().Temp3File, w.state().SchemeBuffer, view, none).status, ColorizeResult::Done);
    RichTextBox box;
    box.LoadFile(w.state().Temp3File, 0);
    EXPECT_EQ(box.Text().toLatin1(), program) << (view ? "modes" : "codes");
  }
}


// The colorizer's steps written out literally, one search at a time with the
// word mask, as the reference the streamlined pass must agree with.
class ReferenceColorizer {
 public:
  // Fills the format texts by marker number: 1 to 13 are the categories of the first set, 14 to 27
  // those of the second, 28 the reset, which stays empty by modes. Marker 0 means "no change
  // here", so category 0, the X, cannot use its own number and gets 29.
  ReferenceColorizer(const SchemeRecord& r, bool byModes) : r_(r), byModes_(byModes) {
    for (int i = 1; i <= 13; ++i) slot_[i] = toRtfBytes(CategoryFormat(r, 0, i));
    for (int i = 0; i < 14; ++i) slot_[14 + i] = toRtfBytes(CategoryFormat(r, 1, i));
    if (!byModes) slot_[28] = toRtfBytes(NormalTextFormat(r));
    slot_[29] = toRtfBytes(CategoryFormat(r, 0, 0));
  }

  // Works in two stages. The searches first put marker numbers into mk, where later steps
  // overwrite or clear the marks of earlier ones, so their order decides the result. Then the line
  // is written once, with the format of each marker before its character. Positions count from 1,
  // and n is the place after the last character, where a closing reset can stand.
  std::string render(const std::string& L) {
    // Searches from a 1-based start and returns a 1-based position, 0 when nothing is found. An
    // empty needle is found at the start itself, which is why the block skip below also tests for
    // an empty text.
    const auto instr = [](int start, const std::string& hay, const std::string& needle) {
      if (needle.empty()) return start;
      const size_t p = hay.find(needle, size_t(start - 1));
      return p == std::string::npos ? 0 : int(p + 1);
    };
    std::string U = L;
    for (auto& c : U) {
      const auto u = static_cast<unsigned char>(c);
      // Latin-1 small letters lie 32 above their capitals. 0xF7 is the division sign and 0xFF has
      // no capital in Latin-1, so both stay as they are.
      if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = char(u - 32);
    }
    const int n = int(L.size()) + 1;
    std::vector<int> mk(size_t(n) + 2, 0);
    const std::string b = toRtfBytes(blockSkipText(r_));
    int p = instr(1, U, b);
    // The character counts as a block skip only at positions 1 to 4. Such a line passes over all
    // code searches, so carried_ stays as it was, but the comment search below still runs.
    const bool skip = !b.empty() && p > 0 && p < 5;
    if (skip) {
      mk[size_t(p)] = 13;
      mk[size_t(n)] = 28;
    } else {
      // Set before the code search, so a code found in the first column replaces it.
      if (byModes_) mk[1] = carried_;
      if (U.find('G') != std::string::npos) {
        // The row order matters: the last motion row found sets carried_, wherever the codes stand
        // in the line. Each row marks one place at most.
        const char* forms[][2] = {{"G00", "G0"}, {"G01", "G1"}, {"G02", "G2"}, {"G03", "G3"}, {"G41", ""},
                                  {"G42", ""},   {"G91", ""},   {"G90", ""},   {"G40", ""}};
        for (int row = 0; row < 9; ++row) {
          const CodeMatch m = FindCode(U, forms[row][0], forms[row][1]);
          if (m.pos == 0) continue;
          const size_t after = size_t(m.pos + m.length);
          // A motion code sets its reset without asking what stands there, unlike the other rows.
          // In "G01G00" the first row marks G00 at 4, then the G01 row ends at 4 and replaces that
          // mark with the reset.
          if (row < 4) {
            mk[size_t(m.pos)] = 3 + row;
            carried_ = 3 + row;
            mk[after] = 28;
          } else if (row < 7) {
            mk[size_t(m.pos)] = 7 + (row - 4);
            if (mk[after] == 0) mk[after] = 28;
          } else if (byModes_) {
            // G90 and G40 have no format of their own here: by modes they return to the carried
            // one, by codes they get no mark.
            mk[size_t(m.pos)] = carried_;
          }
        }
      }
      if (!byModes_) {
        const std::pair<const char*, int> letters[] = {{"X", 29}, {"Y", 1}, {"Z", 2}};
        for (const auto& [letter, marker] : letters) {
          for (int from = 1;;) {
            p = instr(from, U, letter);
            if (p == 0) break;
            mk[size_t(p)] = marker;
            const int q = NumberEnd(p, U, letter);
            if (mk[size_t(q)] == 0) mk[size_t(q)] = 28;
            // Goes on one past the reset, so a letter standing exactly at q is not looked at.
            from = q + 1;
          }
        }
        for (int i = 0; i < 14; ++i) {
          if (!customCodeUsed(r_, i)) continue;
          const std::string code = toRtfBytes(r_.Sets[1].Code[size_t(i)].trimmed());
          // A final # asks for a number after the text before the first #: "P#.#" is sought as
          // "P". A single "#" is an ordinary character, and the search for # starts at index 1.
          const bool number = code.size() > 1 && code.back() == '#';
          const std::string prefix = number ? code.substr(0, code.find('#', 1)) : code;
          for (int from = 1;;) {
            p = instr(from, L, prefix);
            if (p == 0) break;
            const int at = p + int(prefix.size());
            // Without one of these characters after the prefix the match is dropped, as in "TOOL"
            // for "T#". A prefix that ends the line still counts, as in "M6 T".
            if (number && at <= int(L.size()) && std::string("0123456789.-+[").find(L[size_t(at - 1)]) == std::string::npos) {
              from = p + 1;
              continue;
            }
            const int q = number ? NumberEnd(p, L, prefix) : p + int(code.size());
            mk[size_t(p)] = 14 + i;
            if (mk[size_t(q)] == 0) mk[size_t(q)] = 28;
            // Clears the marks that the G-code and letter searches left inside the code; they
            // would change the color in the middle of it.
            for (int k = p + 1; k < q; ++k) mk[size_t(k)] = 0;
            // Continues at q itself, so a code that follows directly is found and its mark
            // replaces the reset just set.
            from = q;
          }
        }
      }
    }
    const std::string pair = toRtfBytes(CommentPair(r_));
    // This step comes last so that the comment wins over codes inside it. In "N5 (MAX X 5" the
    // opener is at 4 and no closer follows, so q becomes 11, the reset goes to 12, and the marks
    // of both X are cleared.
    if (pair.size() == 2 && (p = instr(1, U, pair.substr(0, 1))) > 0) {
      mk[size_t(p)] = 10;
      int q = instr(p + 1, U, pair.substr(1, 1));
      if (q == 0) q = n - 1;
      if (mk[size_t(q + 1)] == 0) mk[size_t(q + 1)] = 28;
      for (int k = p + 1; k <= q; ++k) mk[size_t(k)] = 0;
    }
    std::string out;
    // Starting with the reset means that a reset before any color writes nothing.
    int last = 28;
    // Runs to n, one past the text, so that a mark there is written too; no character follows it.
    for (int i = 1; i <= n; ++i) {
      int m = mk[size_t(i)];
      if (m > 0) {
        // A marker equal to the last one written becomes 0, whose text is empty, so a running
        // format is not repeated.
        if (m == last) m = 0;
        else last = m;
      }
      out += slot_[size_t(m)];
      if (i < n) {
        const char c = L[size_t(i - 1)];
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
      }
    }
    return out;
  }

 private:
  // Held by reference: the scheme must outlive this object and stay unchanged while lines are
  // rendered.
  const SchemeRecord& r_;
  bool byModes_;
  std::string slot_[30];
  // G00 is the mode until a line names another.
  int carried_ = 3;
};

TEST(Colorizer, AgreesWithTheStepsWrittenOutOnRandomLines) {
  // The custom codes cover plain, numbered and lower-case forms, one that overlaps G41, and a lone
  // "#". The fixed seed gives the same lines on each run, so a difference can be repeated.
  SchemeRecord scheme = tokenScheme({"M3", "T#", "P#.#", "S#", "xy", "G4", "#"});
  scheme.Sets[0].Code[CatComment] = ";";
  std::mt19937 rng(5);
  const std::string alphabet = "GGGXYZxyzgMTPS0123456789.-+/ ;({}\\[#N\xe9\xc9\xf7\xd7\xff";
  for (const auto& [byModes, skip] : {std::pair(Modes, "/"), std::pair(Codes, "/"), std::pair(Modes, "\xc9"), std::pair(Codes, "\xd7")}) {
    // A Latin-1 capital as the block-skip character is found through the
    // upper case of its small letter; the multiplication sign has none.
    scheme.Sets[0].Code[CatBlockSkip] = QString::fromLatin1(skip);
    // Both are built after the block-skip character is set and kept for all 20000 lines, so the
    // carried mode is compared along with each line's text.
    LineColorizer fast(scheme, byModes);
    ReferenceColorizer slow(scheme, byModes);
    for (int i = 0; i < 20000; ++i) {
      std::string line(size_t(rng() % 24), ' ');
      for (auto& c : line) c = alphabet[rng() % alphabet.size()];
      std::string got;
      fast.renderLine(line, got);
      ASSERT_EQ(got, slow.render(line)) << (byModes ? "modes: " : "codes: ") << line;
    }
  }
}

// A line of about 200000 characters must give the same bytes through the file pass as through
// renderLine, which appends to the string it gets.
TEST(Colorizer, LongLinesWriteAsShortOnes) {
  test::TestWorld w(false);
  NoProgress none;
  const SchemeRecord scheme = tokenScheme({"T#"});
  std::string longLine;
  while (longLine.size() < 200000) longLine += "X1.5 T2 {G1} ";
  const QString in = w.write("long.nc", QByteArray::fromStdString("G01 X0\r\n" + longLine + "\r\nY2"));
  ASSERT_EQ(colorizeFile(in, w.path("TEMP3.TXT"), scheme, Codes, none).status, ColorizeResult::Done);
  LineColorizer c(scheme, Codes);
  std::string expected = toRtfBytes(RtfPrologue(scheme)) + "\r\n";
  const std::string lines[] = {"G01 X0", longLine, "Y2"};
  for (int i = 0; i < 3; ++i) {
    expected += toRtfBytes(ParagraphPrefix(scheme, i == 0));
    c.renderLine(lines[i], expected);
    expected += "\r\n";
  }
  expected += "\\par}\r\n";
  EXPECT_TRUE(test::TestWorld::read(w.path("TEMP3.TXT")).toStdString() == expected);
}

}  // namespace
