/*
 * Converts a scheme record between its in-memory form and the fixed byte layout of the data file,
 * and offers a default record, a few field accessors and color conversions. toBytes and fromBytes
 * handle the record's own fields and pass each of the two sets to writeSet and readSet, which use
 * offsets counted from the start of the set. These two must agree on the offset, width and number
 * type of each field, or saved files will be misread.
 */
#include "coloring/scheme_record.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstring>

#include "coloring/rtf_writer.h"

namespace qv {

namespace L = scheme_layout;

namespace {

// Shifts instead of copying memory, so the byte order does not depend on the machine: 0x80000005
// is stored as 05 00 00 80.
void putU32(char* p, uint32_t v) {
  p[0] = char(v & 0xFF);
  p[1] = char((v >> 8) & 0xFF);
  p[2] = char((v >> 16) & 0xFF);
  p[3] = char((v >> 24) & 0xFF);
}

uint32_t getU32(const char* p) {
  // Read as unsigned bytes, because a plain char may be signed and a byte of 0x80 or more would
  // then spread ones into the higher bits.
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

void putI16(char* p, int16_t v) {
  // The unsigned copy keeps the bit pattern of negative values, so -1 is stored as FF FF.
  const auto u = uint16_t(v);
  p[0] = char(u & 0xFF);
  p[1] = char(u >> 8);
}

int16_t getI16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return int16_t(uint16_t(u[0] | u[1] << 8));
}

// A fixed-width text: Latin-1, padded with spaces, cut when longer.
void putText(char* p, int width, const QString& s) {
  // The padding is laid down first, so a shorter text needs no further work. No terminator is
  // written: a text of 16 characters fills a 16-byte field completely.
  std::memset(p, ' ', size_t(width));
  const qsizetype n = std::min<qsizetype>(s.size(), width);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s.at(i).unicode();
    p[i] = c > 0xFF ? '?' : char(c);
  }
}

QString getText(const char* p, int width) { return QString::fromLatin1(p, width); }

template <typename T, typename Put>
void putArray(char* base, int offset, int stride, const std::array<T, kSchemeCategories>& a, Put put) {
  // Element i goes to base + offset + i * stride. For a 128-byte font name of category 10 in set 1
  // that is 6540 + 112 + 1280 = byte 7932 of the record. The stride must equal the width that put
  // writes, or neighbors overlap.
  for (int i = 0; i < kSchemeCategories; ++i) put(base + offset + i * stride, a[size_t(i)]);
}

// s points to the start of the set, not of the record. The last field ends at 5880 + 14 * 8 =
// 5992, exactly the set size, so a wider field would run into whatever follows the set.
void writeSet(char* s, const SchemeSet& set) {
  putArray(s, L::Color, 4, set.Color, putU32);
  putArray(s, L::ColorIndex, 2, set.ColorIndex, putI16);
  putArray(s, L::FontSize, 2, set.FontSize, putI16);
  putArray(s, L::FontName, L::FontNameWidth, set.FontName,
           [](char* p, const QString& v) { putText(p, L::FontNameWidth, v); });
  putArray(s, L::FontIndex, 2, set.FontIndex, putI16);
  const auto putBool = [](char* p, bool v) { putI16(p, v ? -1 : 0); };
  putArray(s, L::Bold, 2, set.Bold, putBool);
  putArray(s, L::Strikethru, 2, set.Strikethru, putBool);
  putArray(s, L::Underline, 2, set.Underline, putBool);
  putArray(s, L::Italic, 2, set.Italic, putBool);
  putArray(s, L::Code, L::CodeWidth, set.Code, [](char* p, const QString& v) { putText(p, L::CodeWidth, v); });
  putArray(s, L::Indent, 2, set.Indent, putI16);
  putArray(s, L::FormatCode, L::FormatCodeWidth, set.FormatCode,
           [](char* p, const QString& v) { putText(p, L::FormatCodeWidth, v); });
  putArray(s, L::FontFamily, L::FontFamilyWidth, set.FontFamily,
           [](char* p, const QString& v) { putText(p, L::FontFamilyWidth, v); });
}

// Texts are taken at full width with their padding, so code that compares them has to trim first.
void readSet(const char* s, SchemeSet& set) {
  for (int i = 0; i < kSchemeCategories; ++i) {
    const auto k = size_t(i);
    set.Color[k] = getU32(s + L::Color + 4 * i);
    set.ColorIndex[k] = getI16(s + L::ColorIndex + 2 * i);
    set.FontSize[k] = getI16(s + L::FontSize + 2 * i);
    set.FontName[k] = getText(s + L::FontName + L::FontNameWidth * i, L::FontNameWidth);
    set.FontIndex[k] = getI16(s + L::FontIndex + 2 * i);
    set.Bold[k] = getI16(s + L::Bold + 2 * i) != 0;
    set.Strikethru[k] = getI16(s + L::Strikethru + 2 * i) != 0;
    set.Underline[k] = getI16(s + L::Underline + 2 * i) != 0;
    set.Italic[k] = getI16(s + L::Italic + 2 * i) != 0;
    set.Code[k] = getText(s + L::Code + L::CodeWidth * i, L::CodeWidth);
    set.Indent[k] = getI16(s + L::Indent + 2 * i);
    set.FormatCode[k] = getText(s + L::FormatCode + L::FormatCodeWidth * i, L::FormatCodeWidth);
    set.FontFamily[k] = getText(s + L::FontFamily + L::FontFamilyWidth * i, L::FontFamilyWidth);
  }
}

}  // namespace

QByteArray SchemeRecord::toBytes() const {
  // The array has its full size from the start, since the put functions write through raw pointers
  // and cannot make it grow.
  QByteArray out(kSchemeRecordSize, ' ');
  char* p = out.data();
  putText(p + L::RtfHeader, L::RtfHeaderWidth, RtfHeader);
  putText(p + L::RtfTrailer, L::RtfTrailerWidth, RtfTrailer);
  putText(p + L::Name, L::NameWidth, Name);
  putU32(p + L::BackColor, BackColor);
  writeSet(p + L::Set0, Sets[0]);
  writeSet(p + L::Set1, Sets[1]);
  return out;
}

SchemeRecord SchemeRecord::fromBytes(const char* p) {
  SchemeRecord r;
  r.RtfHeader = getText(p + L::RtfHeader, L::RtfHeaderWidth);
  r.RtfTrailer = getText(p + L::RtfTrailer, L::RtfTrailerWidth);
  r.Name = getText(p + L::Name, L::NameWidth);
  r.BackColor = getU32(p + L::BackColor);
  readSet(p + L::Set0, r.Sets[0]);
  readSet(p + L::Set1, r.Sets[1]);
  return r;
}

QString commentCharacter(const SchemeRecord& r) { return r.Sets[0].Code[CatComment].trimmed(); }
QString blockSkipText(const SchemeRecord& r) { return r.Sets[0].Code[CatBlockSkip].trimmed(); }
int16_t indentSteps(const SchemeRecord& r) { return r.Sets[0].Indent[0]; }

bool customCodeUsed(const SchemeRecord& r, int category) {
  // An unused code read from the file is sixteen spaces, not an empty string, so the first
  // character decides. The emptiness test must come first, as at(0) needs a character. category
  // must be 0 to 13.
  const QString& c = r.Sets[1].Code[size_t(category)];
  return !c.isEmpty() && c.at(0) != QLatin1Char(' ');
}

SchemeRecord defaultSchemeRecord() {
  SchemeRecord r;
  r.Name = QStringLiteral("Default");
  r.BackColor = kSystemWindowColor;
  // Both sets are filled alike. Colors and style flags keep their initial zeros, which means
  // black, regular text.
  for (auto& set : r.Sets) {
    for (int i = 0; i < kSchemeCategories; ++i) {
      set.FontName[size_t(i)] = QStringLiteral("DejaVu Sans Mono");
      set.FontFamily[size_t(i)] = QStringLiteral("fmodern");
      set.FontSize[size_t(i)] = 10;
    }
  }
  r.Sets[0].Code[CatComment] = QStringLiteral("(");
  r.Sets[0].Code[CatBlockSkip] = QStringLiteral("/");
  // Comes last, after the fonts and sizes it describes have been set.
  buildRtfHeader(r);  // one font and one color: always fits
  return r;
}

QColor schemeColorToQColor(uint32_t color) {
  if (color & 0x80000000u) {
    // The palette belongs to QGuiApplication. In a program without one the cast gives null, and
    // the window background falls back to white below.
    if (color == kSystemWindowColor && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      return QGuiApplication::palette().color(QPalette::Base);
    return color == kSystemWindowColor ? QColor(Qt::white) : QColor(Qt::black);
  }
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Alpha is dropped and the top byte stays 0, so the result is never taken for a system color. A
// system color sent through QColor and back therefore returns as a fixed color.
uint32_t qColorToSchemeColor(const QColor& c) {
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

}  // namespace qv
