#include "coloring/colorizer.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "app/file_helpers.h"
#include "app/pass_files.h"
#include "coloring/rtf_writer.h"

namespace qv {

namespace {

// Format-table slots beyond the categories.
constexpr int kSlotNormal = 28;
constexpr int kSlotX = 29;
constexpr int kSlotCustom = 14;

// InStr: the 1-based position of needle in hay from start on, 0 when absent.
inline int instr(int start, std::string_view hay, std::string_view needle) {
  if (start < 1) start = 1;
  const size_t from = size_t(start - 1);
  if (from > hay.size()) return 0;
  if (needle.empty()) return start;
  size_t p;
  if (needle.size() == 1) {
    const void* hit = std::memchr(hay.data() + from, needle[0], hay.size() - from);
    p = hit ? size_t(static_cast<const char*>(hit) - hay.data()) : std::string_view::npos;
  } else {
    p = hay.find(needle, from);
  }
  return p == std::string_view::npos ? 0 : int(p + 1);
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

// Mask search: the form followed by a space.
bool maskHasWord(const std::string& mask, std::string_view form) {
  size_t from = 0;
  for (;;) {
    const size_t p = std::string_view(mask).find(form, from);
    if (p == std::string_view::npos) return false;
    if (p + form.size() < mask.size() && mask[p + form.size()] == ' ') return true;
    from = p + 1;
  }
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
    const char* end = p + n;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
      ++lf;
      ++p;
    }
    if (!anyCr && std::memchr(buf.data(), '\r', size_t(n))) anyCr = true;
  }
  ::close(fd);
  if (lf > 0 && !anyCr) {
    out.lfOnly = true;
    return out;
  }
  out.lines = lf;
  return out;
}

std::string wordMask(std::string_view text) {
  std::string mask(2 * text.size(), ' ');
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
  return mask;
}

const std::string& WordMaskCache::get(std::string_view text) {
  if (!valid_) {
    mask_ = wordMask(text);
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

int NumberEnd(int start, std::string_view text, std::string_view token) {
  int p = instr(start, text, token) + int(token.size());
  while (p >= 1 && size_t(p) <= text.size()) {
    const auto c = static_cast<unsigned char>(text[size_t(p - 1)]);
    if (c == '+' || (c >= 45 && c <= 57)) ++p;
    else break;
  }
  return p;
}

LineColorizer::LineColorizer(const SchemeRecord& s, bool viewByModes) : byModes_(viewByModes) {
  for (int i = 1; i <= 13; ++i) slots_[size_t(i)] = latin1(CategoryFormat(s, 0, i));
  for (int i = 0; i < kSchemeCategories; ++i) slots_[size_t(kSlotCustom + i)] = latin1(CategoryFormat(s, 1, i));
  if (!byModes_) slots_[kSlotNormal] = latin1(NormalTextFormat(s));
  slots_[kSlotX] = latin1(CategoryFormat(s, 0, CatX));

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
}

void LineColorizer::markGCodes(std::string_view u) {
  struct Row {
    const char* longForm;
    const char* shortForm;
    uint8_t marker;
    enum { Motion, Modal, Back } kind;
  };
  static constexpr Row rows[] = {
      {"G00", "G0", 3, Row::Motion}, {"G01", "G1", 4, Row::Motion}, {"G02", "G2", 5, Row::Motion},
      {"G03", "G3", 6, Row::Motion}, {"G41", "", 7, Row::Modal},    {"G42", "", 8, Row::Modal},
      {"G91", "", 9, Row::Modal},    {"G90", "", 0, Row::Back},     {"G40", "", 0, Row::Back},
  };
  for (const Row& row : rows) {
    const CodeMatch m = FindCode(u, row.longForm, row.shortForm, &mask_);
    if (m.pos == 0) continue;
    const size_t after = size_t(m.pos + m.length);
    switch (row.kind) {
      case Row::Motion:
        mk_[size_t(m.pos)] = row.marker;
        carried_ = row.marker;
        mk_[after] = kSlotNormal;
        break;
      case Row::Modal:
        mk_[size_t(m.pos)] = row.marker;
        if (mk_[after] == 0) mk_[after] = kSlotNormal;
        break;
      case Row::Back:
        if (byModes_) mk_[size_t(m.pos)] = uint8_t(carried_);
        break;
    }
  }
}

void LineColorizer::markAddresses(std::string_view u) {
  static constexpr std::pair<char, uint8_t> letters[] = {{'X', kSlotX}, {'Y', 1}, {'Z', 2}};
  for (const auto& [letter, marker] : letters) {
    const std::string_view token(&letter, 1);
    int from = 1;
    for (;;) {
      const int p = instr(from, u, token);
      if (p == 0) break;
      mk_[size_t(p)] = marker;
      const int q = NumberEnd(p, u, token);
      if (mk_[size_t(q)] == 0) mk_[size_t(q)] = kSlotNormal;
      from = q + 1;
    }
  }
}

void LineColorizer::markCustomCodes(std::string_view line) {
  static constexpr std::string_view kNumberStart = "0123456789.-+[";
  const int len = int(line.size());
  for (const Custom& c : customs_) {
    const auto marker = uint8_t(kSlotCustom + c.category);
    const std::string_view find = c.withNumber ? std::string_view(c.prefix) : std::string_view(c.code);
    int from = 1;
    for (;;) {
      const int p = instr(from, line, find);
      if (p == 0) break;
      int q;
      if (c.withNumber) {
        const int at = p + int(c.prefix.size());  // where the "#" falls
        if (at <= len && kNumberStart.find(line[size_t(at - 1)]) == std::string_view::npos) {
          from = p + 1;  // not followed by a number: passed over
          continue;
        }
        q = NumberEnd(p, line, c.prefix);
      } else {
        q = p + int(c.code.size());
      }
      mk_[size_t(p)] = marker;
      if (mk_[size_t(q)] == 0) mk_[size_t(q)] = kSlotNormal;
      if (q - p > 1) std::memset(&mk_[size_t(p + 1)], 0, size_t(q - p - 1));
      from = q;
    }
  }
}

void LineColorizer::markComment(std::string_view u, int n) {
  if (!hasComment_) return;
  const int p = instr(1, u, std::string_view(&opener_, 1));
  if (p == 0) return;
  mk_[size_t(p)] = CatComment;
  int q = instr(p + 1, u, std::string_view(&closer_, 1));
  if (q == 0) q = n - 1;
  if (mk_[size_t(q + 1)] == 0) mk_[size_t(q + 1)] = kSlotNormal;
  if (q > p) std::memset(&mk_[size_t(p + 1)], 0, size_t(q - p));
}

void LineColorizer::renderLine(std::string_view line, std::string& out) {
  const size_t len = line.size();
  const int n = int(len) + 1;
  upper_.resize(len);
  for (size_t i = 0; i < len; ++i) upper_[i] = char(kUpper.t[static_cast<unsigned char>(line[i])]);
  const std::string_view u(upper_);
  mk_.assign(size_t(n) + 2, 0);
  mask_.invalidate();

  // A: block skip within the first four characters.
  bool skipped = false;
  if (!blockSkip_.empty()) {
    const int p = instr(1, u, blockSkip_);
    if (p > 0 && p < 5) {
      mk_[size_t(p)] = CatBlockSkip;
      mk_[size_t(n)] = kSlotNormal;
      skipped = true;
    }
  }
  if (!skipped) {
    if (byModes_) mk_[1] = uint8_t(carried_);                       // B
    if (std::memchr(u.data(), 'G', len)) markGCodes(u);             // C
    if (!byModes_) {
      markAddresses(u);                                             // D
      markCustomCodes(line);                                        // E
    }
  }
  markComment(u, n);                                                // F

  // Render: a marker switches the format before its character, unless it
  // repeats the one in force.
  int last = kSlotNormal;
  size_t run = 0;
  for (int i = 1; i <= n; ++i) {
    int m = mk_[size_t(i)];
    if (m == 0) continue;
    if (m == last) continue;
    last = m;
    appendEscapedRtf(out, line.substr(run, size_t(i - 1) - run));
    out += slots_[size_t(m)];
    run = size_t(i - 1);
  }
  appendEscapedRtf(out, line.substr(run));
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
    std::string rendered;
    int64_t done = 0;
    while (in.readLine(line)) {
      rendered.assign(done == 0 ? firstPrefix : laterPrefix);
      colorizer.renderLine(line, rendered);
      out.writeLine(rendered);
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
