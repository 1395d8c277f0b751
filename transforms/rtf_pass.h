#pragma once
// What Replace All, Highlight All and Operate share: each reads the document's
// plain text line by line and writes a complete RTF document in the look of
// "All Other Text", with every changed span in the look of "/Block Skip".
//
// The written document, every item one line ended by CR LF:
//   header                           the scheme's prologue
//   firstPrefix + marked line 1
//   laterPrefix + marked line 2 ...
//   trailer                          "\par}"
// A marked line is the line with "\", "{" and "}" escaped and each hit as
// highlight + text + normal.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pass_files.h"
#include "app/progress.h"
#include "app/vb_error.h"
#include "coloring/scheme_record.h"

namespace qv {

// A changed span of a line, [start, end) from 0.
struct HitSpan {
  int32_t start = 0;
  int32_t end = 0;
  bool operator==(const HitSpan&) const = default;
};

// The comment delimiters of the scheme: the opener and the closer. A zero
// character means the scheme has none, and no comment is ever found.
struct CommentChars {
  char open = 0;
  char close = 0;
};

// The RTF pieces a marked document is made of, as the file bytes.
struct RtfPassPieces {
  std::string header;       // trailing spaces removed; holds inner CR LF pairs
  std::string firstPrefix;  // paragraph prefix of the first line
  std::string laterPrefix;  // paragraph prefix of every later line
  std::string highlight;    // format of the changed spans
  std::string normal;       // the reset back to "All Other Text"
  std::string trailer;      // trailing spaces removed
  CommentChars comments;
};

// The pieces of a scheme: its prologue and closing, the paragraph prefixes on
// its indent, "/Block Skip" of set 0 as the highlight, "All Other Text" as the
// normal look, and its comment pair.
RtfPassPieces rtfPassPieces(const SchemeRecord& scheme);

// How a pass ended.
struct PassOutcome {
  enum Status {
    Done,         // the output is complete
    BadLineEnds,  // the input has line feeds but no CR LF; nothing was written
    Cancelled,    // stopped by the user; the output is incomplete
    Failed,       // a file could not be read or written; error says why
  };
  Status status = Done;
  int64_t count = 0;              // replacements, highlights or operations made
  std::optional<VbError> error;   // Failed: the cause; Done: the last error met on the way
};

// False when the file holds a line feed but no CR LF pair anywhere, which the
// passes cannot take apart into lines. Throws VbError when it cannot be read.
bool HasPassLineEnds(const QString& path);

// True when the file's last byte ends a line (CR or LF). Such a document
// shows an empty last line, which the RTF passes write as a paragraph of its
// own so that the loaded result ends in a line break as the input did.
bool EndsWithLineEnd(const QString& path);

// HasPassLineEnds with the message to the user when it is false. A file that
// cannot be read passes here; the pass then reports its error.
bool CheckLineEnds(const QString& path);

// The progress rule of the RTF passes: documents of more than 200 lines show a
// bar with the line count as its maximum, updated about 100 times per run; the
// user may stop the run after any line.
class LineProgress {
 public:
  LineProgress(Progress& progress, int64_t lineCount);
  // Before each line is read, with the number of lines read so far.
  void beforeLine(int64_t linesRead) {
    if (shown_ && linesRead % interval_ == 0) progress_.report(linesRead);
  }
  // After each line is written: true stops the run.
  bool stopRequested() { return progress_.cancelled(); }
  bool shown() const { return shown_; }
  int64_t interval() const { return interval_; }

 private:
  Progress& progress_;
  bool shown_ = false;
  int64_t interval_ = 1;
};

// Writes one document line: its paragraph prefix, the text escaped with the
// highlight and normal codes around each hit (hits sorted, not overlapping),
// and CR LF. escapeHits false: the hits' text is known to need no escape (an
// address letter with its number).
void writeMarkedLine(PassOutput& out, bool firstLine, std::string_view text, const std::vector<HitSpan>& hits,
                     const RtfPassPieces& pieces, std::string& scratch, bool escapeHits = true);

// Index (from 1) of the first occurrence of c in the line, 0 when absent or
// when c is 0.
int firstPosition(std::string_view line, char c);

}  // namespace qv
