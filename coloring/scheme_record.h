#pragma once
// One color and font scheme as it is stored in the scheme data file
// "Zolmira.dat": a record of exactly 12532 bytes with the RTF prologue and
// closing, the name, the background and two sets of fourteen categories
// (set 0 for the view by modes and every other pass, set 1 for the custom
// codes of the view by codes).
//
// The in-memory form is independent of the compiler's struct layout; toBytes
// and fromBytes write and read every field at its fixed offset, numbers
// little-endian, texts as Latin-1 bytes padded on the right with spaces (a
// longer text is cut, a character above 255 is stored as "?"), Booleans as a
// 16-bit -1 or 0 (any non-zero value reads as true), colors as 0x00BBGGRR or
// a system color with the top bit set.
//
// Texts read from a file keep their padding, so a record read and written
// again is the same bytes; readers trim (see the accessors below).

#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

constexpr int kSchemeCategories = 14;
constexpr int kSchemeRecordSize = 12532;
constexpr int kSchemeSetSize = 5992;

// The system's window background, the only system color the program writes.
constexpr uint32_t kSystemWindowColor = 0x80000005u;

// Categories of set 0.
enum SchemeCategory : int {
  CatX = 0,
  CatY = 1,
  CatZ = 2,
  CatG00 = 3,
  CatG01 = 4,
  CatG02 = 5,
  CatG03 = 6,
  CatG41 = 7,
  CatG42 = 8,
  CatG91 = 9,
  CatComment = 10,
  CatBackground = 11,
  CatOtherText = 12,
  CatBlockSkip = 13,
};

// Offsets and widths of the file layout.
namespace scheme_layout {
constexpr int RtfHeader = 0, RtfHeaderWidth = 512;
constexpr int RtfTrailer = 512, RtfTrailerWidth = 16;
constexpr int Name = 528, NameWidth = 16;
constexpr int BackColor = 544;
constexpr int Set0 = 548, Set1 = 6540;
// Inside a set; each field is an array of 14 elements.
constexpr int Color = 0;
constexpr int ColorIndex = 56;
constexpr int FontSize = 84;
constexpr int FontName = 112, FontNameWidth = 128;
constexpr int FontIndex = 1904;
constexpr int Bold = 1932;
constexpr int Strikethru = 1960;
constexpr int Underline = 1988;
constexpr int Italic = 2016;
constexpr int Code = 2044, CodeWidth = 16;
constexpr int Indent = 2268;
constexpr int FormatCode = 2296, FormatCodeWidth = 256;
constexpr int FontFamily = 5880, FontFamilyWidth = 8;
}  // namespace scheme_layout

struct SchemeSet {
  std::array<uint32_t, kSchemeCategories> Color{};
  std::array<int16_t, kSchemeCategories> ColorIndex{};
  std::array<int16_t, kSchemeCategories> FontSize{};
  std::array<QString, kSchemeCategories> FontName;
  std::array<int16_t, kSchemeCategories> FontIndex{};
  std::array<bool, kSchemeCategories> Bold{};
  std::array<bool, kSchemeCategories> Strikethru{};
  std::array<bool, kSchemeCategories> Underline{};
  std::array<bool, kSchemeCategories> Italic{};
  std::array<QString, kSchemeCategories> Code;
  std::array<int16_t, kSchemeCategories> Indent{};  // only element 0 of set 0 is used
  std::array<QString, kSchemeCategories> FormatCode;
  std::array<QString, kSchemeCategories> FontFamily;

  bool operator==(const SchemeSet&) const = default;
};

struct SchemeRecord {
  QString RtfHeader;
  QString RtfTrailer;
  QString Name;
  uint32_t BackColor = 0;
  std::array<SchemeSet, 2> Sets;

  bool operator==(const SchemeRecord&) const = default;

  // Exactly kSchemeRecordSize bytes.
  QByteArray toBytes() const;
  // data must hold kSchemeRecordSize bytes.
  static SchemeRecord fromBytes(const char* data);
};

// The accessors other parts of the program use, always trimmed.
QString commentCharacter(const SchemeRecord& r);  // set 0, Code 10
QString blockSkipText(const SchemeRecord& r);     // set 0, Code 13
int16_t indentSteps(const SchemeRecord& r);       // set 0, Indent 0

// A custom code of set 1 is in use unless it is empty or begins with a space.
bool customCodeUsed(const SchemeRecord& r, int category);

// A plain readable scheme (black on the window background, DejaVu Sans Mono
// 10 points, the RTF already built) for a program that has not read any
// record yet, so that nothing is ever written with an empty prologue.
SchemeRecord defaultSchemeRecord();

// A color 0x00BBGGRR as a QColor; a system color (top bit set) is resolved
// to the palette's base color for the window background and to black else.
QColor schemeColorToQColor(uint32_t color);
uint32_t qColorToSchemeColor(const QColor& c);

}  // namespace qv
