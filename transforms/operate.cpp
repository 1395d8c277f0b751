#include "transforms/operate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace qv {

namespace {

// "+" and "-" to "9": the characters a number after an address may hold.
bool isRunChar(char c) { return c == '+' || (c >= '-' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double LeadingNumberValue(std::string_view run) {
  size_t i = 0;
  bool negative = false;
  if (i < run.size() && (run[i] == '+' || run[i] == '-')) negative = run[i++] == '-';
  const size_t numberStart = i;
  // The digits as a whole number m and the count of decimals k as they go.
  uint64_t m = 0;
  int digits = 0;
  int decimals = 0;
  while (i < run.size() && isDigit(run[i])) {
    m = m * 10 + uint64_t(run[i++] - '0');
    ++digits;
  }
  bool anyDigit = i > numberStart;
  if (i < run.size() && run[i] == '.') {
    ++i;
    const size_t fracStart = i;
    while (i < run.size() && isDigit(run[i])) {
      m = m * 10 + uint64_t(run[i++] - '0');
      ++digits;
      ++decimals;
    }
    anyDigit = anyDigit || i > fracStart;
  }
  if (!anyDigit) return 0;
  // Up to 15 digits m is exact, and so is 10^k up to 22: the one division
  // rounds correctly, as the general reader below does.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits <= 15) {
    const double v = double(m) / kPowers[decimals];
    return negative ? -v : v;
  }
  double v = 0;
  const auto r = std::from_chars(run.data() + numberStart, run.data() + i, v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    // Too many integer digits overflow; too many leading zeros after the
    // point only underflow to zero.
    const std::string_view whole = run.substr(numberStart, i - numberStart);
    if (whole.find_first_not_of('0') < whole.find('.')) throw VbError(6, vbErrorDescription(6));
    return 0;
  }
  if (r.ec != std::errc()) return 0;
  return negative ? -v : v;
}

namespace {

double apply(double old, const OperateSpec& spec) {
  double r = 0;
  switch (spec.op) {
    case '+': r = old + spec.value; break;
    case '-': r = old - spec.value; break;
    case '*': r = old * spec.value; break;
    case '/':
      if (spec.value == 0) throw VbError(11, vbErrorDescription(11));
      r = old / spec.value;
      break;
    default: throw VbError(5, vbErrorDescription(5));
  }
  if (!std::isfinite(r)) throw VbError(6, vbErrorDescription(6));
  return r;
}

}  // namespace

void OperateValue(std::string& line, int32_t p, const OperateSpec& spec, int32_t& newLen, int32_t& delta) {
  newLen = 0;
  const size_t start = size_t(std::max<int32_t>(p, 0));  // the character after the address
  size_t end = start;
  while (end < line.size() && isRunChar(line[end])) ++end;
  if (end == start) return;
  const double result = apply(LeadingNumberValue(std::string_view(line).substr(start, end - start)), spec);
  thread_local std::string text;
  text.clear();
  spec.picture.format(result, text);
  line.replace(start, end - start, text);
  newLen = int32_t(text.size()) + 1;
  delta = int32_t(text.size()) - int32_t(end - start);
}

int OperateLine(std::string& line, const std::string& addresses, const OperateSpec& spec, bool excludeComments,
                const CommentChars& comments, std::vector<HitSpan>& hits, std::optional<VbError>& lastError) {
  hits.clear();
  int open = firstPosition(line, comments.open);
  int close = firstPosition(line, comments.close);
  int count = 0;
  // Each address is one pass over the line that builds the changed line anew
  // and moves the words changed by the addresses before it in one sweep, so
  // a line with a hundred thousand words takes linear time, not quadratic.
  std::string out, word;
  std::vector<HitSpan> current;
  // Addresses that are not letters (a damaged history can hold any) may
  // change one another's numbers; overlapping spans are merged and all are
  // kept inside the line, so that the marked line is always well formed.
  const auto normalize = [&] {
    hits.insert(hits.end(), current.begin(), current.end());
    std::sort(hits.begin(), hits.end(), [](const HitSpan& x, const HitSpan& y) { return x.start < y.start; });
    const auto len = int32_t(line.size());
    size_t kept = 0;
    for (HitSpan h : hits) {
      h.start = std::clamp(h.start, 0, len);
      h.end = std::clamp(h.end, h.start, len);
      if (kept > 0 && h.start < hits[kept - 1].end) {
        hits[kept - 1].end = std::max(hits[kept - 1].end, h.end);
      } else if (h.end > h.start) {
        hits[kept++] = h;
      }
    }
    hits.resize(kept);
  };
  for (size_t a = 0; a < addresses.size(); ++a) {
    const char address = addresses[a];
    if (addresses.find(address) < a) continue;  // a repeated letter would operate twice
    size_t at = line.find(address);
    if (at == std::string::npos) continue;
    out.clear();
    current.clear();
    size_t copied = 0;   // bytes of line already in out
    int32_t shift = 0;   // where out stands against line, for what follows
    size_t passed = 0;   // hits of earlier addresses that lie before the last change
    while (at != std::string::npos) {
      const auto here = int32_t(at) + shift;  // the address in the line as changed so far
      const int32_t p = here + 1;
      if (excludeComments && open > 0 && open < p && p < close) break;
      size_t end = at + 1;
      while (end < line.size() && isRunChar(line[end])) ++end;
      word.assign(line, at, end - at);
      int32_t newLen = 0;
      int32_t delta = 0;
      try {
        OperateValue(word, 1, spec, newLen, delta);
      } catch (const VbError& e) {
        lastError = e;
        newLen = 0;
      }
      if (newLen == 0) break;
      ++count;
      out.append(line, copied, at - copied);
      out += word;
      copied = end;
      // Earlier words that start after this one move with its change; one
      // whose number holds this change grows or shrinks with it.
      while (passed < hits.size() && hits[passed].start <= int32_t(at)) {
        hits[passed].start += shift;
        hits[passed].end += shift;
        ++passed;
      }
      if (passed > 0 && hits[passed - 1].end > here) hits[passed - 1].end += delta;
      current.push_back({here, here + newLen});
      if (open > p) open += delta;
      if (close > p) close += delta;
      shift += delta;
      at = line.find(address, end);
    }
    for (size_t i = passed; i < hits.size(); ++i) {
      hits[i].start += shift;
      hits[i].end += shift;
    }
    if (!current.empty()) {
      out.append(line, copied, std::string::npos);
      line.swap(out);
    }
    normalize();
    current.clear();
  }
  return count;
}

namespace {

// A changed word is its address and a number written by the picture, which
// need no escape unless the picture (any text the user typed) or a damaged
// address holds a character that RTF reads as markup.
bool hitsNeedEscape(std::string_view line, const std::vector<HitSpan>& hits) {
  for (const HitSpan& h : hits)
    for (int32_t i = h.start; i < h.end; ++i) {
      const char c = line[size_t(i)];
      if (c == '\\' || c == '{' || c == '}' || c == '\n' || c == '\r') return true;
    }
  return false;
}

}  // namespace

PassOutcome OperateFile(const QString& in, const QString& out, const OperateRequest& request,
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
    std::string line, scratch;
    std::vector<HitSpan> hits;
    int64_t lineNumber = 0;
    while (input.readLine(line)) {
      bar.beforeLine(lineNumber);
      ++lineNumber;
      hits.clear();
      if (lineNumber >= request.firstLine && lineNumber <= request.lastLine)
        result.count += OperateLine(line, request.addresses, request.spec, request.excludeComments,
                                    pieces.comments, hits, result.error);
      writeMarkedLine(output, lineNumber == 1, line, hits, pieces, scratch, hitsNeedEscape(line, hits));
      if (bar.stopRequested()) {
        output.close();
        result.status = PassOutcome::Cancelled;
        return result;
      }
    }
    if (emptyLastLine) {
      hits.clear();
      writeMarkedLine(output, lineNumber == 0, {}, hits, pieces, scratch);
    }
    output.writeLine(pieces.trailer);
    output.close();
  } catch (const VbError& e) {
    result.status = PassOutcome::Failed;
    result.error = e;
  }
  return result;
}

}  // namespace qv
