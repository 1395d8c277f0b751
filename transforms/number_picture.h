#pragma once
// Writing a number by a picture of "0", "#", "." and "-", as Operate writes its
// results and as macros format numbers.
//
//   "0"  a digit place that is always filled (leading and trailing zeros);
//   "#"  a digit place that shows only significant digits;
//   "."  the decimal point (the first one; always written as ".");
//   any other character ("-" among them) is written where it stands.
//
// Before the point every digit of the integer part is written, the excess going
// to the leftmost place; a "0" place forces the digits from it to the point.
// After the point the count of "0" and "#" places is the number of decimals the
// value is rounded to, halves away from zero; "0" places are always filled and
// trailing zeros in "#" places are dropped. A negative result is preceded by
// "-". The value is taken at 15 significant digits first, so that binary
// leftovers (0.1 + 0.2) do not decide a rounding.
//
// Corner cases, chosen the way common spreadsheet formats behave unless noted:
//   - a picture without a "0" before the point writes no leading zero: ".5";
//   - a picture ending in "." writes the point: "5.";
//   - a result that rounds to zero is written without a sign ("0.0", not
//     "-0.0"), since a signed zero is noise in a part program;
//   - a result that would show no digit at all (0 with "#" or "#.##") gets a
//     single "0" before the point, so an address never loses its number;
//   - an empty picture writes the value in general form (up to 15 significant
//     digits, no exponent for ordinary magnitudes).

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace qv {

// A picture read once and applied to many values (a pass formats every
// changed number with the same one).
class NumberPicture {
 public:
  explicit NumberPicture(std::string_view picture);
  // Appends the value's text to out. Throws VbError 6 (Overflow) for an
  // infinite or undefined value, leaving out as it was.
  void format(double value, std::string& out) const;

 private:
  // The rounded digits straight from the binary value where that is safe;
  // false sends the value the exact road.
  bool quickDigits(double value, char* all, size_t& intEnd) const;

  bool general_ = false;     // empty picture
  std::string intPart_;      // the picture before the first "."
  std::string fracPart_;     // the picture after it
  bool hasPoint_ = false;
  int intPlaces_ = 0;        // "0" and "#" before the point
  int minIntDigits_ = 0;     // places from the leftmost "0" to the point
  int decimals_ = 0;         // "0" and "#" after the point
  int minDecimals_ = 0;      // places up to the last "0" after the point
  bool intPlain_ = false;    // only places before the point
  bool fracPlain_ = false;   // only places after it
};

// Throws VbError 6 (Overflow) for an infinite or undefined value.
QString FormatNumberPicture(double value, QStringView picture);

// The same on the bytes of a pass: the result is appended to out.
void FormatNumberPicture(double value, std::string_view picture, std::string& out);

}  // namespace qv
