/*
 * Turns RTF bytes, from memory or from a block source, into text with one format number per
 * character. A single loop in run() walks the input; braces save and restore a State on a stack,
 * and the State's destination decides whether bytes become text, font names, color entries or
 * nothing. Control words go through lookup() to a Word, then change the State or append
 * characters. The font and color tables gathered on the way are consulted when formatId() first
 * meets a combination of attributes, and that number is kept from then on. A Reader serves one
 * input, since run() moves the document out.
 */
#include "platform/rtf_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace qv {

namespace {

constexpr int kMaxDepth = 4096;         // deeper groups share their parent's state
constexpr int kMaxFontName = 255;
// Leaves indexes 0 to 65533, the same top value controlWord() clamps font and color numbers to, so
// State::key() can store a number plus one in 16 bits and keep 0xffff apart.
constexpr int kMaxColors = 65534;
constexpr long kParamLimit = 1000000000L;

// Kept inside State, so the closing brace of a table or skipped group brings back the parent's
// destination with no code of its own.
enum class Dest : uint8_t { Text, FontTable, ColorTable, Skip };

struct State {
  int font = -1;   // font number as written; -1 the default font
  int half = 24;   // half points
  int color = -1;  // color table index; -1 automatic
  int back = -1;   // color table index; -1 none
  bool bold = false, italic = false, underline = false, strike = false, hidden = false;
  int uc = 1;
  int li = 0;
  Dest dest = Dest::Text;

  // Resets character attributes alone: uc, li and dest belong to the group or the paragraph and
  // have to survive \plain.
  void plain() {
    font = -1, half = 24, color = -1, back = -1;
    bold = italic = underline = strike = hidden = false;
  }
  // Packs what decides a CharFormat into 64 bits: font, color and back in 16 bits apiece, stored
  // plus one so that -1 becomes 0, then half in 12 bits (its limit 3276 fits below 4096) and four
  // flags. A fresh State gives 24 << 48. hidden is left out because no format carries it; a new
  // attribute that affects the format must get bits here, or two formats would share one cached
  // number.
  uint64_t key() const {
    auto f16 = [](int v) { return uint64_t(v < -1 || v > 65533 ? 0xffff : v + 1); };
    return f16(font) | (f16(color) << 16) | (f16(back) << 32) | (uint64_t(half & 0xfff) << 48) |
           (uint64_t(bold) << 60) | (uint64_t(italic) << 61) | (uint64_t(underline) << 62) |
           (uint64_t(strike) << 63);
  }
};

// W_None is a word without effect, whose group is still read; W_SkipDest throws away the rest of
// the group it stands in.
enum Word {
  W_None, W_Par, W_Line, W_Tab, W_F, W_Fs, W_Cf, W_Cb, W_Highlight, W_B, W_I, W_Ul, W_UlNone, W_Strike,
  W_Plain, W_Pard, W_Li, W_U, W_Uc, W_Bin, W_Deff, W_FontTbl, W_ColorTbl, W_SkipDest, W_Red, W_Green,
  W_Blue, W_Family, W_V, W_Emdash, W_Endash, W_Bullet, W_Lquote, W_Rquote, W_Ldblquote, W_Rdblquote,
  W_Space, W_Cell,
};

inline bool is(const char* w, int n, const char* lit) {
  return int(std::strlen(lit)) == n && std::memcmp(w, lit, size_t(n)) == 0;
}

// Expects n of at least 1 and compares case-sensitively. A new word has to go under the case of
// its own first letter, or it is not found.
Word lookup(const char* w, int n) {
  switch (w[0]) {
    case 'b':
      if (n == 1) return W_B;
      if (is(w, n, "bin")) return W_Bin;
      if (is(w, n, "blue")) return W_Blue;
      if (is(w, n, "bullet")) return W_Bullet;
      if (is(w, n, "bkmkstart") || is(w, n, "bkmkend")) return W_SkipDest;
      break;
    case 'c':
      if (is(w, n, "cf")) return W_Cf;
      if (is(w, n, "cb")) return W_Cb;
      if (is(w, n, "cell")) return W_Cell;
      if (is(w, n, "chcbpat")) return W_Cb;  // character shading, as LibreOffice marks a background
      if (is(w, n, "colortbl")) return W_ColorTbl;
      if (is(w, n, "colorschememapping")) return W_SkipDest;
      break;
    case 'd':
      if (is(w, n, "deff")) return W_Deff;
      if (is(w, n, "datastore")) return W_SkipDest;
      break;
    case 'e':
      if (is(w, n, "emdash")) return W_Emdash;
      if (is(w, n, "endash")) return W_Endash;
      if (is(w, n, "emspace") || is(w, n, "enspace") || is(w, n, "qmspace")) return W_Space;
      break;
    case 'f':
      if (n == 1) return W_F;
      if (is(w, n, "fs")) return W_Fs;
      if (is(w, n, "fonttbl")) return W_FontTbl;
      if (is(w, n, "fnil") || is(w, n, "froman") || is(w, n, "fswiss") || is(w, n, "fmodern") ||
          is(w, n, "fscript") || is(w, n, "fdecor") || is(w, n, "ftech") || is(w, n, "fbidi"))
        return W_Family;
      if (is(w, n, "fldinst") || is(w, n, "footer") || is(w, n, "footerl") || is(w, n, "footerr") ||
          is(w, n, "footerf") || is(w, n, "footnote") || is(w, n, "filetbl"))
        return W_SkipDest;
      break;
    case 'g':
      if (is(w, n, "green")) return W_Green;
      if (is(w, n, "generator")) return W_SkipDest;
      break;
    case 'h':
      if (is(w, n, "highlight")) return W_Highlight;
      if (is(w, n, "header") || is(w, n, "headerl") || is(w, n, "headerr") || is(w, n, "headerf"))
        return W_SkipDest;
      break;
    case 'i':
      if (n == 1) return W_I;
      if (is(w, n, "info")) return W_SkipDest;
      break;
    case 'l':
      if (is(w, n, "li")) return W_Li;
      if (is(w, n, "line")) return W_Line;
      if (is(w, n, "lquote")) return W_Lquote;
      if (is(w, n, "ldblquote")) return W_Ldblquote;
      if (is(w, n, "listtable") || is(w, n, "listoverridetable") || is(w, n, "listtext") ||
          is(w, n, "latentstyles"))
        return W_SkipDest;
      break;
    case 'o':
      if (is(w, n, "object")) return W_SkipDest;
      break;
    case 'p':
      if (is(w, n, "par")) return W_Par;
      if (is(w, n, "pard")) return W_Pard;
      if (is(w, n, "plain")) return W_Plain;
      if (is(w, n, "page")) return W_Par;
      if (is(w, n, "pict") || is(w, n, "pntext") || is(w, n, "pntxta") || is(w, n, "pntxtb") ||
          is(w, n, "private"))
        return W_SkipDest;
      break;
    case 'r':
      if (is(w, n, "red")) return W_Red;
      if (is(w, n, "rquote")) return W_Rquote;
      if (is(w, n, "rdblquote")) return W_Rdblquote;
      // With \cell read as a tab, a table row becomes one line: cells a and b followed by \row
      // give a, tab, b, tab, CR LF.
      if (is(w, n, "row")) return W_Par;
      if (is(w, n, "rsidtbl") || is(w, n, "revtbl")) return W_SkipDest;
      break;
    case 's':
      if (is(w, n, "strike") || is(w, n, "striked")) return W_Strike;
      if (is(w, n, "sect")) return W_Par;
      if (is(w, n, "stylesheet") || is(w, n, "shp") || is(w, n, "shpinst") || is(w, n, "nonshppict"))
        return W_SkipDest;
      break;
    case 't':
      if (is(w, n, "tab")) return W_Tab;
      if (is(w, n, "themedata") || is(w, n, "tc") || is(w, n, "txe")) return W_SkipDest;
      break;
    case 'u':
      if (n == 1) return W_U;
      if (is(w, n, "uc")) return W_Uc;
      if (is(w, n, "ulnone")) return W_UlNone;
      if (is(w, n, "ulc")) return W_None;  // underline color
      if (n >= 2 && w[1] == 'l') return W_Ul;  // \ul and its kinds (\uld, \uldb, \ulwave, ...)
      if (is(w, n, "upr")) return W_None;
      break;
    case 'v':
      if (n == 1) return W_V;
      break;
    case 'x':
      if (is(w, n, "xe") || is(w, n, "xmlnstbl")) return W_SkipDest;
      break;
    case 'n':
      if (is(w, n, "nonshppict")) return W_SkipDest;
      break;
    default:
      break;
  }
  return W_None;
}

inline int hexValue(uchar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline bool isLetter(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class Reader {
 public:
  Reader(const char* data, qsizetype size, const CharFormat& base)
      : p_(reinterpret_cast<const uchar*>(data)), end_(p_ + size), base_(base), sizeHint_(size) {}
  // Input read block by block from source into a window of its own.
  Reader(const RtfSource& source, qsizetype sizeHint, const CharFormat& base)
      : p_(nullptr), end_(nullptr), base_(base), source_(&source), sizeHint_(sizeHint) {
    // Sized once here; p_ and end_ point into this buffer, so it must not be resized later.
    // Starting with p_ equal to end_ makes the first more() call fetch data.
    window_.resize(kWindow + kLookahead);
    p_ = end_ = reinterpret_cast<const uchar*>(window_.data());
  }

  RtfDocument run();

 private:
  // A streamed input keeps at least kLookahead bytes ahead of the reading
  // position where the input has them, so every item but an absurdly long
  // control word is read from the window as it stands.
  static constexpr qsizetype kWindow = qsizetype(1) << 20;
  static constexpr qsizetype kLookahead = qsizetype(1) << 16;
  void refill();
  // True when a byte is left, refilling the window when it ran dry.
  bool more() {
    if (p_ < end_) return true;
    if (!source_ || sourceDone_) return false;
    refill();
    return p_ < end_;
  }

  struct Font { QByteArray name, family; };

  int formatId();
  int resolve(const State& s);
  void put(uchar c);
  void putRun(const uchar* from, const uchar* to);
  void par();
  void controlWord();
  void controlSymbol();
  void commitFont();
  void commitColor();
  bool consumeSkip();

  // Declared before end_ because the in-memory constructor computes end_ from p_, and members are
  // initialized in declaration order.
  const uchar* p_;
  const uchar* end_;
  CharFormat base_;
  RtfDocument doc_;
  State cur_;
  std::vector<State> stack_;
  // Open groups beyond kMaxDepth, counted so that their closing braces don't pop states belonging
  // to outer groups.
  int overflow_ = 0;
  bool started_ = false;
  bool done_ = false;

  std::unordered_map<int, Font> fonts_;
  int deff_ = -1;
  int fontNumber_ = -1;      // entry being read in the font table
  QByteArray fontName_, fontFamily_;
  bool fontPending_ = false;
  std::vector<int> colors_;  // 0xRRGGBB or -1 automatic
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;

  int skip_ = 0;             // fallback characters after \u still to drop
  // Equals no real key, since half stays at or below 3276 and its twelve bits can't all be set;
  // the first formatId() therefore goes to the map.
  uint64_t lastKey_ = ~0ULL;
  int lastId_ = 0;
  std::unordered_map<uint64_t, int> ids_;
  qsizetype parEnd_ = -1;    // text size right after the last \par
  int parStyle_ = 0;
  // Set by the first character or paragraph mark, which decides the document's single indent; a
  // later \li no longer changes it.
  bool indentFixed_ = false;
  bool sawLi_ = false;

  const RtfSource* source_ = nullptr;
  std::vector<char> window_;
  bool sourceDone_ = false;
  qsizetype sizeHint_ = 0;
  qsizetype binLeft_ = 0;  // bytes of \bin data beyond the window still to skip
};

// Moves the unread bytes to the front of the window and reads until at least kWindow bytes are
// there or the source ends. Pointers into the window held by a caller are stale afterwards; only
// p_ and end_ are updated.
void Reader::refill() {
  char* base = window_.data();
  const qsizetype keep = end_ - p_;
  if (keep > 0 && reinterpret_cast<const char*>(p_) != base) std::memmove(base, p_, size_t(keep));
  qsizetype have = keep;
  while (!sourceDone_ && have < kWindow) {
    // have is below kWindow here, so the source is offered more than kLookahead bytes of room and
    // a result of 0 can only mean the end.
    const qsizetype n = (*source_)(base + have, kWindow + kLookahead - have);
    if (n <= 0) {
      sourceDone_ = true;
      break;
    }
    // Binary data that ran past the window is dropped as it comes in.
    const qsizetype drop = std::min(binLeft_, n);
    // While binLeft_ is above zero the window was used up to its end, so the dropped bytes are the
    // first to arrive. With 40000 left and a block of 65536, the last 25536 bytes are kept.
    if (drop > 0) {
      std::memmove(base + have, base + have + drop, size_t(n - drop));
      binLeft_ -= drop;
    }
    have += n - drop;
  }
  p_ = reinterpret_cast<const uchar*>(base);
  end_ = p_ + have;
}

// Builds the format from base, overriding what the State and the tables supply, and returns its
// index in doc_.formats. The index is stored in one byte of styles, so kCapacity must not exceed
// 256.
int Reader::resolve(const State& s) {
  CharFormat f = base_;
  // If neither the text nor \deff names a font this is -1, which commitFont() doesn't store, and
  // base's face stays.
  int fontNum = s.font < 0 ? deff_ : s.font;
  auto it = fonts_.find(fontNum);
  if (it != fonts_.end() && !it->second.name.isEmpty()) {
    f.font = it->second.name;
    f.family = it->second.family;
  }
  f.halfPoints = qBound(2, s.half, 3276);
  // An index past the table, or an automatic entry (-1), leaves base's color in place.
  if (s.color >= 0 && size_t(s.color) < colors_.size() && colors_[size_t(s.color)] >= 0)
    f.color = 0xff000000u | QRgb(colors_[size_t(s.color)]);
  f.hasBack = false;
  if (s.back >= 0 && size_t(s.back) < colors_.size() && colors_[size_t(s.back)] >= 0) {
    f.hasBack = true;
    f.back = 0xff000000u | QRgb(colors_[size_t(s.back)]);
  }
  f.bold = s.bold, f.italic = s.italic, f.underline = s.underline, f.strike = s.strike;
  for (size_t i = 0; i < doc_.formats.size(); ++i)
    if (doc_.formats[i] == f) return int(i);
  if (doc_.formats.size() < size_t(RichTextStyleTable::kCapacity)) {
    doc_.formats.push_back(f);
    return int(doc_.formats.size() - 1);
  }
  // The format list is full, so the entry with the smallest formatDistance is used; on a tie the
  // lower index wins.
  int best = 0, bestDistance = INT32_MAX;
  for (size_t i = 0; i < doc_.formats.size(); ++i) {
    int d = formatDistance(doc_.formats[i], f);
    if (d < bestDistance) bestDistance = d, best = int(i);
  }
  return best;
}

// Two caches keep this cheap: the last key for runs of text in one format, then a map from key to
// number. A number is fixed at first use, so fonts and colors declared after that don't alter it.
inline int Reader::formatId() {
  uint64_t k = cur_.key();
  if (k == lastKey_) return lastId_;
  auto it = ids_.find(k);
  int id;
  if (it != ids_.end()) {
    id = it->second;
  } else {
    id = resolve(cur_);
    ids_.emplace(k, id);
  }
  lastKey_ = k;
  lastId_ = id;
  return id;
}

// Appends to text and styles together, which keeps them the same length. Hidden text is dropped
// before it can fix the indent or claim a format.
void Reader::put(uchar c) {
  if (cur_.hidden) return;
  if (!indentFixed_) indentFixed_ = true, doc_.leftIndent = cur_.li;
  doc_.text.append(char(c));
  doc_.styles.append(char(formatId()));
}

void Reader::putRun(const uchar* from, const uchar* to) {
  if (cur_.hidden || from == to) return;
  if (!indentFixed_) indentFixed_ = true, doc_.leftIndent = cur_.li;
  qsizetype n = to - from;
  doc_.text.append(reinterpret_cast<const char*>(from), n);
  doc_.styles.append(n, char(formatId()));
}

// Unlike put(), this works in hidden text too, so a paragraph break survives there. It records
// where the text ends, so that run() can tell whether the last thing read was a paragraph mark.
void Reader::par() {
  if (!indentFixed_) indentFixed_ = true, doc_.leftIndent = cur_.li;
  int id = formatId();
  doc_.text.append("\r\n", 2);
  doc_.styles.append(2, char(id));
  parEnd_ = doc_.text.size();
  parStyle_ = id;
}

// Reached from a semicolon, a closing brace and the next \f, so an entry lacking its semicolon is
// still stored. fontPending_ keeps the later calls from storing it again, and for a repeated
// number the first definition wins.
void Reader::commitFont() {
  if (!fontPending_) return;
  fontPending_ = false;
  QByteArray name = fontName_.trimmed();
  if (fontNumber_ >= 0 && !fonts_.count(fontNumber_))
    fonts_[fontNumber_] = Font{name, fontFamily_.isEmpty() ? QByteArray("fnil") : fontFamily_};
  fontName_.clear();
  fontFamily_.clear();
}

// Stores one entry per semicolon. In {\colortbl;\red255\green0\blue0;} the first semicolon finds
// no component and stores -1, the second stores 0xff0000 as index 1.
void Reader::commitColor() {
  if (colors_.size() >= size_t(kMaxColors)) return;
  colors_.push_back(colorSet_ ? (red_ << 16) | (green_ << 8) | blue_ : -1);
  red_ = green_ = blue_ = 0;
  colorSet_ = false;
}

// True when the item just met is a fallback character of \u to be dropped.
inline bool Reader::consumeSkip() {
  if (skip_ <= 0) return false;
  --skip_;
  return true;
}

void Reader::controlSymbol() {
  uchar c = *p_++;
  switch (c) {
    case '\\': case '{': case '}':
      if (consumeSkip()) return;
      if (cur_.dest == Dest::Text) put(c);
      else if (cur_.dest == Dest::FontTable && fontName_.size() < kMaxFontName) fontName_.append(char(c));
      return;
    case '\'': {
      int hi = p_ < end_ ? hexValue(*p_) : -1;
      int lo = hi >= 0 && p_ + 1 < end_ ? hexValue(p_[1]) : -1;
      // A broken escape yields no character: one valid digit is consumed with it, while a byte
      // that is no hex digit is left to be read normally.
      if (hi < 0 || lo < 0) {
        if (hi >= 0) ++p_;
        return;
      }
      p_ += 2;
      if (consumeSkip()) return;
      uchar b = uchar(hi * 16 + lo);
      if (cur_.dest == Dest::Text) put(b);
      else if (cur_.dest == Dest::FontTable && fontName_.size() < kMaxFontName) fontName_.append(char(b));
      return;
    }
    // Skips the group whatever word follows, even one lookup() knows.
    case '*':
      cur_.dest = Dest::Skip;
      return;
    case '~':
      if (consumeSkip()) return;
      if (cur_.dest == Dest::Text) put(0xa0);
      return;
    case '_':
      if (consumeSkip()) return;
      if (cur_.dest == Dest::Text) put('-');
      return;
    // A backslash before a line break counts as \par. Of CR LF, the CR makes the paragraph and
    // run() ignores the LF.
    case '\r': case '\n':
      if (consumeSkip()) return;
      if (cur_.dest == Dest::Text) par();
      return;
    default:
      consumeSkip();  // \- \| \: and unknown symbols
      return;
  }
}

void Reader::controlWord() {
  // The word is kept aside: a streamed window may move under a long one.
  char w[33];
  int n = 0;
  while (more() && isLetter(*p_)) {
    if (n < 33) w[n] = char(*p_);
    ++n;
    ++p_;
  }
  bool hasParam = false;
  long param = 0;
  bool neg = false;
  // The sign test below looks at two bytes at once, so both have to be in the window.
  if (source_ && end_ - p_ < 2) refill();
  // A minus is a sign only before a digit; otherwise it stays in the input as text.
  if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && *(p_ + 1) >= '0' && *(p_ + 1) <= '9') neg = true, ++p_;
  while (more() && *p_ >= '0' && *p_ <= '9') {
    hasParam = true;
    if (param < kParamLimit) param = param * 10 + (*p_ - '0');
    ++p_;
  }
  if (param > kParamLimit) param = kParamLimit;
  if (neg) param = -param;
  // One space ends the word and belongs to it; a second one is text.
  if (more() && *p_ == ' ') ++p_;

  Word word = n > 0 && n <= 32 ? lookup(w, n) : W_None;
  if (word == W_Bin) {
    // Binary data: skipped by its count, never read.
    long count = hasParam && param > 0 ? param : 0;
    // The count comes from the input, so it is cut to what is there. If 60000 bytes remain and the
    // count is 100000, p_ goes to end_ and refill() drops the other 40000.
    if (count > end_ - p_) {
      if (source_) binLeft_ = count - (end_ - p_);
      count = long(end_ - p_);
    }
    p_ += count;
    consumeSkip();
    return;
  }
  // A whole control word counts as one fallback character and is dropped without taking effect.
  // \bin was handled earlier because its raw bytes must be stepped over in any case.
  if (skip_ > 0 && cur_.dest == Dest::Text) {
    --skip_;
    return;
  }
  const Dest dest = cur_.dest;
  if (dest == Dest::Skip) return;
  if (word == W_SkipDest) {
    cur_.dest = Dest::Skip;
    return;
  }
  // Words in a table return before the switch further down, so they can't change the text format
  // in cur_.
  if (dest == Dest::FontTable) {
    switch (word) {
      case W_F:
        commitFont();
        fontNumber_ = hasParam ? int(param) : -1;
        fontPending_ = true;
        break;
      case W_Family:
        fontFamily_ = QByteArray(w, n);
        break;
      default:
        break;
    }
    return;
  }
  if (dest == Dest::ColorTable) {
    int v = int(qBound(0L, param, 255L));
    if (word == W_Red) red_ = v, colorSet_ = true;
    else if (word == W_Green) green_ = v, colorSet_ = true;
    else if (word == W_Blue) blue_ = v, colorSet_ = true;
    return;
  }
  auto on = [&] { return !hasParam || param != 0; };
  auto index = [&]() -> int { return hasParam && param >= 0 ? int(std::min(param, 65533L)) : -1; };
  switch (word) {
    case W_Par: par(); break;
    // Goes through put(), so hidden text loses it, and parEnd_ is untouched, so a trailing \line
    // is not removed at the end.
    case W_Line: put('\r'), put('\n'); break;
    case W_Tab: case W_Cell: put('\t'); break;
    case W_Space: put(' '); break;
    case W_Emdash: put(0x97); break;
    case W_Endash: put(0x96); break;
    case W_Bullet: put(0x95); break;
    case W_Lquote: put(0x91); break;
    case W_Rquote: put(0x92); break;
    case W_Ldblquote: put(0x93); break;
    case W_Rdblquote: put(0x94); break;
    case W_F: cur_.font = hasParam ? (param >= 0 ? int(std::min(param, 65533L)) : -2) : -1; break;
    case W_Fs: cur_.half = hasParam ? int(qBound(2L, param, 3276L)) : 24; break;
    case W_Cf: cur_.color = index(); break;
    case W_Cb: cur_.back = index(); break;
    // Index 0 means no background here, which is also what the writer relies on for \highlight0.
    case W_Highlight: cur_.back = hasParam && param > 0 ? index() : -1; break;
    case W_B: cur_.bold = on(); break;
    case W_I: cur_.italic = on(); break;
    case W_Ul: cur_.underline = on(); break;
    case W_UlNone: cur_.underline = false; break;
    case W_Strike: cur_.strike = on(); break;
    case W_V: cur_.hidden = on(); break;
    case W_Plain: cur_.plain(); break;
    case W_Pard: cur_.li = 0; break;
    case W_Li:
      cur_.li = int(qBound(0L, param, 31680L));
      sawLi_ = true;
      break;
    case W_Uc: cur_.uc = int(qBound(0L, param, 16L)); break;
    case W_U: {
      long v = param;
      if (v < 0) v += 65536;
      if (v >= 0 && v <= 255) {
        put(uchar(v));
        skip_ = cur_.uc;
      } else if (cur_.uc == 0) {
        put('?');
      }
      // Beyond Latin-1 the fallback text that follows stands in for it.
      break;
    }
    case W_Deff: deff_ = hasParam ? int(param) : -1; break;
    case W_FontTbl: cur_.dest = Dest::FontTable; break;
    case W_ColorTbl: cur_.dest = Dest::ColorTable; break;
    default: break;
  }
}

RtfDocument Reader::run() {
  doc_.text.reserve(sizeHint_ / 4);
  doc_.styles.reserve(sizeHint_ / 4);
  stack_.reserve(64);
  while (!done_ && more()) {
    // Tops up before an item begins, so the code below may look a few bytes ahead by comparing
    // with end_ alone.
    if (source_ && end_ - p_ < kLookahead && !sourceDone_) refill();
    uchar c = *p_;
    if (!started_) {
      ++p_;
      if (c == '{') started_ = true;
      continue;
    }
    switch (c) {
      case '{':
        ++p_;
        // Fallback characters don't reach across a brace.
        skip_ = 0;
        if (int(stack_.size()) >= kMaxDepth) {
          ++overflow_;
        } else {
          stack_.push_back(cur_);
        }
        break;
      case '}': {
        ++p_;
        skip_ = 0;
        if (overflow_ > 0) {
          --overflow_;
          break;
        }
        // Tested before the pop, since cur_.dest still tells that a font table group is closing.
        if (cur_.dest == Dest::FontTable) commitFont();
        // The outermost brace set started_ and was not pushed, so an empty stack means that group
        // is closing. Bytes after it are ignored.
        if (stack_.empty()) {
          done_ = true;  // the document's own group is closed
          break;
        }
        cur_ = stack_.back();
        stack_.pop_back();
        break;
      }
      case '\\':
        ++p_;
        if (!more()) break;
        if (isLetter(*p_)) controlWord();
        else controlSymbol();
        break;
      // Raw line breaks only lay out the source; they are neither text nor fallback characters.
      case '\r': case '\n':
        ++p_;
        break;
      default: {
        if (cur_.dest == Dest::Text) {
          if (skip_ > 0) {
            --skip_;
            ++p_;
            break;
          }
          // Takes the whole run with a single format lookup. No refill happens before putRun(), so
          // from stays valid; a run cut at the window's end continues on the next pass.
          const uchar* from = p_;
          while (p_ < end_) {
            uchar d = *p_;
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
            ++p_;
          }
          putRun(from, p_);
        } else if (cur_.dest == Dest::Skip) {
          while (p_ < end_ && *p_ != '\\' && *p_ != '{' && *p_ != '}') ++p_;
        } else if (cur_.dest == Dest::FontTable) {
          ++p_;
          if (c == ';') commitFont();
          else if (fontName_.size() < kMaxFontName) fontName_.append(char(c)), fontPending_ = true;
        } else {  // color table
          ++p_;
          if (c == ';') commitColor();
        }
        break;
      }
    }
  }
  // A final paragraph mark closes the last line; it does not open a new one.
  if (parEnd_ >= 0 && parEnd_ == doc_.text.size()) {
    doc_.text.chop(2);
    doc_.styles.chop(2);
    doc_.endFormat = parStyle_;
  } else if (!doc_.text.isEmpty()) {
    doc_.endFormat = uchar(doc_.styles.back());
  } else {
    // Asking for the format here also puts a first entry in formats, which must not be empty.
    doc_.endFormat = formatId();
  }
  if (doc_.formats.empty()) doc_.endFormat = formatId();
  if (!indentFixed_) doc_.leftIndent = cur_.li;
  doc_.hasLeftIndent = sawLi_;
  doc_.text.squeeze();
  doc_.styles.squeeze();
  // doc_ is a member, so a plain return would copy it.
  return std::move(doc_);
}

}  // namespace

bool looksLikeRtf(const char* data, qsizetype size) {
  // White space is passed over first; the length is then checked before five bytes are compared.
  qsizetype i = 0;
  while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  return size - i >= 5 && std::memcmp(data + i, "{\\rtf", 5) == 0;
}

RtfDocument readRtf(const char* data, qsizetype size, const CharFormat& base) {
  return Reader(data, size, base).run();
}

RtfDocument readRtf(const RtfSource& source, qsizetype sizeHint, const CharFormat& base) {
  return Reader(source, sizeHint, base).run();
}

}  // namespace qv
