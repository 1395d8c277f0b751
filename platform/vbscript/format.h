#pragma once
// Number, date and text formatting: the pictures of Format(value, format)
// (the object model's Fmt), and the decimal rounding shared with
// FormatNumber, FormatCurrency and FormatPercent. Conventions are en-US:
// "." for decimals, "," for digit groups, "$" for currency.
//
// Number pictures: 0 (digit, zero-filled), # (digit if significant),
// . (decimal point), , (digit groups; before the point or at the end it
// scales by 1,000), % (times 100), E+ E- e+ e- (exponent), "text" and
// \c literals, and up to four sections separated by ";" for positive,
// negative, zero and Null values. Rounding is half away from zero on the
// value's 15 significant digits. A negative value that rounds to zero is
// written without a sign. The same rules as the operate pass's output
// format where both apply ("0", "#", ".", and "-" written where it stands).

#include <QString>

#include "platform/vbscript/variant.h"

namespace qv::vbs {

struct DecimalText {
  QString intDigits;   // without leading zeros; empty for a zero integer part
  QString fracDigits;  // exactly `decimals` digits
  bool negative = false;
  bool zero = true;    // every digit is 0 after rounding
};

DecimalText roundDecimal(double value, int decimals);
QString groupThousands(const QString& digits);

// FormatNumber's rules; FormatCurrency and FormatPercent build on them.
QString formatNumberText(double value, int decimals, bool leadingZero, bool parens, bool group);
// "$1,234.50"; a negative amount in parentheses when parens is set.
QString formatCurrencyText(double value, int decimals, bool leadingZero, bool parens, bool group);

// Format(value, format). firstDayOfWeek and firstWeekOfYear as in DatePart
// (the defaults: weeks start on Sunday, week 1 holds 1 January).
QString formatValue(const Variant& value, const QString& format, int firstDayOfWeek = 1, int firstWeekOfYear = 1);

}  // namespace qv::vbs
