/*
 * Turns the readable scheme text into finished SchemeRecord values. parseSchemeSource splits each
 * line into words and collects them in a Builder; the next scheme line, or the end of the text,
 * hands that Builder to finish, which checks it for completeness, fills both category sets and has
 * the RTF header built. Defaults are resolved only in finish, so a font line may follow the
 * categories that rely on it. The first fault leaves through fail as an exception, so a caller
 * gets the whole list or nothing.
 */
#include "coloring/scheme_source.h"

#include <QStringList>
#include <map>
#include <optional>

#include "coloring/rtf_writer.h"

namespace qv {

namespace {

// Gives the array index of a category key. The parser takes a "background" line as a plain color
// before it looks here, so that entry never gets a Look of its own; finish exempts it from the
// completeness check and gives it the look of "other".
const std::map<QString, int>& categoryKeys() {
  static const std::map<QString, int> keys = {
      {"x", CatX},           {"y", CatY},           {"z", CatZ},
      {"g00", CatG00},       {"g01", CatG01},       {"g02", CatG02},
      {"g03", CatG03},       {"g41", CatG41},       {"g42", CatG42},
      {"g91", CatG91},       {"comment", CatComment}, {"background", CatBackground},
      {"other", CatOtherText}, {"block-skip", CatBlockSkip},
  };
  return keys;
}

bool knownFamily(const QString& f) {
  static const QStringList families = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
  return families.contains(f);
}

// One category's look as the source gives it.
struct Look {
  uint32_t color = 0;
  bool bold = false, italic = false, underline = false, strike = false;
  // An empty font and a size of 0 mean "not given"; apply then takes the values of the scheme's
  // font line.
  QString font, family;
  int size = 0;
};

// One scheme block while it is being read. The optionals keep "not given" apart from a real value:
// a missing background is an error, while a missing indent becomes 0.
struct Builder {
  // The number of the scheme line. Faults that finish finds are reported there, since something
  // left out has no line of its own.
  int line = 0;
  SchemeRecord record;
  QString name;
  QString font, family;
  int size = 0;
  std::optional<uint32_t> background;
  std::optional<int> indent;
  std::optional<QString> comment, blockSkip;
  std::map<int, Look> categories;
  // Kept in source order, which becomes the slot order in set 1.
  std::vector<std::pair<QString, Look>> customs;
};

[[noreturn]] void fail(int line, const QString& message) { throw SchemeSourceError{line, message}; }

// Words separated by blanks; "..." keeps blanks inside one word.
QStringList tokens(const QString& text, int line) {
  QStringList out;
  qsizetype i = 0;
  while (i < text.size()) {
    while (i < text.size() && text.at(i).isSpace()) ++i;
    if (i >= text.size()) break;
    // A quote opens a quoted word only as the word's first character; further in, it is an
    // ordinary character. A pair of quotes with nothing between gives an empty word, so the checks
    // on words must cope with one. The line font "DejaVu Sans Mono" fmodern 10 gives four words.
    if (text.at(i) == QLatin1Char('"')) {
      const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
      if (end < 0) fail(line, QStringLiteral("a quoted text is not closed"));
      out << text.mid(i + 1, end - i - 1);
      i = end + 1;
    } else {
      qsizetype end = i;
      while (end < text.size() && !text.at(end).isSpace()) ++end;
      out << text.mid(i, end - i);
      i = end;
    }
  }
  return out;
}

// Swaps red and blue: #0033CC is read as 0x0033CC and returned as 0x00CC3300. The length is tested
// before at(0) because an empty quoted word can arrive here.
uint32_t parseColor(const QString& t, int line) {
  if (t == QLatin1String("window")) return kSystemWindowColor;
  bool ok = false;
  const uint rgb = t.mid(1).toUInt(&ok, 16);
  if (t.size() != 7 || t.at(0) != QLatin1Char('#') || !ok)
    fail(line, QStringLiteral("'%1' is not a color (#RRGGBB)").arg(t));
  // The file keeps colors as 0x00BBGGRR.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Both bounds are inclusive. The largest one used here, 1638, fits int16_t, so the narrowing casts
// in apply and finish lose nothing.
int parseInt(const QString& t, int line, int lo, int hi, const char* what) {
  bool ok = false;
  const int v = t.toInt(&ok);
  if (!ok || v < lo || v > hi) fail(line, QStringLiteral("%1 must be a whole number from %2 to %3").arg(what).arg(lo).arg(hi));
  return v;
}

// Text that does not fit is refused, not cut or converted, so a name is kept exactly as the source
// spells it. The character check comes first; after it there are no surrogate pairs left and
// size() is a true count of characters.
QString latin1Text(const QString& t, int width, int line, const char* what) {
  for (const QChar c : t)
    if (c.unicode() > 0xFF) fail(line, QStringLiteral("%1 '%2' has a character the data file cannot hold").arg(what, t));
  if (t.size() > width) fail(line, QStringLiteral("%1 '%2' is longer than %3 characters").arg(what, t).arg(width));
  return t;
}

// KEY COLOR [styles] [font "FACE" FAMILY] [size N], from word 'from' on.
Look parseLook(const QStringList& w, qsizetype from, int line) {
  // 'from' is 1 on a category line and 2 on a custom line, where the code stands before the color.
  if (w.size() <= from) fail(line, QStringLiteral("a color is missing"));
  Look look;
  look.color = parseColor(w.at(from), line);
  if (look.color == kSystemWindowColor) fail(line, QStringLiteral("text needs a real color, not 'window'"));
  // A "font" with fewer than two words after it, or a "size" as the last word, fails its own
  // condition and ends in the error branch.
  for (qsizetype i = from + 1; i < w.size(); ++i) {
    const QString& t = w.at(i);
    if (t == QLatin1String("bold")) look.bold = true;
    else if (t == QLatin1String("italic")) look.italic = true;
    else if (t == QLatin1String("underline")) look.underline = true;
    else if (t == QLatin1String("strike")) look.strike = true;
    else if (t == QLatin1String("font") && i + 2 < w.size()) {
      look.font = latin1Text(w.at(i + 1), scheme_layout::FontNameWidth, line, "font name");
      look.family = w.at(i + 2);
      if (!knownFamily(look.family)) fail(line, QStringLiteral("unknown font family '%1'").arg(look.family));
      // Steps over the face and family just used; otherwise they would be read as styles and
      // refused.
      i += 2;
    } else if (t == QLatin1String("size") && i + 1 < w.size()) {
      look.size = parseInt(w.at(++i), line, 1, 1638, "size");
    } else {
      fail(line, QStringLiteral("'%1' is not a style, font or size").arg(t));
    }
  }
  return look;
}

// Face and family come from the same place, the look or the font line, while the size falls back
// by itself: "g01 #0033CC size 12" keeps the scheme's face and family at size 12.
void apply(SchemeSet& set, int k, const Look& look, const Builder& b) {
  const auto i = size_t(k);
  set.Color[i] = look.color;
  set.Bold[i] = look.bold;
  set.Italic[i] = look.italic;
  set.Underline[i] = look.underline;
  set.Strikethru[i] = look.strike;
  set.FontName[i] = look.font.isEmpty() ? b.font : look.font;
  set.FontFamily[i] = look.font.isEmpty() ? b.family : look.family;
  set.FontSize[i] = int16_t(look.size ? look.size : b.size);
}

// The checks must come first: reading the background and the look of "other" below relies on both
// being present. buildRtfHeader comes last because it works on the filled record; a non-empty
// result is its reason for refusing the scheme.
SchemeRecord finish(Builder& b) {
  const int line = b.line;
  if (b.font.isEmpty()) fail(line, QStringLiteral("scheme '%1' has no font line").arg(b.name));
  if (!b.background) fail(line, QStringLiteral("scheme '%1' has no background").arg(b.name));
  for (const auto& [key, k] : categoryKeys())
    if (k != CatBackground && !b.categories.count(k))
      fail(line, QStringLiteral("scheme '%1' does not give category '%2'").arg(b.name, key));

  SchemeRecord& r = b.record;
  r.Name = b.name;
  r.BackColor = *b.background;
  const Look other = b.categories.at(CatOtherText);
  for (int k = 0; k < kSchemeCategories; ++k) {
    const auto it = b.categories.find(k);
    apply(r.Sets[0], k, it == b.categories.end() ? other : it->second, b);
    // Set 1 starts with the look of "other" and an empty code in each slot. The custom lines then
    // overwrite it from slot 0 on, so two of them fill slots 0 and 1 and leave the rest as set
    // here.
    apply(r.Sets[1], k, other, b);
    r.Sets[0].Code[size_t(k)] = QString();
    r.Sets[1].Code[size_t(k)] = QString();
  }
  for (size_t i = 0; i < b.customs.size(); ++i) {
    apply(r.Sets[1], int(i), b.customs[i].second, b);
    r.Sets[1].Code[i] = b.customs[i].first;
  }
  r.Sets[0].Indent[0] = int16_t(b.indent.value_or(0));
  r.Sets[0].Code[CatComment] = b.comment.value_or(QStringLiteral("("));
  r.Sets[0].Code[CatBlockSkip] = b.blockSkip.value_or(QStringLiteral("/"));
  const QString refusal = buildRtfHeader(r);
  if (!refusal.isEmpty()) fail(line, QStringLiteral("scheme '%1': %2").arg(b.name, refusal));
  return r;
}

}  // namespace

std::vector<SchemeRecord> parseSchemeSource(const QByteArray& utf8) {
  std::vector<SchemeRecord> out;
  std::optional<Builder> current;
  const QStringList lines = QString::fromUtf8(utf8).split(QLatin1Char('\n'));
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const int line = int(n + 1);
    const QString text = lines.at(n).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
    // The line is not blank at this point, so there is at least one word and at(0) is valid. The
    // trimming above also removed the CR of a CR LF line end.
    const QStringList w = tokens(text, line);
    const QString& key = w.at(0);
    if (key == QLatin1String("scheme")) {
      // The previous block must be finished before emplace destroys it. Once it is in out, the
      // loop below compares the new name with the names of all earlier schemes.
      if (current) out.push_back(finish(*current));
      current.emplace();
      current->line = line;
      if (w.size() != 2) fail(line, QStringLiteral("scheme needs one name (quote a name with blanks)"));
      current->name = latin1Text(w.at(1), scheme_layout::NameWidth, line, "scheme name");
      for (const auto& r : out)
        if (r.Name == current->name) fail(line, QStringLiteral("scheme '%1' is given twice").arg(current->name));
      continue;
    }
    if (!current) fail(line, QStringLiteral("'%1' before the first scheme line").arg(key));
    Builder& b = *current;
    // Must stay ahead of the category lookup, which knows "background" too and would read the line
    // as a text look.
    if (key == QLatin1String("background")) {
      if (w.size() != 2) fail(line, QStringLiteral("background needs one color"));
      b.background = parseColor(w.at(1), line);
    } else if (key == QLatin1String("indent")) {
      if (w.size() != 2) fail(line, QStringLiteral("indent needs one number"));
      b.indent = parseInt(w.at(1), line, 0, 5, "indent");
    } else if (key == QLatin1String("font")) {
      if (w.size() != 4) fail(line, QStringLiteral("font needs \"FACE\" FAMILY SIZE"));
      b.font = latin1Text(w.at(1), scheme_layout::FontNameWidth, line, "font name");
      b.family = w.at(2);
      if (!knownFamily(b.family)) fail(line, QStringLiteral("unknown font family '%1'").arg(b.family));
      b.size = parseInt(w.at(3), line, 1, 1638, "size");
    } else if (key == QLatin1String("comment-character") || key == QLatin1String("block-skip-character")) {
      if (w.size() != 2 || w.at(1).size() != 1) fail(line, QStringLiteral("%1 needs one character").arg(key));
      const QString c = latin1Text(w.at(1), 1, line, "character");
      (key.startsWith(QLatin1String("comment")) ? b.comment : b.blockSkip) = c;
    } else if (key == QLatin1String("custom")) {
      if (w.size() < 3) fail(line, QStringLiteral("custom needs a code and a color"));
      // Each custom code takes one slot of set 1, and finish indexes the arrays without a further
      // check, so the limit has to hold here.
      if (b.customs.size() == size_t(kSchemeCategories)) fail(line, QStringLiteral("more than 14 custom codes"));
      const QString code = latin1Text(w.at(1), scheme_layout::CodeWidth, line, "custom code");
      b.customs.emplace_back(code, parseLook(w, 2, line));
    } else if (const auto it = categoryKeys().find(key); it != categoryKeys().end()) {
      // A repeated category is an error, unlike a repeated font, indent or background line, where
      // the later one replaces the earlier.
      if (b.categories.count(it->second)) fail(line, QStringLiteral("category '%1' is given twice").arg(key));
      b.categories[it->second] = parseLook(w, 1, line);
    } else {
      fail(line, QStringLiteral("unknown line '%1'").arg(key));
    }
  }
  if (current) out.push_back(finish(*current));
  if (out.empty()) fail(0, QStringLiteral("no scheme is given"));
  return out;
}

}  // namespace qv
