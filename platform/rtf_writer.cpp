#include "platform/rtf_writer.h"

#include <vector>

#include "platform/rtf_document.h"

namespace qv {

namespace {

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

struct Tables {
  std::vector<std::pair<QByteArray, QByteArray>> fonts;  // name, family
  std::vector<QRgb> colors;
  int fontOf[256] = {};
  int colorOf[256] = {};
  int backOf[256] = {};
  bool anyBack = false;

  int font(const CharFormat& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i].first == f.font) return int(i);
    fonts.emplace_back(f.font, f.family.isEmpty() ? QByteArray("fnil") : f.family);
    return int(fonts.size() - 1);
  }
  int color(QRgb c, bool notFirst) {
    c &= 0xffffff;
    for (size_t i = notFirst ? 1 : 0; i < colors.size(); ++i)
      if (colors[i] == c) return int(i);
    colors.push_back(c);
    return int(colors.size() - 1);
  }
};

}  // namespace

QByteArray writeRtf(const char* text, const char* styles, qsizetype length,
                    const std::function<const CharFormat&(int)>& formatOf, int leftIndent, int emptyStyle) {
  // The styles in order of first use; the first one gives font 0 and color 0.
  bool seen[256] = {};
  std::vector<int> order;
  for (qsizetype i = 0; i < length && order.size() < 256; ++i) {
    int s = uchar(styles[i]);
    if (!seen[s]) seen[s] = true, order.push_back(s);
  }
  if (order.empty()) order.push_back(emptyStyle & 0xff);

  Tables t;
  for (int s : order) {
    const CharFormat& f = formatOf(s);
    t.fontOf[s] = t.font(f);
    t.colorOf[s] = t.color(f.color, false);
  }
  for (int s : order) {
    const CharFormat& f = formatOf(s);
    if (!f.hasBack) continue;
    t.anyBack = true;
    // Background index 0 would read as "no background".
    t.backOf[s] = t.color(f.back, true);
  }

  QByteArray li("\\li");
  appendNumber(li, leftIndent);
  li.append(' ');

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

  QByteArray out;
  out.reserve(length + length / 4 + 512);
  out.append("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl");
  for (size_t i = 0; i < t.fonts.size(); ++i) {
    out.append("{\\f");
    appendNumber(out, qsizetype(i));
    out.append('\\');
    out.append(t.fonts[i].second);
    out.append(' ');
    for (char c : t.fonts[i].first)
      if (c != ';' && c != '{' && c != '}' && c != '\\') out.append(c);
    out.append(";}");
  }
  out.append("}\r\n{\\colortbl");
  for (QRgb c : t.colors) appendColor(out, c);
  out.append("}\r\n\\deflang1033\\pard\\plain");
  out.append(li);

  // Each style's code is built once; a colored program changes format at
  // nearly every word.
  std::vector<QByteArray> codes(256);
  for (int s : order) formatCode(codes[size_t(s)], s, formatOf(s));
  int cur = order.front();
  out.append(codes[size_t(cur)]);

  static const char hex[] = "0123456789abcdef";
  // Characters written as they are, in runs.
  auto plainChar = [](uchar c) { return c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}'; };
  qsizetype i = 0;
  while (i < length) {
    uchar c = uchar(text[i]);
    if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
      out.append("\r\n\\par");
      out.append(li);
      i += 2;
      continue;
    }
    int s = uchar(styles[i]);
    if (s != cur) {
      cur = s;
      out.append(codes[size_t(s)]);
    }
    if (plainChar(c)) {
      qsizetype j = i + 1;
      while (j < length && uchar(styles[j]) == s && plainChar(uchar(text[j]))) ++j;
      out.append(text + i, j - i);
      i = j;
      continue;
    }
    switch (c) {
      case '\\': out.append("\\\\"); break;
      case '{': out.append("\\{"); break;
      case '}': out.append("\\}"); break;
      case '\t': out.append("\\tab "); break;
      default: {
        char esc[4] = {'\\', '\'', hex[c >> 4], hex[c & 15]};
        out.append(esc, 4);
      }
    }
    ++i;
  }
  out.append("\r\n\\par}\r\n");
  return out;
}

QByteArray writeRtf(const RtfDocument& doc) {
  return writeRtf(doc.text.constData(), doc.styles.constData(), doc.text.size(),
                  [&doc](int s) -> const CharFormat& {
                    return doc.formats[size_t(s) < doc.formats.size() ? size_t(s) : 0];
                  },
                  doc.leftIndent, doc.endFormat);
}

}  // namespace qv
