/*
 * Tests the replace engine from the inside out: MatchWord finds one hit, ReplaceInLine changes a
 * line and reports where its hits lie, and ReplaceAndFormatFile does this for a file and writes
 * RTF. MatchWord counts positions from 1 and returns 0 for no hit, whereas a HitSpan counts from 0
 * in the changed line and its end lies one past the hit. The file tests share a fixture that
 * writes the input, runs the pass and reads the output back, mostly with marker pieces that show
 * hits as brackets. CheckLineEnds is tested separately, together with the message it shows.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "coloring/rtf_writer.h"
#include "platform/rtf_reader.h"
#include "tests/support/test_world.h"
#include "tests/transforms/pass_test_support.h"
#include "transforms/replace_engine.h"

namespace qv {
namespace {

using test::crlfLines;
using test::markerPieces;
using test::RecordingProgress;
using test::TestWorld;

// All positions here count from 1. A 0 in open or close means the line has no such delimiter, and
// a 0 in expected means no hit.
struct MatchCase {
  int start;
  const char* line;
  const char* find;
  int flags;
  int open, close;
  int expected;
};

// Only the first occurrence at or after start is judged, and if it fails the search does not move
// on to a later one. In "G01 X1 (X1 TEST)" a search from 6 meets the X1 at 9, between the
// delimiters at 8 and 16: the result is 0 with the exclusion flag and 9 without it.
TEST(MatchWord, FirstOccurrenceDecides) {
  const MatchCase cases[] = {
      {1, "X10 X1", "X1", 0, 0, 0, 1},
      {2, "X10 X1", "X1", 0, 0, 0, 5},
      {1, "X10 X1", "X1", WholeWordFlag, 0, 0, 0},  // "X10" fails, the line is given up
      {5, "X10 X1", "X1", WholeWordFlag, 0, 0, 5},  // the space before counts, the line's end after
      {1, "X1", "X1", WholeWordFlag, 0, 0, 1},
      {1, "x1 X1", "X", 0, 0, 0, 1},
      {1, "x1 X1", "X", MatchCaseFlag, 0, 0, 4},
      {1, "x1", "X", MatchCaseFlag, 0, 0, 0},
      {1, "\xe9t\xe9", "\xc9T", 0, 0, 0, 1},  // Latin-1 letters fold too
      {1, "G01 X1 (X1 TEST)", "X1", ExcludeCommentsFlag, 8, 16, 5},
      {6, "G01 X1 (X1 TEST)", "X1", ExcludeCommentsFlag, 8, 16, 0},
      {6, "G01 X1 (X1 TEST)", "X1", 0, 8, 16, 9},     // no exclusion without the flag
      {1, "G1 ;X1", "X", ExcludeCommentsFlag, 4, 4, 5},  // equal delimiters exclude nothing
      {1, "X1 Y2)", "X", ExcludeCommentsFlag, 0, 6, 1},  // a closer without opener is no comment
      {1, "ab", "", 0, 0, 0, 0},                          // an empty find text is never found
      {3, "ab", "b", 0, 0, 0, 0},
      {0, "ab", "a", 0, 0, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchWord(c.start, c.line, c.find, c.flags, c.open, c.close), c.expected)
        << "start " << c.start << " in \"" << c.line << "\" for \"" << c.find << "\" flags " << c.flags;
}

struct LineCase {
  const char* name;
  const char* line;
  const char* find;
  const char* replacement;
  int flags;
  char open, close;
  const char* expected;
  // Spans refer to the changed line: "X1 X2" with X made XX becomes "XX1 XX2" with hits at 0 to 2
  // and 4 to 6. An empty replacement still leaves a span, with equal start and end.
  std::vector<HitSpan> hits;
};

// The search continues behind the inserted text, which is why replacing X by XX ends. A hit that
// fails the whole word or comment rule ends the work on its line, so valid hits further right stay
// unchanged.
TEST(ReplaceInLine, ReplacesAndMarks) {
  const LineCase cases[] = {
      {"grows, never loops", "X1 X2", "X", "XX", 0, '(', ')', "XX1 XX2", {{0, 2}, {4, 6}}},
      {"empty replacement", "G01 X1 Y1", "1", "", 0, '(', ')', "G0 X Y", {{2, 2}, {4, 4}, {6, 6}}},
      {"case ignored", "x1", "X", "Y", 0, '(', ')', "Y1", {{0, 1}}},
      {"case kept", "x1 X1", "x", "y", MatchCaseFlag, '(', ')', "y1 X1", {{0, 1}}},
      {"whole word given up", "X10 X1", "X1", "X2", WholeWordFlag, '(', ')', "X10 X1", {}},
      {"whole word", "G0 X1 Y1 X1", "X1", "X2", WholeWordFlag, '(', ')', "G0 X2 Y1 X2", {{3, 5}, {9, 11}}},
      {"comment excluded", "G01 X1 (X1 TEST)", "X1", "X2", ExcludeCommentsFlag, '(', ')', "G01 X2 (X1 TEST)",
       {{4, 6}}},
      {"comment not excluded without the flag", "G01 X1 (X1 TEST)", "X1", "X2", 0, '(', ')',
       "G01 X2 (X2 TEST)", {{4, 6}, {8, 10}}},
      {"semicolon pair excludes nothing", "G01 X1 ;X1", "X1", "X2", ExcludeCommentsFlag, ';', ';',
       "G01 X2 ;X2", {{4, 6}, {8, 10}}},
      {"after the comment is given up too", "X1 (X1) X1", "X1", "X2", ExcludeCommentsFlag, '(', ')',
       "X2 (X1) X1", {{0, 2}}},
      // The comment is followed through a replacement that grows the line, so
      // the hit inside it stays excluded.
      {"comment moves with growth", "X1 (X1)", "X", "XXXXXXXXXX", ExcludeCommentsFlag, '(', ')',
       "XXXXXXXXXX1 (X1)", {{0, 10}}},
      {"stray closer", "X1 Y2)", "X", "Z", ExcludeCommentsFlag, '(', ')', "Z1 Y2)", {{0, 1}}},
      {"no comment characters", "X1 (X1)", "X1", "X2", ExcludeCommentsFlag, 0, 0, "X2 (X2)", {{0, 2}, {4, 6}}},
      {"braces as text", "A{B}{", "{", "<", 0, '(', ')', "A<B}<", {{1, 2}, {4, 5}}},
  };
  for (const auto& c : cases) {
    std::string changed;
    std::vector<HitSpan> hits;
    const int n = ReplaceInLine(c.line, c.find, c.replacement, c.flags, {c.open, c.close}, changed, hits);
    EXPECT_EQ(changed, c.expected) << c.name;
    EXPECT_EQ(hits, c.hits) << c.name;
    // The returned count must match the number of spans, including the empty ones that have no
    // text to mark.
    EXPECT_EQ(n, int(c.hits.size())) << c.name;
  }
}

// Each "X1 " of three characters becomes "AB1 " of four, so the last of 14000 hits starts at 13999
// * 4 = 55996. That is beyond 32767, the limit of a signed 16-bit position.
TEST(ReplaceInLine, PositionsPastSixteenBits) {
  std::string line;
  for (int i = 0; i < 14000; ++i) line += "X1 ";
  std::string changed;
  std::vector<HitSpan> hits;
  ASSERT_EQ(ReplaceInLine(line, "X1", "AB1", 0, {}, changed, hits), 14000);
  EXPECT_EQ(hits.back(), (HitSpan{13999 * 4, 13999 * 4 + 3}));
  EXPECT_EQ(changed.size(), size_t(14000 * 4));
}

// gtest builds a new fixture object for each test, so tests do not see each other's files. Calls
// within one test do share them.
class ReplaceFileTest : public ::testing::Test {
 protected:
  QString input(const std::string& text) {
    return world.write(QStringLiteral("TEMP2.TXT"), QByteArray::fromStdString(text));
  }
  // Input and output use the same two file names on each call. If a pass writes nothing, the read
  // at the end returns what an earlier call left, so a test that repeats run and expects no output
  // must remove the file first.
  std::string run(const std::string& text, ReplaceRequest request, Progress& progress,
                  PassOutcome* outcome = nullptr, const RtfPassPieces& pieces = markerPieces()) {
    const QString out = world.path(QStringLiteral("TEMP3.TXT"));
    const PassOutcome r = ReplaceAndFormatFile(input(text), out, request, pieces, progress);
    if (outcome) *outcome = r;
    return TestWorld::read(out).toStdString();
  }
  TestWorld world{false};
};

TEST_F(ReplaceFileTest, WritesTheWholeDocumentWithRangeAndEscapes) {
  ReplaceRequest rq;
  rq.find = "{X";
  rq.replacement = "\\Y";
  rq.firstLine = 2;
  rq.lastLine = 3;
  NoProgress none;
  PassOutcome r;
  const std::string out = run(crlfLines({"{X1}", "{X2}", "A{x3}", "{X4}"}), rq, none, &r);
  EXPECT_EQ(out,
            "{\\rtf1 HEAD\r\n"
            "\\li0 \\{X1\\}\r\n"
            "\\par\\li0 [\\\\Y]2\\}\r\n"
            "\\par\\li0 A[\\\\Y]3\\}\r\n"
            "\\par\\li0 \\{X4\\}\r\n"
            "\\par\\li0 \r\n"  // the empty line after the last line end
            "\\par}\r\n");
  EXPECT_EQ(r.status, PassOutcome::Done);
  EXPECT_EQ(r.count, 2);
}

// The replacement is left empty, so a pass that used it would delete both words instead of marking
// them.
TEST_F(ReplaceFileTest, HighlightKeepsTheText) {
  ReplaceRequest rq;
  rq.find = "x1";  // found regardless of case, but the document's letters stay
  rq.highlightOnly = true;
  NoProgress none;
  PassOutcome r;
  EXPECT_EQ(run(crlfLines({"G0 X1 Y1 X1"}), rq, none, &r), "{\\rtf1 HEAD\r\n\\li0 G0 [X1] Y1 [X1]\r\n\\par\\li0 \r\n\\par}\r\n");
  EXPECT_EQ(r.count, 2);
}

TEST_F(ReplaceFileTest, LineEndsSurviveTheRoundTrip) {
  // Read back as the document control reads it, the output holds the input's
  // lines and line ends (a CR alone becomes CR LF, as the control writes it).
  struct EndCase {
    const char* name;
    std::string text;
    PassOutcome::Status status;
    const char* loaded;
  };
  const EndCase cases[] = {
      {"crlf", "A\r\nB\r\n", PassOutcome::Done, "A\r\nB\r\n"},
      {"no final end", "A\r\nB", PassOutcome::Done, "A\r\nB"},
      {"cr alone", "A\rB\r", PassOutcome::Done, "A\r\nB\r\n"},
      {"empty lines kept", "A\r\n\r\nB\r\n\r\n", PassOutcome::Done, "A\r\n\r\nB\r\n\r\n"},
      {"only a line end", "\r\n", PassOutcome::Done, "\r\n"},
      {"empty file", "", PassOutcome::Done, ""},
      {"lf alone", "A\nB\n", PassOutcome::BadLineEnds, ""},
  };
  // Real pieces are needed here because readRtf has to read the output back; the marker header is
  // only meant for comparing text.
  const RtfPassPieces pieces = rtfPassPieces(defaultSchemeRecord());
  for (const auto& c : cases) {
    ReplaceRequest rq;
    // No input contains a Q, so the cases show the formatting alone.
    rq.find = "Q";
    rq.replacement = "R";
    NoProgress none;
    PassOutcome r;
    // Otherwise the refused case, which writes nothing, would read the output of the case before
    // it.
    QFile::remove(world.path(QStringLiteral("TEMP3.TXT")));
    const std::string out = run(c.text, rq, none, &r, pieces);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status != PassOutcome::Done) {
      EXPECT_EQ(out, "") << c.name << ": nothing is written";
      continue;
    }
    EXPECT_EQ(readRtf(QByteArray::fromStdString(out)).text.toStdString(), c.loaded) << c.name;
  }
}

// Up to 200 lines nothing is reported. Above that the expected steps fit a hundredth of the line
// count, rounded down: 201 lines give a step of 2 and reports 0, 2 to 200, which makes 101, while
// 1000 lines give a step of 10 and 100 reports ending at 990.
TEST_F(ReplaceFileTest, ProgressRule) {
  struct ProgressCase {
    int lines;
    std::vector<int64_t> starts;
    size_t reports;
    int64_t lastReport;
  };
  const ProgressCase cases[] = {{150, {}, 0, 0}, {200, {}, 0, 0}, {201, {201}, 101, 200}, {1000, {1000}, 100, 990}};
  for (const auto& c : cases) {
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += "X1\r\n";
    ReplaceRequest rq;
    rq.find = "X";
    rq.replacement = "Y";
    rq.lineCount = c.lines;
    RecordingProgress progress;
    run(text, rq, progress);
    EXPECT_EQ(progress.starts, c.starts) << c.lines << " lines";
    // Fatal, because front and back below must not be called on an empty vector.
    ASSERT_EQ(progress.reports.size(), c.reports) << c.lines << " lines";
    if (c.reports) {
      EXPECT_EQ(progress.reports.front(), 0);
      EXPECT_EQ(progress.reports.back(), c.lastReport);
    }
    // The empty line after the last line end adds no poll, although it is written to the output.
    EXPECT_EQ(progress.polls, c.lines) << "a stop is looked for after every line";
  }
}

TEST_F(ReplaceFileTest, CancelStopsAfterTheCurrentLine) {
  ReplaceRequest rq;
  rq.find = "X";
  rq.replacement = "Y";
  rq.lineCount = 10;
  RecordingProgress progress(3);
  PassOutcome r;
  const std::string out = run(crlfLines({"X1", "X2", "X3", "X4", "X5"}), rq, progress, &r);
  EXPECT_EQ(r.status, PassOutcome::Cancelled);
  EXPECT_EQ(out, "{\\rtf1 HEAD\r\n\\li0 [Y]1\r\n\\par\\li0 [Y]2\r\n\\par\\li0 [Y]3\r\n");
}

// The failure comes back in the outcome and is not thrown. The fatal check on error guards the
// access to its number.
TEST_F(ReplaceFileTest, MissingInputFails) {
  ReplaceRequest rq;
  rq.find = "X";
  NoProgress none;
  const PassOutcome r = ReplaceAndFormatFile(world.path(QStringLiteral("nothing.txt")),
                                             world.path(QStringLiteral("TEMP3.TXT")), rq, markerPieces(), none);
  EXPECT_EQ(r.status, PassOutcome::Failed);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number, 53);
}

// A line feed is refused only if the file has no CR LF at all: "A\r\nB\n" passes in spite of its
// bare second end, "A\nB\n" does not. Files without line feeds pass.
TEST(CheckLineEnds, RefusesLineFeedsWithoutCrLf) {
  TestWorld world(false);
  struct EndCase {
    QByteArray bytes;
    bool ok;
  };
  // The only line feed lies at byte 100000, beyond the first block of 65536 bytes, so a check of
  // the beginning alone would miss it.
  QByteArray longLf(200000, 'A');
  longLf[100000] = '\n';
  QByteArray crAtBlockEnd(1 << 16, 'A');  // CR the last byte of one read block, LF the first of the next
  crAtBlockEnd[(1 << 16) - 1] = '\r';
  // If the two halves of the pair were not joined across the blocks, the file would seem to hold
  // only bare line feeds and be refused.
  crAtBlockEnd += "\nB\n";
  const EndCase cases[] = {{"A\r\nB\n", true}, {"A\nB\n", false}, {"AB", true},
                           {"A\rB\r", true},   {"", true},          {longLf, false},
                           {crAtBlockEnd, true}};
  for (const auto& c : cases) {
    // Cleared for each case so that the prompt count below belongs to this file alone: one after a
    // refusal, none otherwise.
    world.dialogs().clear();
    const QString path = world.write(QStringLiteral("TEMP2.TXT"), c.bytes);
    EXPECT_EQ(CheckLineEnds(path), c.ok) << c.bytes.left(20).toStdString();
    ASSERT_EQ(world.dialogs().prompts().size(), c.ok ? 0u : 1u);
    if (c.ok) continue;
    EXPECT_EQ(world.dialogs().last().text,
              QStringLiteral("This file format is not correct for this operation. Please use the junk filter "
                             "under Options and try again."));
    EXPECT_EQ(world.dialogs().last().icon, MsgIcon::Information);
  }
}

}  // namespace
}  // namespace qv
