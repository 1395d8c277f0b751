#include "transforms/renumber.h"

#include <charconv>
#include <cstring>

#include "app/pass_files.h"
#include "app/vb_error.h"

namespace qv {

namespace {

// 1-based position of the first occurrence, 0 when absent (or nothing sought).
size_t position(std::string_view line, std::string_view what) {
  if (what.empty()) return 0;
  const size_t p = what.size() == 1 ? line.find(what.front()) : line.find(what);
  return p == std::string_view::npos ? 0 : p + 1;
}

bool allSpaces(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The characters of a number after the sequence character: "+", ",", "-",
// ".", "/" and the digits (codes 43 to 57).
bool isNumberChar(char c) { return c >= 43 && c <= 57; }

}  // namespace

int32_t BoxNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
    negative = text.at(i) == QLatin1Char('-');
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
    value = value * 10 + (text.at(i).unicode() - '0');
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) throw VbError(6, vbErrorDescription(6));
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
    throw VbError(6, vbErrorDescription(6));
  return int32_t(value);
}

Renumberer::Renumberer(RenumberOptions options) : opt_(std::move(options)), seqNumber_(opt_.start) {
  if (opt_.seqChr.empty()) throw VbError(5, vbErrorDescription(5));
  digitCount_ = int(std::to_chars(digits_, digits_ + sizeof digits_, seqNumber_).ptr - digits_);
}

bool Renumberer::IsSkipLine(std::string_view line) const {
  if (opt_.skipChars.empty()) return false;
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  return opt_.skipChars.find(line[first]) != std::string::npos;
}

char* Renumberer::writeNumber(char* w) {
  // A fixed-size copy of the whole digit buffer (room() allows for it);
  // only digitCount_ of it counts.
  std::memcpy(w, digits_, sizeof digits_);
  w += digitCount_;
  // The addition is checked: a number that would leave the 32-bit range
  // stops the run instead of wrapping into nonsense.
  int32_t next;
  if (__builtin_add_overflow(seqNumber_, opt_.step, &next)) throw VbError(6, vbErrorDescription(6));
  if (opt_.step != 0) {
    if (seqNumber_ >= 0 && opt_.step > 0 && addStepToDigits()) {
      // The decimal text was advanced in place.
    } else {
      digitCount_ = int(std::to_chars(digits_, digits_ + sizeof digits_, next).ptr - digits_);
    }
  }
  seqNumber_ = next;
  return w;
}

// Adds the (positive) step to the decimal text of a non-negative number, digit
// by digit from the right: far cheaper than writing the number anew, since a
// step touches only its own few digits. False when the text grows a digit.
bool Renumberer::addStepToDigits() {
  int32_t step = opt_.step;
  int carry = 0;
  for (int i = digitCount_ - 1; step > 0 || carry; --i) {
    if (i < 0) return false;
    int d = digits_[i] - '0' + step % 10 + carry;
    step /= 10;
    carry = d >= 10;
    digits_[i] = char('0' + d - 10 * carry);
  }
  return true;
}

size_t Renumberer::room(std::string_view line) const { return line.size() + opt_.seqChr.size() + sizeof digits_; }

std::string Renumberer::transformLine(std::string_view line, int64_t counter) {
  std::string out;
  transformLine(line, counter, out);
  return out;
}

void Renumberer::transformLine(std::string_view line, int64_t counter, std::string& out) {
  out.resize(room(line));
  out.resize(size_t(transformTo(line, counter, out.data()) - out.data()));
}

namespace {

// Copies s to w. The pieces of a renumbered line are mostly empty or one
// character (the sequence character, the text in front of it), which need
// no library call.
inline char* put(char* w, std::string_view s) {
  switch (s.size()) {
    case 0: return w;
    case 1: *w = s.front(); return w + 1;
    default: std::memcpy(w, s.data(), s.size()); return w + s.size();
  }
}

}  // namespace

char* Renumberer::transformTo(std::string_view line, int64_t counter, char* w) {
  if (counter < opt_.firstLine || counter > opt_.lastLine || allSpaces(line) || IsSkipLine(line))
    return put(w, line);
  const std::string_view S = opt_.seqChr;
  const std::string_view C = opt_.commentChars;
  // Most numbered lines start with their sequence character.
  size_t s = (S.size() == 1 && !line.empty() && line.front() == S.front()) ? 1 : position(line, S);
  // c, the comment's position, is only needed in full by method 2; the other
  // methods only ask whether a comment starts before the sequence character,
  // which a search of the text in front of it answers.
  size_t c = 0;
  bool seqInComment;
  if (opt_.method == RenumberNonComment) {
    c = position(line, C);
    seqInComment = c >= 1 && c < s;
  } else {
    seqInComment = s > 1 && !C.empty() && position(line.substr(0, s - 2 + C.size()), C) != 0;
  }

  auto prependNumber = [&] {
    w = writeNumber(put(w, S));
    return put(w, line);
  };

  switch (opt_.method) {
    case RenumberAllLines:
      if (seqInComment) s = 0;
      if (s == 0) return prependNumber();
      break;
    case RenumberExistingOnly:
      if (seqInComment || s == 0) return put(w, line);
      break;
    default:  // all non-comment lines
      if ((c >= 1 && s == 0) || seqInComment) return put(w, line);
      if (s == 0) return prependNumber();
      break;
  }

  // The line has a sequence word: replace its number, or drop a lone word.
  const std::string_view left = line.substr(0, s - 1);
  size_t numberEnd = s - 1 + S.size();
  while (numberEnd < line.size() && isNumberChar(line[numberEnd])) ++numberEnd;
  const std::string_view rest = line.substr(numberEnd);
  if (allSpaces(rest) || (opt_.method == RenumberNonComment && c >= 1)) return put(put(w, left), rest);
  w = writeNumber(put(put(w, left), S));
  return put(w, rest);
}

bool RenumberLines(const QString& inputPath, const QString& outputPath, const RenumberOptions& options,
                   Progress& progress) {
  Renumberer renumberer(options);
  PassInput in(inputPath);
  PassOutput out(outputPath);
  progress.start(in.size());
  std::string line;
  std::string result;
  int64_t counter = 0;
  while (in.readLine(line)) {
    ++counter;
    // Straight into the output's buffer; a line longer than the buffer goes
    // through a string of its own.
    if (char* w = out.claim(renumberer.room(line) + 2)) {
      w = renumberer.transformTo(line, counter, w);
      *w++ = '\r';
      *w++ = '\n';
      out.advance(w);
    } else {
      renumberer.transformLine(line, counter, result);
      out.writeLine(result);
    }
    if (!in.checkpoint(progress)) return false;
  }
  out.close();
  progress.report(in.consumed());
  return true;
}

}  // namespace qv
