#pragma once
// Renumbering of the sequence words (N-words): the line transform and the
// pass from file to file. The dialog collects the options; this knows no
// widget.

#include <QString>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "app/progress.h"

namespace qv {

// What to number: 0 all lines, 1 existing numbers only, 2 all lines that
// carry no comment.
enum RenumberMethod : int16_t { RenumberAllLines = 0, RenumberExistingOnly = 1, RenumberNonComment = 2 };

struct RenumberOptions {
  int32_t start = 100;           // the first number given out
  int32_t step = 1;              // added after each number given out
  int16_t method = RenumberNonComment;
  std::string seqChr = "N";      // the sequence character, never empty
  std::string skipChars = "%";   // a line whose first non-space character is one of these is left alone
  std::string commentChars = "(";  // a comment runs from here to the line's end; empty: no comments
  int32_t firstLine = 1;         // the range of lines to number, counted from 1, both ends included
  int32_t lastLine = std::numeric_limits<int32_t>::max();
};

// The whole number a number box of the dialog holds: leading spaces, an
// optional sign and the digits up to the first other character; anything
// else (an empty box included) gives 0. A value out of the 32-bit range
// throws VbError 6 "Overflow".
int32_t BoxNumber(const QString& text);

class Renumberer {
 public:
  // Throws VbError 5 when the sequence character is empty.
  explicit Renumberer(RenumberOptions options);

  // The line transformed, counter being its line number from 1. Throws
  // VbError 6 "Overflow" when advancing the number leaves the 32-bit range.
  std::string transformLine(std::string_view line, int64_t counter);
  void transformLine(std::string_view line, int64_t counter, std::string& out);

  // True when the line's first character after trimming spaces is one of the
  // skip characters. An empty or all-space line, or no skip characters: false.
  bool IsSkipLine(std::string_view line) const;

  // The same written to w, which has room for room(line) bytes; returns the
  // end of what was written.
  size_t room(std::string_view line) const;
  char* transformTo(std::string_view line, int64_t counter, char* w);

  // The number the next numbered line gets.
  int32_t SeqNumber() const { return seqNumber_; }

 private:
  char* writeNumber(char* w);
  bool addStepToDigits();

  RenumberOptions opt_;
  int32_t seqNumber_;
  char digits_[12] = {};  // the decimal text of seqNumber_
  int digitCount_ = 0;
};

// The renumbering pass from file to file, one line at a time, every line
// written with CR LF after it. Throws VbError when a file cannot be opened,
// read or written, or on overflow; false when progress asked it to stop.
bool RenumberLines(const QString& inputPath, const QString& outputPath, const RenumberOptions& options,
                   Progress& progress);

}  // namespace qv
