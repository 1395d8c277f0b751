#pragma once
// The G-code colorizer pass: a plain-text part program in, a complete RTF
// document out, colored by the scheme in one of two views.
//
//  * By modes: every line starts in the color of the motion mode in force
//    (G00, G01, G02, G03, carried from line to line and starting at G00) and
//    changes color where a mode code stands; G41, G42 and G91 color the rest
//    of their line, G40 and G90 go back to the carried mode.
//  * By codes: the G-codes, the X, Y and Z words with their numbers and the
//    scheme's custom codes are colored in place, everything else is normal
//    text.
//
// Comments and block-skip lines are colored in both views.
//
// The pass touches no widget. The editor window wires it up (wait cursor,
// status text "Processing... [Esc] to cancel", the progress window above 200
// lines, then ReloadDocument of the output as rich text and FileUndoable):
//
//   app().CancelRequested = false;
//   const ColorizeResult r = colorizeFile(input, app().Temp3File, app().SchemeBuffer,
//                                         viewByModes, progressOfTheWindow);
//   switch (r.status) {
//     case ColorizeResult::Done:            reload Temp3File as RTF; break;
//     case ColorizeResult::NoInput:         nothing happens; break;
//     case ColorizeResult::LineEndsRefused: show lineEndsMessage(); break;
//     case ColorizeResult::Cancelled:       "Operation canceled by user."; break;
//     case ColorizeResult::Failed:          colorizeErrorMessage(*r.error); break;
//   }
//
// Progress: for more than 200 lines the pass calls progress.start(lines) and
// then, every lines / 100 lines (at least 1), progress.report(count) followed
// by progress.cancelled(); a true answer stops the pass at once. The window's
// Progress sets the progress window's value, lets pending events run and
// answers with CancelRequested (clearing it). Up to 200 lines there are no
// reports and no cancel.
//
// A failed run (input unreadable, output not fully written) never reloads:
// the output may be cut short, and showing it would put a truncated program
// in front of the user.

#include <QString>
#include <array>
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

// ---- Counting lines.

struct LineCount {
  int64_t lines = -1;   // line feeds in the file; -1 when refused or unreadable
  bool lfOnly = false;  // refused: at least one line feed and no carriage return
};

// Reads the whole file. A file with line feeds but no carriage return at all
// is refused (lfOnly, and the caller shows lineEndsMessage()); a read error
// gives -1 without lfOnly and without a message.
LineCount CountLines(const QString& path);

QString lineEndsMessage();

// ---- Finding codes (positions count from 1, 0 means not found).

// The word mask of a text: every letter A-Z starts a word preceded by a space,
// digits stay in their word, anything else is a space: «G01X1.5» gives
// « G01 X1 5» (twice the text's length, padded with spaces).
std::string wordMask(std::string_view text);

// Keeps the mask of the current line so that it is built once per line, not
// once per code searched.
class WordMaskCache {
 public:
  // Forget the cached mask (a new line).
  void invalidate() { valid_ = false; }
  const std::string& get(std::string_view text);

 private:
  std::string mask_;
  bool valid_ = false;
};

struct CodeMatch {
  int pos = 0;     // first position of the matched form in text, 0 when none
  int length = 0;  // length of the matched form
};

// A code counts only as a whole address word (G1 matches «G1 X5» and «G1X5»
// but not «G10»); the long form is tried first. The position is the first
// occurrence of the matched characters anywhere in text. cache may be null.
CodeMatch FindCode(std::string_view text, std::string_view longForm, std::string_view shortForm,
                   WordMaskCache* cache = nullptr);

// The position just after the number that follows token, searched in text
// from start: "+", "-", ".", "/" and digits belong to the number.
int NumberEnd(int start, std::string_view text, std::string_view token);

// ---- One line.

// The per-run state of the colorizer: the format table of 30 slots built from
// the scheme, the custom-code list, the comment pair, the block-skip text and
// the carried mode. Each line gets its markers in the fixed order (block
// skip, carried mode, G-codes, X/Y/Z, custom codes, comment) and is rendered
// through the format table. The G-code table is answered from the line's
// G-words, which are the words of its word mask that begin with G (built once
// per line); the results are those of FindCode, as a test checks on random
// lines.
class LineColorizer {
 public:
  LineColorizer(const SchemeRecord& scheme, bool viewByModes);

  // Appends the line's text with format codes and escapes to out (without
  // the paragraph prefix). line is Latin-1 without its line end.
  void renderLine(std::string_view line, std::string& out);
  // The same rendering as one document line: prefix, the rendered text and
  // CR LF, written straight into the output's buffer.
  void writeLine(PassOutput& out, std::string_view prefix, std::string_view line);

  int carriedMode() const { return carried_; }
  const std::string& slot(int i) const { return slots_[size_t(i)]; }

 private:
  void markLine(std::string_view line);
  void appendRendered(std::string_view line, std::string& out);
  [[gnu::always_inline]] void mark(int pos, uint8_t value) {
    if (mk_[size_t(pos)] == 0) touched_.push_back(pos);
    mk_[size_t(pos)] = value;
  }
  void sortTouched();
  void finishLine();
  void markGCodes(std::string_view u);
  void markAddresses(std::string_view u);
  void markCustomCodes(std::string_view line);
  void markComment(std::string_view u, int n);

  bool byModes_;
  std::array<std::string, 30> slots_;
  // The slots again, padded to a fixed size for fixed-size copies.
  static constexpr size_t kShortSlot = 64;
  std::array<std::array<char, kShortSlot>, 30> shortSlots_{};
  size_t longestSlot_ = 0;
  std::string scratch_;
  struct Custom {
    std::string code;    // as written in the scheme
    std::string prefix;  // for a code with number: the text before its first "#"
    bool withNumber = false;
    int category = 0;
    uint64_t seenBit = 0;
  };
  std::vector<Custom> customs_;
  std::string blockSkip_;
  char opener_ = 0, closer_ = 0;
  bool hasComment_ = false;
  int carried_ = 3;

  std::string upper_;
  // Which of the characters the searches start with occur in the line (for
  // the case-blind searches in either case): one bit each, gathered in one
  // look at each character, so most searches end here.
  enum : uint64_t {
    kSeenG = 1, kSeenX = 2, kSeenY = 4, kSeenZ = 8, kSeenOpener = 16, kSeenSkip = 32, kSeenSpecial = 64,
    kSeenNeedsUpper = kSeenG | kSeenX | kSeenY | kSeenZ | kSeenOpener | kSeenSkip,
  };
  static constexpr int kSeenFirstCustom = 7;
  std::array<uint64_t, 256> seenOf_{};
  uint64_t seen_ = 0;
  std::vector<int> touched_;  // positions given a marker in this line
  std::vector<int> hits_;     // positions of the characters the searches begin with
  size_t hitCount_ = 0;
  std::vector<uint8_t> mk_;
  struct GWord {
    int pos;     // of the "G", from 1
    int digits;  // digits right after it
  };
  std::vector<GWord> gWords_;
};

// ---- The whole file.

struct ColorizeResult {
  enum Status { Done, NoInput, LineEndsRefused, Cancelled, Failed };
  Status status = Done;
  int64_t lines = 0;             // lines counted before the run
  std::optional<VbError> error;  // for Failed
};

// The whole pass, from inputPath to outputPath (created anew).
ColorizeResult colorizeFile(const QString& inputPath, const QString& outputPath, const SchemeRecord& scheme,
                            bool viewByModes, Progress& progress);

// "The error N description occurred during the creation of the formatted output file."
QString colorizeErrorMessage(const VbError& e);

}  // namespace qv
