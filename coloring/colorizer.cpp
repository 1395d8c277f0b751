#include "coloring/colorizer.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/file_helpers.h"
#include "coloring/rtf_writer.h"

namespace qv {

namespace {

// Format-table slots beyond the categories.
constexpr int kSlotNormal = 28;
constexpr int kSlotX = 29;
constexpr int kSlotCustom = 14;

// InStr: the 1-based position of needle in hay from start on, 0 when absent.
// Program lines are short, so a plain loop beats a library call per search.
inline int instr(int start, std::string_view hay, std::string_view needle) {
  if (start < 1) start = 1;
  const size_t from = size_t(start - 1);
  if (from > hay.size()) return 0;
  if (needle.empty()) return start;
  const char* s = hay.data();
  const size_t n = hay.size();
  const char c0 = needle[0];
  if (needle.size() == 1) {
    for (size_t i = from; i < n; ++i)
      if (s[i] == c0) return int(i + 1);
    return 0;
  }
  const size_t m = needle.size();
  if (m > n) return 0;
  for (size_t i = from; i + m <= n; ++i)
    if (s[i] == c0 && std::memcmp(s + i + 1, needle.data() + 1, m - 1) == 0) return int(i + 1);
  return 0;
}

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isUpperAscii(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// Upper case of the program's single-byte characters (Latin-1 letters too).
struct UpperTable {
  unsigned char t[256];
  UpperTable() {
    for (int c = 0; c < 256; ++c) {
      int u = c;
      if (c >= 'a' && c <= 'z') u = c - 32;
      else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) u = c - 32;
      t[c] = static_cast<unsigned char>(u);
    }
  }
};
const UpperTable kUpper;

std::string latin1(const QString& s) { return toRtfBytes(s); }

// The upper case of a line, sixteen characters at a time where the processor
// allows: a-z and the Latin-1 letters from 0xE0 to 0xFE except 0xF7 lose 0x20.
void toUpper(const unsigned char* src, unsigned char* dst, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8('a'), z = _mm_set1_epi8(25);
  const __m128i e0 = _mm_set1_epi8(char(0xE0)), fe = _mm_set1_epi8(0x1E);
  const __m128i f7 = _mm_set1_epi8(char(0xF7)), bit = _mm_set1_epi8(0x20);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d1 = _mm_sub_epi8(x, a);
    const __m128i d2 = _mm_sub_epi8(x, e0);
    const __m128i lower = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d1, z), d1), _mm_cmpeq_epi8(_mm_min_epu8(d2, fe), d2));
    const __m128i m = _mm_andnot_si128(_mm_cmpeq_epi8(x, f7), lower);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_sub_epi8(x, _mm_and_si128(m, bit)));
  }
#endif
  for (; i < n; ++i) dst[i] = kUpper.t[src[i]];
}

// Mask search: the form followed by a space.
bool maskHasWord(const std::string& mask, std::string_view form) {
  const size_t m = form.size();
  const char* s = mask.data();
  for (size_t i = 0; i + m < mask.size(); ++i)
    if (s[i] == form[0] && s[i + m] == ' ' && std::memcmp(s + i + 1, form.data() + 1, m - 1) == 0) return true;
  return false;
}

}  // namespace

namespace {

// Line feeds in a block, sixteen bytes at a time where the processor allows.
int64_t countLineFeeds(const char* p, size_t n) {
  int64_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  while (i + 16 <= n) {
    // Up to 255 rounds of byte counters, then one horizontal sum.
    __m128i acc = _mm_setzero_si128();
    for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
    }
    const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    count += _mm_cvtsi128_si64(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; i < n; ++i) count += p[i] == '\n';
  return count;
}

}  // namespace

QString lineEndsMessage() {
  return QStringLiteral("This file format is not correct for this operation. "
                        "Please use the junk filter under Options and try again.");
}

LineCount CountLines(const QString& path) {
  LineCount out;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  std::vector<char> buf(1 << 20);
  int64_t lf = 0;
  bool anyCr = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    const char* p = buf.data();
    lf += countLineFeeds(p, size_t(n));
    if (!anyCr && std::memchr(p, '\r', size_t(n))) anyCr = true;
  }
  ::close(fd);
  if (lf > 0 && !anyCr) {
    out.lfOnly = true;
    return out;
  }
  out.lines = lf;
  return out;
}

namespace {
void buildWordMask(std::string_view text, std::string& mask) {
  mask.assign(2 * text.size(), ' ');
  size_t k = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (isUpperAscii(c)) {
      ++k;
      mask[i + k] = char(c);
    } else if (isDigit(c)) {
      mask[i + k] = char(c);
    }
  }
}
}  // namespace

std::string wordMask(std::string_view text) {
  std::string mask;
  buildWordMask(text, mask);
  return mask;
}

const std::string& WordMaskCache::get(std::string_view text) {
  if (!valid_) {
    buildWordMask(text, mask_);
    valid_ = true;
  }
  return mask_;
}

CodeMatch FindCode(std::string_view text, std::string_view longForm, std::string_view shortForm,
                   WordMaskCache* cache) {
  const int longAt = instr(1, text, longForm);
  const int shortAt = shortForm.empty() ? 0 : instr(1, text, shortForm);
  if (longAt == 0 && shortAt == 0) return {};
  std::string own;
  const std::string& mask = cache ? cache->get(text) : (own = wordMask(text));
  if (longAt > 0 && maskHasWord(mask, longForm)) return {longAt, int(longForm.size())};
  if (shortAt > 0 && maskHasWord(mask, shortForm)) return {shortAt, int(shortForm.size())};
  return {};
}

namespace {
// The first position from p on (1-based) that does not belong to a number.
inline int scanNumber(std::string_view text, int p) {
  const size_t n = text.size();
  while (p >= 1 && size_t(p) <= n) {
    const auto c = static_cast<unsigned char>(text[size_t(p - 1)]);
    if (c == '+' || (c >= 45 && c <= 57)) ++p;
    else break;
  }
  return p;
}
}  // namespace

int NumberEnd(int start, std::string_view text, std::string_view token) {
  return scanNumber(text, instr(start, text, token) + int(token.size()));
}

LineColorizer::LineColorizer(const SchemeRecord& s, bool viewByModes) : byModes_(viewByModes) {
  for (int i = 1; i <= 13; ++i) slots_[size_t(i)] = latin1(CategoryFormat(s, 0, i));
  for (int i = 0; i < kSchemeCategories; ++i) slots_[size_t(kSlotCustom + i)] = latin1(CategoryFormat(s, 1, i));
  if (!byModes_) slots_[kSlotNormal] = latin1(NormalTextFormat(s));
  slots_[kSlotX] = latin1(CategoryFormat(s, 0, CatX));
  for (size_t i = 0; i < slots_.size(); ++i) {
    longestSlot_ = std::max(longestSlot_, slots_[i].size());
    if (slots_[i].size() <= kShortSlot) std::memcpy(shortSlots_[i].data(), slots_[i].data(), slots_[i].size());
  }

  if (!byModes_) {
    for (int i = 0; i < kSchemeCategories; ++i) {
      if (!customCodeUsed(s, i)) continue;
      Custom c;
      c.code = latin1(s.Sets[1].Code[size_t(i)].trimmed());
      c.category = i;
      // A code ending in "#" (and longer than that) is a code followed by a
      // number; with several "#" the number starts at the first one.
      if (c.code.size() > 1 && c.code.back() == '#') {
        c.withNumber = true;
        c.prefix = c.code.substr(0, c.code.find('#', 1));
      }
      customs_.push_back(std::move(c));
    }
  }
  const QString pair = CommentPair(s);
  if (pair.size() == 2) {
    hasComment_ = true;
    opener_ = latin1(pair.left(1))[0];
    closer_ = latin1(pair.mid(1, 1))[0];
  }
  blockSkip_ = latin1(blockSkipText(s));

  // One bit per search: set for the characters a case-blind search looks for
  // (in either case) and for the exact first characters of the custom codes.
  const auto inUpper = [&](char ch, uint64_t bit) {
    for (int c = 0; c < 256; ++c)
      if (kUpper.t[c] == static_cast<unsigned char>(ch)) seenOf_[size_t(c)] |= bit;
  };
  const auto inLine = [&](char ch, uint64_t bit) { seenOf_[static_cast<unsigned char>(ch)] |= bit; };
  inUpper('G', kSeenG);
  if (!byModes_) {
    inUpper('X', kSeenX);
    inUpper('Y', kSeenY);
    inUpper('Z', kSeenZ);
  }
  if (hasComment_) inUpper(opener_, kSeenOpener);
  if (!blockSkip_.empty()) inUpper(blockSkip_[0], kSeenSkip);
  // An LF inside a line (mixed line ends) is written as an escape too.
  for (char ch : {'\\', '{', '}', '\n'}) inLine(ch, kSeenSpecial);
  for (size_t i = 0; i < customs_.size(); ++i) {
    customs_[i].seenBit = uint64_t(1) << (kSeenFirstCustom + i);
    inLine(customs_[i].code[0], customs_[i].seenBit);
  }
}

void LineColorizer::markGCodes(std::string_view u) {
  // The G-words of the line, found once: each "G" with the run of digits after
  // it. They are the words of the line's word mask that begin with G, which is
  // all the table below asks about: a form occurs at a G whose digits begin
  // with the form's digits, and stands as a whole word in the mask where its
  // digits are all the digits there.
  gWords_.clear();
  const char* s = u.data();
  const int len = int(u.size());
  for (size_t h = 0; h < hitCount_; ++h) {
    const int i = hits_[h] - 1;
    if (s[i] != 'G') continue;
    int d = 0;
    while (i + 1 + d < len && isDigit(static_cast<unsigned char>(s[i + 1 + d]))) ++d;
    gWords_.push_back({i + 1, d});
  }
  // FindCode on the G-words: the first occurrence of the form, if the form
  // is also a whole word somewhere in the line.
  const auto find = [&](std::string_view digits, int& first) {
    first = 0;
    bool whole = false;
    const int n = int(digits.size());
    for (const GWord& w : gWords_) {
      if (w.digits < n || s[w.pos] != digits[0] || (n > 1 && s[w.pos + 1] != digits[1])) continue;
      if (first == 0) first = w.pos;
      if (w.digits == n) whole = true;
    }
    return whole;
  };

  struct Row {
    std::string_view longDigits;
    std::string_view shortDigits;
    uint8_t marker;
    enum { Motion, Modal, Back } kind;
  };
  static constexpr Row rows[] = {
      {"00", "0", 3, Row::Motion}, {"01", "1", 4, Row::Motion}, {"02", "2", 5, Row::Motion},
      {"03", "3", 6, Row::Motion}, {"41", "", 7, Row::Modal},   {"42", "", 8, Row::Modal},
      {"91", "", 9, Row::Modal},   {"90", "", 0, Row::Back},    {"40", "", 0, Row::Back},
  };
  for (const Row& row : rows) {
    int pos = 0, length = 0, first = 0;
    if (find(row.longDigits, first)) {
      pos = first;
      length = 1 + int(row.longDigits.size());
    } else if (!row.shortDigits.empty() && find(row.shortDigits, first)) {
      pos = first;
      length = 1 + int(row.shortDigits.size());
    }
    if (pos == 0) continue;
    const size_t after = size_t(pos + length);
    switch (row.kind) {
      case Row::Motion:
        mark(pos, row.marker);
        carried_ = row.marker;
        mark(int(after), kSlotNormal);
        break;
      case Row::Modal:
        mark(pos, row.marker);
        if (mk_[after] == 0) mark(int(after), kSlotNormal);
        break;
      case Row::Back:
        if (byModes_) mark(pos, uint8_t(carried_));
        break;
    }
  }
}

void LineColorizer::markAddresses(std::string_view u) {
  static constexpr std::pair<char, uint8_t> letters[] = {{'X', kSlotX}, {'Y', 1}, {'Z', 2}};
  for (const auto& [letter, marker] : letters) {
    if (!(seen_ & (letter == 'X' ? kSeenX : letter == 'Y' ? kSeenY : kSeenZ))) continue;
    int from = 1;
    for (size_t h = 0; h < hitCount_; ++h) {
      const int p = hits_[h];
      if (p < from || u[size_t(p - 1)] != letter) continue;
      mark(p, marker);
      const int q = scanNumber(u, p + 1);  // the letter stands at p
      if (mk_[size_t(q)] == 0) mark(q, kSlotNormal);
      from = q + 1;
    }
  }
}

void LineColorizer::markCustomCodes(std::string_view line) {
  static constexpr std::string_view kNumberStart = "0123456789.-+[";
  const int len = int(line.size());
  for (const Custom& c : customs_) {
    if (!(seen_ & c.seenBit)) continue;
    const auto marker = uint8_t(kSlotCustom + c.category);
    const std::string_view find = c.withNumber ? std::string_view(c.prefix) : std::string_view(c.code);
    int from = 1;
    for (size_t h = 0; h < hitCount_; ++h) {
      // The next occurrence from 'from' on starts at one of the hits.
      const int p = hits_[h];
      if (p < from || line[size_t(p - 1)] != find[0]) continue;
      if (find.size() > 1 && line.substr(size_t(p - 1), find.size()) != find) continue;
      int q;
      if (c.withNumber) {
        const int at = p + int(c.prefix.size());  // where the "#" falls
        if (at <= len && kNumberStart.find(line[size_t(at - 1)]) == std::string_view::npos) continue;  // passed over
        q = scanNumber(line, p + int(c.prefix.size()));  // the prefix stands at p
      } else {
        q = p + int(c.code.size());
      }
      mark(p, marker);
      if (mk_[size_t(q)] == 0) mark(q, kSlotNormal);
      if (q - p > 1) std::memset(&mk_[size_t(p + 1)], 0, size_t(q - p - 1));
      from = q;
    }
  }
}

void LineColorizer::markComment(std::string_view u, int n) {
  if (!hasComment_ || !(seen_ & kSeenOpener)) return;
  int p = 0;
  for (size_t h = 0; h < hitCount_ && p == 0; ++h)
    if (u[size_t(hits_[h] - 1)] == opener_) p = hits_[h];
  if (p == 0) return;
  mark(p, CatComment);
  int q = instr(p + 1, u, std::string_view(&closer_, 1));
  if (q == 0) q = n - 1;
  if (mk_[size_t(q + 1)] == 0) mark(q + 1, kSlotNormal);
  if (q > p) std::memset(&mk_[size_t(p + 1)], 0, size_t(q - p));
}

void LineColorizer::markLine(std::string_view line) {
  const size_t len = line.size();
  const int n = int(len) + 1;
  // One look at each character: which searches can find anything at all,
  // and where the characters they begin with stand.
  if (hits_.size() < len + 1) hits_.resize(len + 1);
  uint64_t seen = 0;
  {
    const auto* src = reinterpret_cast<const unsigned char*>(line.data());
    const uint64_t* table = seenOf_.data();
    int* hits = hits_.data();
    size_t k = 0;
    for (size_t i = 0; i < len; ++i) {
      const uint64_t t = table[src[i]];
      seen |= t;
      hits[k] = int(i + 1);
      k += t != 0;
    }
    hitCount_ = k;
  }
  seen_ = seen;
  // The upper case is made only for a line that one of the letter-case blind
  // searches will look at.
  if (seen & kSeenNeedsUpper) {
    upper_.resize(len);
    toUpper(reinterpret_cast<const unsigned char*>(line.data()), reinterpret_cast<unsigned char*>(upper_.data()), len);
  } else {
    upper_.clear();
  }
  const std::string_view u(upper_);
  // Every position is 0 between lines (finishLine clears what was set).
  if (mk_.size() < size_t(n) + 2) mk_.resize(size_t(n) + 2, 0);
  touched_.clear();

  // A: block skip within the first four characters.
  bool skipped = false;
  if (!blockSkip_.empty() && (seen_ & kSeenSkip)) {
    // The first occurrence of the block-skip text, as far as it matters.
    int p = 0;
    for (size_t h = 0; h < hitCount_ && hits_[h] < 5; ++h) {
      const int at = hits_[h];
      if (u[size_t(at - 1)] == blockSkip_[0] && u.substr(size_t(at - 1), blockSkip_.size()) == blockSkip_) {
        p = at;
        break;
      }
    }
    if (p > 0) {
      mark(p, CatBlockSkip);
      mark(n, kSlotNormal);
      skipped = true;
    }
  }
  if (!skipped) {
    if (byModes_) mark(1, uint8_t(carried_));                       // B
    if (seen_ & kSeenG) markGCodes(u);                              // C
    if (!byModes_) {
      markAddresses(u);                                             // D
      markCustomCodes(line);                                        // E
    }
  }
  markComment(u, n);                                                // F
}

void LineColorizer::renderLine(std::string_view line, std::string& out) {
  markLine(line);
  appendRendered(line, out);
}

void LineColorizer::sortTouched() {
  // Few markers per line: insertion sort, duplicates left next to each other.
  // A very long line has many, gathered letter by letter, and would take
  // quadratic time that way (seconds for a line of a million characters).
  int* t = touched_.data();
  const size_t k = touched_.size();
  if (k > 64) {
    std::sort(t, t + k);
    return;
  }
  for (size_t i = 1; i < k; ++i) {
    const int v = t[i];
    size_t j = i;
    while (j > 0 && t[j - 1] > v) {
      t[j] = t[j - 1];
      --j;
    }
    t[j] = v;
  }
}

void LineColorizer::finishLine() {
  for (const int p : touched_) mk_[size_t(p)] = 0;
  touched_.clear();
}

void LineColorizer::appendRendered(std::string_view line, std::string& out) {
  // A marker switches the format before its character, unless it repeats
  // the one in force.
  sortTouched();
  const bool plain = !(seen_ & kSeenSpecial);
  const auto text = [&](size_t from, size_t to) {
    if (plain) out.append(line.data() + from, to - from);
    else appendEscapedRtf(out, line.substr(from, to - from));
  };
  int last = kSlotNormal;
  int previous = 0;
  size_t run = 0;
  for (const int i : touched_) {
    if (i == previous) continue;
    previous = i;
    const int m = mk_[size_t(i)];
    if (m == 0 || m == last) continue;
    last = m;
    text(run, size_t(i - 1));
    out += slots_[size_t(m)];
    run = size_t(i - 1);
  }
  text(run, line.size());
  finishLine();
}

void LineColorizer::writeLine(PassOutput& out, std::string_view prefix, std::string_view line) {
  markLine(line);
  const size_t len = line.size();
  const bool plain = !(seen_ & kSeenSpecial);
  // Room for the worst case: every character escaped (an LF takes four
  // bytes), a format at each marker.
  const size_t bound = prefix.size() + (plain ? len : 4 * len) + touched_.size() * longestSlot_ + 2 + kShortSlot;
  char* p = out.claim(bound);
  if (!p) {
    // A line too long for one block goes the long way.
    scratch_.assign(prefix);
    appendRendered(line, scratch_);
    out.writeLine(scratch_);
    return;
  }
  // Straight into the output buffer: the same rendering as appendRendered.
  sortTouched();
  std::memcpy(p, prefix.data(), prefix.size());
  p += prefix.size();
  const auto text = [&](size_t from, size_t to) {
    if (plain) {
      std::memcpy(p, line.data() + from, to - from);
      p += to - from;
      return;
    }
    for (size_t i = from; i < to; ++i) {
      const char c = line[i];
      if (c == '\n') {
        std::memcpy(p, "\\'0a", 4);
        p += 4;
        continue;
      }
      if (c == '\\' || c == '{' || c == '}') *p++ = '\\';
      *p++ = c;
    }
  };
  int last = kSlotNormal;
  int previous = 0;
  size_t run = 0;
  for (const int i : touched_) {
    if (i == previous) continue;
    previous = i;
    const int m = mk_[size_t(i)];
    if (m == 0 || m == last) continue;
    last = m;
    text(run, size_t(i - 1));
    const std::string& slot = slots_[size_t(m)];
    if (slot.size() <= kShortSlot) {
      // A fixed-size copy is a few vector moves; the buffer has the slack
      // and the slot's storage is padded to that size.
      std::memcpy(p, shortSlots_[size_t(m)].data(), kShortSlot);
    } else {
      std::memcpy(p, slot.data(), slot.size());
    }
    p += slot.size();
    run = size_t(i - 1);
  }
  text(run, len);
  *p++ = '\r';
  *p++ = '\n';
  out.advance(p);
  finishLine();
}

ColorizeResult colorizeFile(const QString& inputPath, const QString& outputPath, const SchemeRecord& scheme,
                            bool viewByModes, Progress& progress) {
  ColorizeResult result;
  if (inputPath.isEmpty() || !FileExists(inputPath)) {
    result.status = ColorizeResult::NoInput;
    return result;
  }
  const LineCount count = CountLines(inputPath);
  if (count.lfOnly) {
    result.status = ColorizeResult::LineEndsRefused;
    return result;
  }
  const int64_t lines = count.lines;
  result.lines = lines;
  try {
    if (lines < 0) throwFileError(EIO, inputPath);
    LineColorizer colorizer(scheme, viewByModes);
    const std::string firstPrefix = toRtfBytes(ParagraphPrefix(scheme, true));
    const std::string laterPrefix = toRtfBytes(ParagraphPrefix(scheme, false));
    const bool watched = lines > 200;
    const int64_t step = std::max<int64_t>(1, lines / 100);
    if (watched) progress.start(lines);

    PassInput in(inputPath);
    PassOutput out(outputPath);
    out.writeLine(toRtfBytes(RtfPrologue(scheme)));
    std::string line;
    int64_t done = 0;
    while (in.readLine(line)) {
      colorizer.writeLine(out, done == 0 ? firstPrefix : laterPrefix, line);
      ++done;
      if (watched && done % step == 0) {
        progress.report(done);
        if (progress.cancelled()) {
          result.status = ColorizeResult::Cancelled;
          return result;
        }
      }
    }
    out.writeLine(toRtfBytes(RtfClosing(scheme)));
    out.close();
  } catch (const VbError& e) {
    result.status = ColorizeResult::Failed;
    result.error = e;
  } catch (const std::bad_alloc&) {
    result.status = ColorizeResult::Failed;
    result.error = VbError(7, vbErrorDescription(7));
  }
  return result;
}

QString colorizeErrorMessage(const VbError& e) {
  return QStringLiteral("The error ") + QString::number(e.number) + QLatin1Char(' ') + e.description +
         QStringLiteral(" occurred during the creation of the formatted output file.");
}

}  // namespace qv
