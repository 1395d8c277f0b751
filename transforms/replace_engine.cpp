#include "transforms/replace_engine.h"

#include <array>

namespace qv {

namespace {

// Latin-1 letters folded to lower case, for the search that ignores case.
const std::array<unsigned char, 256>& foldTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
      int f = c;
      if (c >= 'A' && c <= 'Z') f = c + 32;
      if (c >= 0xC0 && c <= 0xDE && c != 0xD7) f = c + 32;
      t[size_t(c)] = static_cast<unsigned char>(f);
    }
    return t;
  }();
  return table;
}

size_t findIgnoringCase(std::string_view line, std::string_view find, size_t from) {
  const auto& fold = foldTable();
  if (find.size() > line.size()) return std::string_view::npos;
  const unsigned char first = fold[static_cast<unsigned char>(find[0])];
  const size_t last = line.size() - find.size();
  for (size_t i = from; i <= last; ++i) {
    if (fold[static_cast<unsigned char>(line[i])] != first) continue;
    size_t k = 1;
    while (k < find.size() &&
           fold[static_cast<unsigned char>(line[i + k])] == fold[static_cast<unsigned char>(find[k])])
      ++k;
    if (k == find.size()) return i;
  }
  return std::string_view::npos;
}

// The match test on a line that may have been changed before `from`: `before`
// is the character in front of line[from] as the line now stands (a space at
// the line's start). Comment positions count from 1 in the line as read.
// Returns the index of the accepted hit, or npos.
size_t matchFrom(std::string_view line, size_t from, std::string_view find, int flags, char before,
                 int commentOpen, int commentClose) {
  if (find.empty() || from >= line.size()) return std::string_view::npos;
  const size_t at = (flags & MatchCaseFlag) ? line.find(find, from) : findIgnoringCase(line, find, from);
  if (at == std::string_view::npos || flags == 0) return at;
  if (flags & WholeWordFlag) {
    const char b = at == from ? before : line[at - 1];
    const size_t after = at + find.size();
    const char a = after < line.size() ? line[after] : ' ';
    if (b != ' ' || a != ' ') return std::string_view::npos;
  }
  if (flags & ExcludeCommentsFlag) {
    const int64_t p = int64_t(at) + 1;
    if (commentOpen > 0 && commentOpen < p && p < commentClose) return std::string_view::npos;
  }
  return at;
}

}  // namespace

int MatchWord(int start, std::string_view line, std::string_view find, int flags, int commentOpen,
              int commentClose) {
  const size_t from = start > 1 ? size_t(start) - 1 : 0;
  const char before = from == 0 || from > line.size() ? ' ' : line[from - 1];
  const size_t at = matchFrom(line, from, find, flags, before, commentOpen, commentClose);
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

int ReplaceInLine(std::string_view line, std::string_view find, std::string_view replacement, int flags,
                  const CommentChars& comments, std::string& changed, std::vector<HitSpan>& hits,
                  bool keepText) {
  changed.clear();
  hits.clear();
  // Positions in the line as read; every later hit is looked for in the rest
  // of that line, so comparing with them is comparing with the comment as it
  // stands after the replacements made before it.
  const int open = firstPosition(line, comments.open);
  const int close = firstPosition(line, comments.close);
  size_t consumed = 0;
  char before = ' ';
  int count = 0;
  for (;;) {
    const size_t at = matchFrom(line, consumed, find, flags, before, open, close);
    if (at == std::string_view::npos) break;
    changed.append(line.data() + consumed, at - consumed);
    const auto start = int32_t(changed.size());
    changed.append(keepText ? line.substr(at, find.size()) : replacement);
    hits.push_back({start, int32_t(changed.size())});
    before = changed.empty() ? ' ' : changed.back();
    consumed = at + find.size();
    ++count;
  }
  changed.append(line.data() + consumed, line.size() - consumed);
  return count;
}

PassOutcome ReplaceAndFormatFile(const QString& in, const QString& out, const ReplaceRequest& request,
                                 const RtfPassPieces& pieces, Progress& progress) {
  PassOutcome result;
  try {
    if (!HasPassLineEnds(in)) {
      result.status = PassOutcome::BadLineEnds;
      return result;
    }
    const bool emptyLastLine = EndsWithLineEnd(in);
    PassInput input(in);
    PassOutput output(out);
    LineProgress bar(progress, request.lineCount);
    output.writeLine(pieces.header);
    std::string line, changed, scratch;
    std::vector<HitSpan> hits;
    const std::vector<HitSpan> none;
    int64_t lineNumber = 0;
    while (input.readLine(line)) {
      bar.beforeLine(lineNumber);
      ++lineNumber;
      if (lineNumber >= request.firstLine && lineNumber <= request.lastLine) {
        result.count += ReplaceInLine(line, request.find, request.replacement, request.flags, pieces.comments,
                                      changed, hits, request.highlightOnly);
        writeMarkedLine(output, lineNumber == 1, changed, hits, pieces, scratch);
      } else {
        writeMarkedLine(output, lineNumber == 1, line, none, pieces, scratch);
      }
      if (bar.stopRequested()) {
        output.close();
        result.status = PassOutcome::Cancelled;
        return result;
      }
    }
    if (emptyLastLine) writeMarkedLine(output, lineNumber == 0, {}, none, pieces, scratch);
    output.writeLine(pieces.trailer);
    output.close();
  } catch (const VbError& e) {
    result.status = PassOutcome::Failed;
    result.error = e;
  }
  return result;
}

}  // namespace qv
