#include "editor/spacing.h"

#include <cstdint>
#include <cstring>

#include "app/pass_files.h"

namespace qv {

namespace {

// Where the untouched tail of a line starts: just after the first character
// of the first comment string, or the line's end without one.
size_t headLength(std::string_view line, std::string_view comment) {
  if (comment.empty()) return line.size();
  const size_t p = line.find(comment);
  return p == std::string_view::npos ? line.size() : p + 1;
}

bool isNumberChar(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool isLetter(unsigned char c) { return unsigned((c | 0x20) - 'a') < 26; }

// The first place at or after from (from >= 1) where a letter A to Z, in
// either case, directly follows a digit or a period: where Add Spaces puts a
// space. n when there is none. Sixteen characters are tested at a time,
// since a spaced program has no such place on most lines.
size_t nextSpacePlace(const char* p, size_t from, size_t n) {
  size_t i = from;
#if defined(__GNUC__)
  using V = unsigned char __attribute__((vector_size(16)));
  for (; i + 16 <= n; i += 16) {
    V cur, prev;
    std::memcpy(&cur, p + i, 16);
    std::memcpy(&prev, p + i - 1, 16);
    const auto letter = (V)((cur | 0x20) - 'a') < 26;
    const auto number = ((V)(prev - '0') < 10) | (prev == '.');
    const auto hit = letter & number;
    uint64_t halves[2];
    std::memcpy(halves, &hit, 16);
    if (halves[0] | halves[1]) break;
  }
#endif
  for (; i < n; ++i)
    if (isLetter(static_cast<unsigned char>(p[i])) && isNumberChar(static_cast<unsigned char>(p[i - 1]))) return i;
  return n;
}

// The head with the spaces at both of its ends trimmed. Trimming the head
// before the transform gives the same result as after it: a space is only
// ever inserted between a number and a letter, never at either end, and the
// flag is off after leading spaces anyway.
std::string_view trimmedHead(std::string_view line, size_t headLen) {
  size_t b = 0;
  while (b < headLen && line[b] == ' ') ++b;
  size_t e = headLen;
  while (e > b && line[e - 1] == ' ') --e;
  return line.substr(b, e - b);
}

// Writes the transformed, trimmed head and then the tail as it stands to w,
// which has room for expandRoom(line) bytes; returns the end.
size_t expandRoom(std::string_view line) { return 2 * line.size(); }
char* expandTo(std::string_view line, std::string_view comment, char* w) {
  const size_t headLen = headLength(line, comment);
  const std::string_view head = trimmedHead(line, headLen);
  // Copy the runs between the places that get a space.
  size_t runStart = 0;
  if (!head.empty()) {
    for (size_t i = nextSpacePlace(head.data(), 1, head.size()); i < head.size();
         i = nextSpacePlace(head.data(), i + 1, head.size())) {
      std::memcpy(w, head.data() + runStart, i - runStart);
      w += i - runStart;
      *w++ = ' ';
      runStart = i;
    }
  }
  std::memcpy(w, head.data() + runStart, head.size() - runStart);
  w += head.size() - runStart;
  const std::string_view tail = line.substr(headLen);
  std::memcpy(w, tail.data(), tail.size());
  return w + tail.size();
}

size_t condenseRoom(std::string_view line) { return line.size(); }
char* condenseTo(std::string_view line, std::string_view comment, char* w) {
  const size_t headLen = headLength(line, comment);
  for (size_t i = 0; i < headLen; ++i) {
    // Branch-free: every character is stored, a space is overwritten next.
    *w = line[i];
    w += line[i] != ' ';
  }
  const std::string_view tail = line.substr(headLen);
  std::memcpy(w, tail.data(), tail.size());
  return w + tail.size();
}

template <typename Room, typename To>
std::string toString(std::string_view line, std::string_view comment, Room room, To to) {
  std::string out(room(line), '\0');
  out.resize(size_t(to(line, comment, out.data()) - out.data()));
  return out;
}

// Each line is written straight into the output's buffer; a line longer than
// the buffer goes through a string of its own.
template <typename Room, typename To>
bool runPass(const QString& inputPath, const QString& outputPath, const QString& comment, Progress& progress,
             Room room, To to) {
  const std::string commentText = passText(comment);
  PassInput in(inputPath);
  PassOutput out(outputPath);
  progress.start(in.size());
  std::string line;
  while (in.readLine(line)) {
    if (char* w = out.claim(room(line) + 2)) {
      w = to(line, commentText, w);
      *w++ = '\r';
      *w++ = '\n';
      out.advance(w);
    } else {
      out.writeLine(toString(line, commentText, room, to));
    }
    if (!in.checkpoint(progress)) return false;
  }
  out.close();
  progress.report(in.consumed());
  return true;
}

}  // namespace

std::string ExpandLine(std::string_view line, std::string_view comment) {
  return toString(line, comment, expandRoom, expandTo);
}

std::string CondenseLine(std::string_view line, std::string_view comment) {
  return toString(line, comment, condenseRoom, condenseTo);
}

bool ExpandFile(const QString& inputPath, const QString& outputPath, const QString& comment, Progress& progress) {
  return runPass(inputPath, outputPath, comment, progress, expandRoom, expandTo);
}

bool CondenseFile(const QString& inputPath, const QString& outputPath, const QString& comment, Progress& progress) {
  return runPass(inputPath, outputPath, comment, progress, condenseRoom, condenseTo);
}

}  // namespace qv
