/*
 * Converts character formats to and from QFont and gives each distinct format a style number.
 * styleFor looks for an equal format, then takes the lowest free number, and with none left falls
 * back on the smallest formatDistance. New entries are reported through onDefine, so a listener
 * has to be set before the formats it should hear of are added.
 */
#include "platform/rich_text_format.h"

#include <QFontDatabase>
#include <cstdlib>

namespace qv {

QFont CharFormat::toFont() const {
  QFont f(QString::fromLatin1(font));
  f.setPointSizeF(halfPoints / 2.0);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strike);
  return f;
}

void CharFormat::setFromFont(const QFont& f) {
  QByteArray name = f.family().toLatin1();
  if (name != font) {
    font = name;
    family = f.fixedPitch() || f.styleHint() == QFont::TypeWriter ? "fmodern" : "fnil";
  }
  double pt = f.pointSizeF();
  // Rounds to the nearest half point, so 10.5 points become 21. A font sized in pixels reports -1
  // and leaves the size as it was.
  if (pt > 0) halfPoints = qBound(2, int(pt * 2 + 0.5), 3276);
  bold = f.bold();
  italic = f.italic();
  underline = f.underline();
  strike = f.strikeOut();
}

static int colorDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

int formatDistance(const CharFormat& a, const CharFormat& b) {
  // Color matters most to a reader of a colored program, then the background,
  // then the face and the styles.
  int d = colorDistance(a.color, b.color) * 16;
  // Having a background against having none weighs as much as a text color difference of 250 (250
  // * 16 = 4000).
  if (a.hasBack != b.hasBack) d += 4000;
  else if (a.hasBack) d += colorDistance(a.back, b.back) * 8;
  if (a.font != b.font) d += 500;
  d += std::abs(a.halfPoints - b.halfPoints) * 20;
  d += (a.bold != b.bold) * 300 + (a.italic != b.italic) * 300 + (a.underline != b.underline) * 200 +
       (a.strike != b.strike) * 200;
  return d;
}

RichTextStyleTable::RichTextStyleTable() { reset(defaultCharFormat()); }

void RichTextStyleTable::reset(const CharFormat& first) {
  // Old entries stay in formats_ but count as unused, so first may be a reference into this very
  // table.
  used_.fill(false);
  count_ = 0;
  formats_[0] = first;
  used_[0] = true;
  count_ = 1;
  if (onDefine) onDefine(0, first);
}

int RichTextStyleTable::styleFor(const CharFormat& f) {
  int firstFree = -1;
  for (int s = 0; s < 256; ++s) {
    if (!usable(s)) continue;
    if (used_[s]) {
      if (formats_[s] == f) return s;
    } else if (firstFree < 0) {
      firstFree = s;
    }
  }
  if (firstFree >= 0) {
    formats_[firstFree] = f;
    used_[firstFree] = true;
    ++count_;
    if (onDefine) onDefine(firstFree, f);
    return firstFree;
  }
  int best = 0, bestDistance = INT32_MAX;
  for (int s = 0; s < 256; ++s) {
    if (!used_[s]) continue;
    int d = formatDistance(formats_[s], f);
    if (d < bestDistance) bestDistance = d, best = s;
  }
  return best;
}

const CharFormat& RichTextStyleTable::format(int style) const {
  // Unknown or unused numbers show as style 0, which is in use from the constructor on.
  if (style < 0 || style > 255 || !used_[style]) return formats_[0];
  return formats_[style];
}

CharFormat defaultCharFormat() {
  CharFormat f;
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.font = fixed.family().toLatin1();
  f.family = "fmodern";
  f.halfPoints = 20;
  return f;
}

}  // namespace qv
