/*
 * Turns a scheme record into the pieces of an RTF document. buildRtfHeader numbers the distinct
 * fonts and colors of both sets and stores the numbers in the record; the format codes refer to
 * the tables by these numbers, so tables and indices must come from the same run. CategoryFormat
 * returns the codes stored by that run, while NormalTextFormat builds its code anew from the
 * indices. SampleRtf stands apart, with tables of its own. The overloads without a record read the
 * shared scheme buffer, and BuildRtfHeader rewrites it.
 */
#include "coloring/rtf_writer.h"

#include <QApplication>
#include <vector>

#include "app/app_state.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

const SchemeRecord& buffer() { return app().SchemeBuffer; }

QString num(int v) { return QString::number(v); }

// Font names compare exactly, letter case included, without the padding.
QString fontKey(const QString& name) { return name.trimmed(); }

}  // namespace

// Red sits in the lowest byte: 0x00FF8000 gives \red0\green128\blue255. The top byte is ignored.
QString ColorToRtf(uint32_t c) {
  return QStringLiteral("\\red") + num(int(c & 255)) + QStringLiteral("\\green") + num(int((c >> 8) & 255)) +
         QStringLiteral("\\blue") + num(int((c >> 16) & 255));
}

QString BuildFormatCode(const SchemeRecord& r, int set, int category) {
  const SchemeSet& s = r.Sets[size_t(set)];
  const auto k = size_t(category);
  // RTF counts font sizes in half points, so size 10 is written as \fs20.
  QString out = QStringLiteral("\\f") + num(s.FontIndex[k]) + QStringLiteral("\\fs") + num(int(s.FontSize[k]) * 2) +
                QStringLiteral("\\cf") + num(s.ColorIndex[k]);
  // Each style is written as on or off, so that a style of the preceding stretch does not carry
  // over into this one.
  out += s.Bold[k] ? QStringLiteral("\\b") : QStringLiteral("\\b0");
  out += s.Italic[k] ? QStringLiteral("\\i") : QStringLiteral("\\i0");
  out += s.Strikethru[k] ? QStringLiteral("\\strike") : QStringLiteral("\\strike0");
  out += s.Underline[k] ? QStringLiteral("\\ul") : QStringLiteral("\\ul0");
  // The space ends the last control word; a reader swallows it. Without it, program text starting
  // with a digit or letter would be read as part of the word.
  out += QLatin1Char(' ');
  return out;
}

QString BuildFormatCode(int set, int category) { return BuildFormatCode(buffer(), set, category); }

QString CommentPair(const SchemeRecord& r) {
  const QString c = commentCharacter(r);
  // This test also protects the at(0) below, which needs at least one character.
  if (c.isEmpty()) return QString();
  if (c == QLatin1String("(")) return QStringLiteral("()");
  if (c == QLatin1String("[")) return QStringLiteral("[]");
  if (c == QLatin1String("{")) return QStringLiteral("{}");
  if (c == QLatin1String("\"")) return QStringLiteral("\"\"");
  if (c == QLatin1String("~")) return QStringLiteral("~~");
  return QString(2, c.at(0));
}

QString CommentPair() { return CommentPair(buffer()); }

QString buildRtfHeader(SchemeRecord& record) {
  // All work goes into a copy, which replaces the record only after the length check has passed.
  SchemeRecord r = record;
  constexpr int kAll = 2 * kSchemeCategories;
  // Maps a running number to set and category, so one loop covers both sets: with fourteen
  // categories, 15 gives set 1, category 1.
  const auto at = [](int i) { return std::pair<size_t, size_t>(size_t(i / kSchemeCategories), size_t(i % kSchemeCategories)); };

  // Fonts: font 0 is "All Other Text"; then each new name in scan order.
  const SchemeSet& other = r.Sets[0];
  const QString n0 = fontKey(other.FontName[CatOtherText]);
  QString fonts = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\") +
                  other.FontFamily[CatOtherText].trimmed() + QLatin1Char(' ') + n0 + QStringLiteral(";}");
  std::vector<bool> fontDone(kAll, false);
  // Every category that shares the base font gets index 0 first, so the scan below adds no second
  // entry for it.
  for (int i = 0; i < kAll; ++i) {
    auto [s, k] = at(i);
    if (fontKey(r.Sets[s].FontName[k]) == n0) {
      r.Sets[s].FontIndex[k] = 0;
      fontDone[size_t(i)] = true;
    }
  }
  int nextFont = 1;
  // Each name not yet numbered opens a table entry, and the inner loop gives its number to all
  // later categories with that name. With Arial as the base and Courier, Times, Courier following,
  // the indices are 1, 2, 1.
  for (int i = 0; i < kAll; ++i) {
    if (fontDone[size_t(i)]) continue;
    auto [s, k] = at(i);
    const QString name = fontKey(r.Sets[s].FontName[k]);
    // The family keyword comes from the first category that uses the name; a different family in a
    // later one has no effect.
    fonts += QStringLiteral("{\\f") + num(nextFont) + QLatin1Char('\\') + r.Sets[s].FontFamily[k].trimmed() +
             QLatin1Char(' ') + name + QStringLiteral(";}");
    // Starting at i itself marks the current category as done too.
    for (int j = i; j < kAll; ++j) {
      auto [s2, k2] = at(j);
      if (!fontDone[size_t(j)] && fontKey(r.Sets[s2].FontName[k2]) == name) {
        r.Sets[s2].FontIndex[k2] = int16_t(nextFont);
        fontDone[size_t(j)] = true;
      }
    }
    ++nextFont;
  }
  fonts += QLatin1Char('}');

  // Colors: color 0 is "All Other Text"; then each new value in scan order.
  const uint32_t c0 = other.Color[CatOtherText];
  // No empty entry precedes the base color, so \cf0 selects it and not the reader's automatic
  // color.
  QString colors = QStringLiteral("{\\colortbl") + ColorToRtf(c0) + QLatin1Char(';');
  std::vector<bool> colorDone(kAll, false);
  for (int i = 0; i < kAll; ++i) {
    auto [s, k] = at(i);
    if (r.Sets[s].Color[k] == c0) {
      r.Sets[s].ColorIndex[k] = 0;
      colorDone[size_t(i)] = true;
    }
  }
  int nextColor = 1;
  // Same numbering as for the fonts. Values are compared whole, top byte included, though
  // ColorToRtf writes only the lower three.
  for (int i = 0; i < kAll; ++i) {
    if (colorDone[size_t(i)]) continue;
    auto [s, k] = at(i);
    const uint32_t c = r.Sets[s].Color[k];
    colors += ColorToRtf(c) + QLatin1Char(';');
    for (int j = i; j < kAll; ++j) {
      auto [s2, k2] = at(j);
      if (!colorDone[size_t(j)] && r.Sets[s2].Color[k2] == c) {
        r.Sets[s2].ColorIndex[k2] = int16_t(nextColor);
        colorDone[size_t(j)] = true;
      }
    }
    ++nextColor;
  }
  colors += QLatin1Char('}');

  // Must follow both numbering passes, because BuildFormatCode reads the indices they set.
  const QString header = fonts + QStringLiteral("\r\n") + colors + QStringLiteral("\r\n") +
                         QStringLiteral("\\deflang1033\\pard\\plain") + QStringLiteral("\\li") +
                         num(indentTwips(indentSteps(r))) + QLatin1Char(' ') + BuildFormatCode(r, 0, CatOtherText);
  // Exactly kMaxRtfHeader characters still pass. Returning here drops the copy with its new
  // indices.
  if (header.size() > kMaxRtfHeader) {
    return QStringLiteral("This scheme uses too many different fonts and colors: its RTF header would be %1 "
                          "characters long, and a scheme can hold %2. Give more categories the same font or "
                          "color and save again.")
        .arg(header.size())
        .arg(kMaxRtfHeader);
  }
  r.RtfHeader = header;
  // The codes of both sets are rebuilt together, since a new font or color in one category can
  // shift the numbers of others.
  for (size_t s = 0; s < 2; ++s)
    for (int k = 0; k < kSchemeCategories; ++k) r.Sets[s].FormatCode[size_t(k)] = BuildFormatCode(r, int(s), k);
  r.RtfTrailer = QStringLiteral("\\par}");
  record = std::move(r);
  return QString();
}

bool BuildRtfHeader() {
  // The override cursor needs a QApplication; under a plain QCoreApplication it is skipped.
  const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (gui) QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString refusal = buildRtfHeader(app().SchemeBuffer);
  // Restored before the message box, which would otherwise appear under the wait cursor.
  if (gui) QApplication::restoreOverrideCursor();
  if (refusal.isEmpty()) return true;
  dialogs().messageBox(refusal, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Scheme not saved."));
  return false;
}

QString EscapeRtfText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    switch (c) {
      case u'\\': out += QStringLiteral("\\\\"); break;
      case u'{': out += QStringLiteral("\\{"); break;
      case u'}': out += QStringLiteral("\\}"); break;
      // A line end inside a text is no line break in RTF and a reader drops
      // it; the escape brings the byte back.
      case u'\n': out += QStringLiteral("\\'0a"); break;
      case u'\r': out += QStringLiteral("\\'0d"); break;
      default:
        if (c > 0xFF) out += QStringLiteral("\\u") + num(int(int16_t(c))) + QLatin1Char('?');
        else out += ch;
    }
  }
  return out;
}

void appendEscapedRtf(std::string& out, std::string_view s) {
  // Start of the bytes not yet copied. Plain stretches are appended in one piece: for a{b the
  // brace at 1 flushes "a", adds \{ and moves run to 2, and the append after the loop brings "b".
  size_t run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\' || c == '{' || c == '}') {
      out.append(s.data() + run, i - run);
      out.push_back('\\');
      out.push_back(c);
      run = i + 1;
    } else if (c == '\n' || c == '\r') {
      // A bare line end is dropped by RTF readers: an LF inside a line of a
      // document with mixed line ends would be lost and join two lines.
      out.append(s.data() + run, i - run);
      out.append(c == '\n' ? "\\'0a" : "\\'0d");
      run = i + 1;
    }
  }
  out.append(s.data() + run, s.size() - run);
}

QString CategoryFormat(const SchemeRecord& r, int set, int category) {
  return r.Sets[size_t(set)].FormatCode[size_t(category)].trimmed() + QLatin1Char(' ');
}
QString CategoryFormat(int set, int category) { return CategoryFormat(buffer(), set, category); }

// \plain resets the character formatting first, then the base look is set again.
QString NormalTextFormat(const SchemeRecord& r) { return QStringLiteral("\\plain") + BuildFormatCode(r, 0, CatOtherText); }
QString NormalTextFormat() { return NormalTextFormat(buffer()); }

int indentTwips(int16_t steps) {
  // 163 x 200 = 32600 is the largest product that fits in 16 bits.
  const int s = std::clamp<int>(steps, 0, 163);
  // Four steps give 800 twips; -3 gives 0, and 200 is cut to 163 and gives 32600.
  return int(int16_t(s * 200));
}

QString ParagraphPrefix(const SchemeRecord& r, bool firstLine) {
  // \par ends the paragraph before it, so the first line goes without; otherwise the document
  // would open with an empty paragraph.
  return (firstLine ? QStringLiteral("\\li") : QStringLiteral("\\par\\li")) + num(indentTwips(indentSteps(r))) +
         QLatin1Char(' ');
}
QString ParagraphPrefix(bool firstLine) { return ParagraphPrefix(buffer(), firstLine); }

namespace {
// Removes spaces only, and only at the end; CR LF and leading characters stay.
QString trimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return s.left(n);
}
}  // namespace

QString RtfPrologue(const SchemeRecord& r) { return trimRight(r.RtfHeader); }
QString RtfPrologue() { return RtfPrologue(buffer()); }
QString RtfClosing(const SchemeRecord& r) { return trimRight(r.RtfTrailer); }
QString RtfClosing() { return RtfClosing(buffer()); }

std::string toRtfBytes(const QString& rtf) {
  std::string out;
  out.reserve(size_t(rtf.size()));
  // One byte per character, with a question mark for anything above 255.
  for (const QChar ch : rtf) out.push_back(ch.unicode() > 0xFF ? '?' : char(ch.unicode()));
  return out;
}

QString SampleRtf(const SchemeRecord& r, int set, int category) {
  const SchemeSet& s = r.Sets[size_t(set)];
  const auto k = size_t(category);
  // The sample's tables hold one font and one color, so both indices are 0 whatever the record
  // stores. It can thus show edits before buildRtfHeader has renumbered them.
  QString format = QStringLiteral("\\f0\\fs") + num(int(s.FontSize[k]) * 2) + QStringLiteral("\\cf0");
  // Off codes are not needed here, because \plain comes before the format.
  if (s.Bold[k]) format += QStringLiteral("\\b");
  if (s.Italic[k]) format += QStringLiteral("\\i");
  if (s.Strikethru[k]) format += QStringLiteral("\\strike");
  if (s.Underline[k]) format += QStringLiteral("\\ul");
  format += QLatin1Char(' ');
  return QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\") + s.FontFamily[k].trimmed() +
         QLatin1Char(' ') + s.FontName[k].trimmed() + QStringLiteral(";}}\r\n") + QStringLiteral("{\\colortbl") +
         ColorToRtf(s.Color[k]) + QStringLiteral(";}\r\n") + QStringLiteral("\\deflang1033\\pard\\plain\\li") +
         num(indentTwips(indentSteps(r))) + format + QStringLiteral("SampleText\r\n\\par}\r\n");
}

}  // namespace qv
