#pragma once
// One character format of the document control, and the table that gives each
// distinct format a style number of the text component underneath.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

struct CharFormat {
  QByteArray font;                 // face name, Latin-1
  QByteArray family = "fnil";      // RTF font family word without the backslash
  int halfPoints = 20;             // size in half points
  QRgb color = 0xff000000;         // text color (alpha ignored)
  bool hasBack = false;            // a character background of its own
  QRgb back = 0xffffffff;
  bool bold = false, italic = false, underline = false, strike = false;

  bool operator==(const CharFormat& o) const {
    return halfPoints == o.halfPoints && (color & 0xffffff) == (o.color & 0xffffff) && hasBack == o.hasBack &&
           (!hasBack || (back & 0xffffff) == (o.back & 0xffffff)) && bold == o.bold && italic == o.italic &&
           underline == o.underline && strike == o.strike && font == o.font && family == o.family;
  }
  bool operator!=(const CharFormat& o) const { return !(*this == o); }

  QFont toFont() const;
  void setFromFont(const QFont& f);
};

// How far apart two formats look; the table hands out the nearest existing
// style once every style number is taken.
int formatDistance(const CharFormat& a, const CharFormat& b);

// Style numbers 32-39 belong to the component (default, line numbers, braces,
// control characters, ...), so a document may use 0-31 and 40-255.
class RichTextStyleTable {
 public:
  static constexpr int kCapacity = 248;
  static bool usable(int style) { return style >= 0 && style <= 255 && (style < 32 || style > 39); }

  RichTextStyleTable();

  // Forgets every format except the one given, which becomes style 0.
  void reset(const CharFormat& first);
  // The style showing f: an existing one, a new one, or the nearest one when
  // the table is full.
  int styleFor(const CharFormat& f);
  const CharFormat& format(int style) const;
  bool used(int style) const { return usable(style) && used_[style]; }
  int count() const { return count_; }

  // Called for every style whose look must be (re)applied to the component.
  std::function<void(int style, const CharFormat&)> onDefine;

 private:
  std::array<CharFormat, 256> formats_;
  std::array<bool, 256> used_{};
  int count_ = 0;
};

// The format of a fresh control: a fixed-pitch face at 10 points, black.
CharFormat defaultCharFormat();

}  // namespace qv
