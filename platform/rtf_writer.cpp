/*
 * Writes Latin-1 text with one style byte per character as RTF, handing it to a sink in large
 * blocks. A first scan collects the styles in use, from which the font and color tables, the
 * header and a ready-made control string per style are built. The main loop then copies runs of
 * plain characters, inserts a style's string where the style changes, and escapes the rest. The
 * tables must be complete before the header goes out, because the body refers to them by position.
 */
#include "platform/rtf_writer.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/rtf_document.h"

namespace qv {

namespace {

// Digits are produced last first and read back in reverse: -720 fills the buffer with 0, 2, 7 and
// appends -720. Negating in unsigned arithmetic keeps the smallest long long from overflowing, and
// the do loop writes a digit for 0.
void appendNumber(QByteArray& out, long long v) {
  char buf[24];
  int n = 0;
  bool neg = v < 0;
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[n++] = char('0' + u % 10);
    u /= 10;
  } while (u);
  if (neg) out.append('-');
  while (n) out.append(buf[--n]);
}

void appendColor(QByteArray& out, QRgb c) {
  out.append("\\red");
  appendNumber(out, qRed(c));
  out.append("\\green");
  appendNumber(out, qGreen(c));
  out.append("\\blue");
  appendNumber(out, qBlue(c));
  out.append(';');
}

// A position in fonts or colors is the number the body uses, so entries may be added but not
// reordered. The three arrays are indexed by style byte.
struct Tables {
  std::vector<std::pair<QByteArray, QByteArray>> fonts;  // name, family
  std::vector<QRgb> colors;
  int fontOf[256] = {};
  int colorOf[256] = {};
  int backOf[256] = {};
  bool anyBack = false;

  // Compares names alone; the family is that of the first style using the name.
  int font(const CharFormat& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i].first == f.font) return int(i);
    fonts.emplace_back(f.font, f.family.isEmpty() ? QByteArray("fnil") : f.family);
    return int(fonts.size() - 1);
  }
  // The alpha byte is masked off before comparing. With notFirst the search starts at 1, so a
  // background equal to color 0 gets a second entry; colors must already hold an entry then, or
  // the new one would land at 0.
  int color(QRgb c, bool notFirst) {
    c &= 0xffffff;
    for (size_t i = notFirst ? 1 : 0; i < colors.size(); ++i)
      if (colors[i] == c) return int(i);
    colors.push_back(c);
    return int(colors.size() - 1);
  }
};

// Characters written as they are, in runs.
struct PlainTable {
  bool t[256];
  PlainTable() {
    for (int c = 0; c < 256; ++c) t[c] = c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}';
  }
};
const PlainTable kPlain;

// The output in large blocks: the body is written with plain pointer moves
// into a buffer that always has kSlack bytes of room past its soft end, and
// each full block goes to the sink.
class Blocks {
 public:
  static constexpr size_t kBlock = size_t(1) << 20;
  static constexpr size_t kSlack = size_t(1) << 16;

  explicit Blocks(const RtfSink& sink) : sink_(sink), buf_(kBlock + kSlack) { p_ = buf_.data(); }

  // Room for up to kSlack bytes at the returned pointer.
  char* at() {
    if (size_t(p_ - buf_.data()) >= kBlock) flush();
    return p_;
  }
  void moveTo(char* p) { p_ = p; }
  void append(const char* s, size_t n) {
    while (n > 0) {
      char* p = at();
      const size_t take = std::min(n, kSlack);
      std::memcpy(p, s, take);
      p_ = p + take;
      s += take;
      n -= take;
    }
  }
  void append(const QByteArray& b) { append(b.constData(), size_t(b.size())); }
  void flush() {
    const size_t n = size_t(p_ - buf_.data());
    if (n) sink_(buf_.data(), n);
    p_ = buf_.data();
  }

 private:
  // A reference, so the sink has to outlive this object.
  const RtfSink& sink_;
  std::vector<char> buf_;
  char* p_;
};

}  // namespace

void writeRtf(const char* text, const char* styles, qsizetype length,
              const std::function<const CharFormat&(int)>& formatOf, int leftIndent, int emptyStyle,
              const RtfSink& sink) {
  // The styles in order of first use; the first one gives font 0 and color 0.
  bool seen[256] = {};
  std::vector<int> order;
  {
    int last = -1;
    // Stops early once all 256 possible style bytes are known.
    for (qsizetype i = 0; i < length && order.size() < 256; ++i) {
      const int s = uchar(styles[i]);
      if (s == last) continue;
      last = s;
      if (!seen[s]) seen[s] = true, order.push_back(s);
    }
  }
  if (order.empty()) order.push_back(emptyStyle & 0xff);

  Tables t;
  for (int s : order) {
    const CharFormat& f = formatOf(s);
    t.fontOf[s] = t.font(f);
    t.colorOf[s] = t.color(f.color, false);
  }
  // A second pass, so that the text colors, with the first style's at 0, are in place before a
  // background is added.
  for (int s : order) {
    const CharFormat& f = formatOf(s);
    if (!f.hasBack) continue;
    t.anyBack = true;
    // Background index 0 would read as "no background".
    t.backOf[s] = t.color(f.back, true);
  }

  // The trailing space ends the number; without it, text starting with a digit would be read as
  // part of the indent.
  QByteArray li("\\li");
  appendNumber(li, leftIndent);
  li.append(' ');

  // States each attribute, switched off ones included, so a style can follow any other without
  // knowing what was in force. \highlight is left out altogether when no style has a background.
  auto formatCode = [&t](QByteArray& out, int s, const CharFormat& f) {
    out.append("\\f");
    appendNumber(out, t.fontOf[s]);
    out.append("\\fs");
    appendNumber(out, f.halfPoints);
    out.append("\\cf");
    appendNumber(out, t.colorOf[s]);
    if (t.anyBack) {
      out.append("\\highlight");
      appendNumber(out, f.hasBack ? t.backOf[s] : 0);
    }
    out.append(f.bold ? "\\b" : "\\b0");
    out.append(f.italic ? "\\i" : "\\i0");
    out.append(f.strike ? "\\strike" : "\\strike0");
    out.append(f.underline ? "\\ul" : "\\ul0");
    out.append(' ');
  };

  QByteArray head;
  head.append("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl");
  for (size_t i = 0; i < t.fonts.size(); ++i) {
    head.append("{\\f");
    appendNumber(head, qsizetype(i));
    head.append('\\');
    head.append(t.fonts[i].second);
    head.append(' ');
    // These four characters would end the entry or start RTF syntax, so they are dropped from the
    // name.
    for (char c : t.fonts[i].first)
      if (c != ';' && c != '{' && c != '}' && c != '\\') head.append(c);
    head.append(";}");
  }
  head.append("}\r\n{\\colortbl");
  for (QRgb c : t.colors) appendColor(head, c);
  head.append("}\r\n\\deflang1033\\pard\\plain");
  head.append(li);

  // Each style's code is built once; a colored program changes format at
  // nearly every word. Codes and the paragraph mark are a few dozen bytes,
  // far inside the buffer's slack.
  std::vector<QByteArray> codes(256);
  for (int s : order) formatCode(codes[size_t(s)], s, formatOf(s));
  // The header already carries this style's code, so the first character needs none. Empty text
  // thus still records its format, which the reader returns as endFormat.
  int cur = order.front();
  head.append(codes[size_t(cur)]);

  Blocks out(sink);
  out.append(head);

  QByteArray parMark("\r\n\\par");
  parMark.append(li);
  const char* par = parMark.constData();
  const size_t parLen = size_t(parMark.size());
  // Points into the strings in codes, which must not change while the body is written.
  const char* codeOf[256] = {};
  size_t codeLen[256] = {};
  for (int s : order) codeOf[s] = codes[size_t(s)].constData(), codeLen[s] = size_t(codes[size_t(s)].size());

  static const char hex[] = "0123456789abcdef";
  const auto* tx = reinterpret_cast<const uchar*>(text);
  const auto* st = reinterpret_cast<const uchar*>(styles);
  // A run of plain characters is cut into pieces that fit the slack; cutting
  // changes nothing in the output.
  constexpr qsizetype kRun = qsizetype(Blocks::kSlack / 2);
  qsizetype i = 0;
  while (i < length) {
    char* p = out.at();
    const uchar c = tx[i];
    // Only the pair becomes \par; a lone CR or LF is written as a hex escape below. The pair's own
    // style is not looked at, so cur stays as it is.
    if (c == '\r' && i + 1 < length && tx[i + 1] == '\n') {
      std::memcpy(p, par, parLen);
      out.moveTo(p + parLen);
      i += 2;
      continue;
    }
    const int s = st[i];
    if (s != cur) {
      cur = s;
      if (codeOf[s]) {
        std::memcpy(p, codeOf[s], codeLen[s]);
        p += codeLen[s];
      }
    }
    if (kPlain.t[c]) {
      // Half the slack leaves ample room for a style code already written in front of the run.
      const qsizetype stop = std::min(length, i + kRun);
      qsizetype j = i + 1;
      while (j < stop && st[j] == s && kPlain.t[tx[j]]) ++j;
      std::memcpy(p, text + i, size_t(j - i));
      out.moveTo(p + (j - i));
      i = j;
      continue;
    }
    switch (c) {
      case '\\': *p++ = '\\', *p++ = '\\'; break;
      case '{': *p++ = '\\', *p++ = '{'; break;
      case '}': *p++ = '\\', *p++ = '}'; break;
      case '\t': std::memcpy(p, "\\tab ", 5), p += 5; break;
      // Control characters and bytes from 0x80 up: 0xe9 becomes \'e9.
      default: *p++ = '\\', *p++ = '\'', *p++ = hex[c >> 4], *p++ = hex[c & 15];
    }
    out.moveTo(p);
    ++i;
  }
  // Closes the last line; the reader takes this mark off again, so it adds no empty line.
  out.append("\r\n\\par}\r\n", 9);
  out.flush();
}

QByteArray writeRtf(const char* text, const char* styles, qsizetype length,
                    const std::function<const CharFormat&(int)>& formatOf, int leftIndent, int emptyStyle) {
  QByteArray out;
  out.reserve(length + length / 4 + 512);
  writeRtf(text, styles, length, formatOf, leftIndent, emptyStyle,
           [&out](const char* data, size_t n) { out.append(data, qsizetype(n)); });
  return out;
}

QByteArray writeRtf(const RtfDocument& doc) {
  return writeRtf(doc.text.constData(), doc.styles.constData(), doc.text.size(),
                  [&doc](int s) -> const CharFormat& {
                    // An index outside the list falls back to format 0, which requires formats not
                    // to be empty.
                    return doc.formats[size_t(s) < doc.formats.size() ? size_t(s) : 0];
                  },
                  doc.leftIndent, doc.endFormat);
}

}  // namespace qv
