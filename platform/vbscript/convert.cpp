#include "platform/vbscript/convert.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"

namespace qv::vbs {

// Follows default members until the value is no longer an object. Nothing raises an error, and so
// does a chain that still gives an object after 17 calls, which stops an object that returns
// itself from looping forever.
Variant valueOf(const Variant& v) {
  if (!v.isObject()) return v;
  Variant cur = v;
  for (int depth = 0; cur.isObject(); ++depth) {
    Object* o = cur.asObject();
    if (!o) raise(ErrObjectNotSet);
    if (depth > 16) raise(ErrTypeMismatch);
    // The result goes into next first, so cur still holds the object until invoke has returned.
    Variant next = o->invoke(QString(), {}, CallType::Get);
    cur = std::move(next);
  }
  return cur;
}

// Applies an argument list to a value that was already read. Arrays take every argument as a
// subscript, rounded by toLong, and objects pass them to their default member. With no arguments
// the value comes back as it is, even if it is neither.
Variant indexValue(const Variant& base, Args args) {
  if (args.empty()) return base;
  if (base.isArray()) {
    std::vector<int32_t> subs;
    subs.reserve(args.size());
    for (const Arg& a : args) {
      if (a.missing) raise(ErrSubscript);
      subs.push_back(toLong(a.get()));
    }
    return base.asArray()->at(subs);
  }
  if (base.isObject()) {
    if (!base.asObject()) raise(ErrObjectNotSet);
    // Script code run by invoke may overwrite the variable that base refers to, so a copy holds
    // the object during the call.
    Variant keep = base;
    return keep.asObject()->invoke(QString(), args, CallType::Get);
  }
  raise(ErrTypeMismatch);
}

// Turns infinity and NaN into an overflow error, so that they do not reach a script as values.
double checkedDouble(double d) {
  if (!std::isfinite(d)) raise(ErrOverflow);
  return d;
}

void checkStringLength(qsizetype length) {
  if (length > kMaxStringLength) raise(ErrOutOfMemory);
}

// Under the default rounding mode halves go to the even neighbor: 2.5 gives 2 and 3.5 gives 4.
double roundEven(double d) { return std::nearbyint(d); }

bool isIntegerType(VarType t) {
  return t == VarType::Byte || t == VarType::Integer || t == VarType::Long || t == VarType::Boolean;
}

namespace {

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Reads hexadecimal or octal digits from position i to the end of the text. Up to four hex digits,
// or an octal value up to 177777, are taken as a signed 16-bit number, so &HFFFF is -1. Five
// digits, as in &H0FFFF, give 65535, and &HFFFFFFFF is -1 again as a 32-bit number.
bool parseRadix(const QString& s, int i, int radix, double& value) {
  uint64_t v = 0;
  int digits = 0;
  const int n = int(s.size());
  for (; i < n; ++i) {
    int d = s[i].digitValue();
    if (radix == 16 && d < 0) {
      QChar c = s[i].toUpper();
      if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) d = c.unicode() - 'A' + 10;
    }
    if (d < 0 || d >= radix) break;
    v = v * radix + d;
    // Checked at each digit, so v cannot wrap around however long the text is.
    if (v > 0xFFFFFFFFull) return false;
    ++digits;
  }
  if (i < n && s[i] == QLatin1Char('&')) ++i;
  if (digits == 0 || i != n) return false;
  // Sign extension of the 16- and 32-bit forms, as in literals.
  if (v <= 0xFFFF && ((radix == 16 && digits <= 4) || (radix == 8 && v <= 0177777)))
    value = double(int16_t(uint16_t(v)));
  else
    value = double(int32_t(uint32_t(v)));
  return true;
}

}  // namespace

// Accepts the whole text or nothing, apart from white space at both ends, and sets value only on
// success. The number is first copied into buf in the form from_chars reads, without group commas
// and with e as the exponent letter.
bool parseNumber(const QString& textIn, double& value) {
  int start = 0, end = int(textIn.size());
  while (start < end && isSpace(textIn[start])) ++start;
  while (end > start && isSpace(textIn[end - 1])) --end;
  if (start == end) return false;
  QString s = textIn.mid(start, end - start);
  const int n = int(s.size());
  int i = 0;
  bool negative = false;
  if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) {
    // Only a minus is copied to buf later, because from_chars does not accept a leading plus.
    // Spaces may follow the sign, so "- 5" is -5.
    negative = s[i] == QLatin1Char('-');
    ++i;
    while (i < n && isSpace(s[i])) ++i;
  }
  if (i + 1 < n && s[i] == QLatin1Char('&')) {
    QChar r = s[i + 1].toUpper();
    double v = 0;
    bool ok = false;
    if (r == QLatin1Char('H')) ok = parseRadix(s, i + 2, 16, v);
    else if (r == QLatin1Char('O')) ok = parseRadix(s, i + 2, 8, v);
    if (!ok) return false;
    // The sign applies after the sign extension: "-&HFFFF" is 1.
    value = negative ? -v : v;
    return true;
  }
  std::string buf;
  buf.reserve(n + 2);
  if (negative) buf.push_back('-');
  int digits = 0;
  while (i < n) {
    QChar c = s[i];
    if (c.isDigit() && c.unicode() < 128) {
      buf.push_back(char(c.unicode()));
      ++digits;
      // A comma must stand between digits, but the size of the groups is not checked: "1,234"
      // gives 1234 and "1,2,3" gives 123.
      ++i;
    } else if (c == QLatin1Char(',') && digits > 0 && i + 1 < n && s[i + 1].isDigit()) {
      ++i;  // digit group separator
    } else {
      break;
    }
  }
  if (i < n && s[i] == QLatin1Char('.')) {
    buf.push_back('.');
    ++i;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
      buf.push_back(char(s[i].unicode()));
      ++digits;
      ++i;
    }
  }
  // One digit on either side of the point is enough, so ".5" and "5." pass while "." and "-" do
  // not.
  if (digits == 0) return false;
  if (i < n) {
    QChar e = s[i].toUpper();
    // D marks an exponent just as E does: "1.5D3" becomes 1.5e3, which is 1500.
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
      ++i;
      buf.push_back('e');
      if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        buf.push_back(char(s[i].unicode()));
        ++i;
      }
      int expDigits = 0;
      while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        buf.push_back(char(s[i].unicode()));
        ++expDigits;
        ++i;
      }
      if (expDigits == 0) return false;
    }
  }
  if (i != n) return false;
  double v = 0;
  // from_chars ignores the locale, so the point is the decimal separator on every system.
  auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  if (res.ec != std::errc() || res.ptr != buf.data() + buf.size()) return false;
  value = v;
  return true;
}

bool isNumericText(const QString& text) {
  double d;
  return parseNumber(text, d);
}

// The base of most other conversions. True counts as -1, and Currency is stored as a whole number
// of ten-thousandths, so 12500 gives 1.25.
double toDouble(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return 0;
    case VarType::Null: raise(ErrInvalidNull);
    case VarType::Boolean: return v.asBool() ? -1 : 0;
    case VarType::Byte: return v.asByte();
    case VarType::Integer: return v.asInteger();
    case VarType::Long: return v.asLong();
    case VarType::Single: return v.asSingle();
    case VarType::Double: return v.asDouble();
    case VarType::Currency: return double(v.asCurrency()) / 10000.0;
    case VarType::Date: return v.asDate();
    case VarType::String: {
      double d;
      if (!parseNumber(v.asString(), d)) raise(ErrTypeMismatch);
      return checkedDouble(d);
    }
    case VarType::Object: return toDouble(valueOf(v));
    default: raise(ErrTypeMismatch);
  }
}

float toSingle(const Variant& v) {
  double d = toDouble(v);
  // The range is tested before the cast, since converting a double beyond the range of float is
  // undefined.
  if (std::fabs(d) > FLT_MAX) raise(ErrOverflow);
  return float(d);
}

int32_t toLong(const Variant& v) {
  switch (v.type()) {
    case VarType::Byte: return v.asByte();
    case VarType::Integer: return v.asInteger();
    case VarType::Long: return v.asLong();
    case VarType::Boolean: return v.asBool() ? -1 : 0;
    case VarType::Empty: return 0;
    case VarType::Currency: {
      int64_t c = v.asCurrency();
      // Rounds in whole numbers, so no digits are lost in a double. Division cuts toward zero and
      // r has the sign of c: 25000 gives q = 2, r = 5000 and stays 2, while 35000 has an odd q = 3
      // and goes up to 4. -35000 goes to -4 in the same way.
      int64_t q = c / 10000, r = c % 10000;
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      if (r < -5000 || (r == -5000 && (q & 1))) --q;
      if (q < INT32_MIN || q > INT32_MAX) raise(ErrOverflow);
      return int32_t(q);
    }
    default: {
      double d = roundEven(toDouble(v));
      // Tested after rounding, so 2147483647.4 still fits and 2147483647.5 overflows. Written as a
      // negation so that NaN fails too.
      if (!(d >= -2147483648.0 && d <= 2147483647.0)) raise(ErrOverflow);
      return int32_t(d);
    }
  }
}

int16_t toInteger(const Variant& v) {
  int32_t l = toLong(v);
  if (l < -32768 || l > 32767) raise(ErrOverflow);
  return int16_t(l);
}

uint8_t toByte(const Variant& v) {
  int32_t l = toLong(v);
  if (l < 0 || l > 255) raise(ErrOverflow);
  return uint8_t(l);
}

// Returns the amount in ten-thousandths, so 1.25 becomes 12500. Whole-number types are multiplied
// as 64-bit integers, which cannot overflow for a Long.
int64_t toCurrency(const Variant& v) {
  switch (v.type()) {
    case VarType::Currency: return v.asCurrency();
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
    case VarType::Empty: return int64_t(toLong(v)) * 10000;
    default: {
      double d = roundEven(toDouble(v) * 10000.0);
      // The upper bound is 2^63 as a double, one more than the largest int64_t, so it is excluded.
      // The lower bound, -2^63, is a valid value.
      if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) raise(ErrOverflow);
      return int64_t(d);
    }
  }
}

bool toBool(const Variant& v) {
  switch (v.type()) {
    case VarType::Boolean: return v.asBool();
    case VarType::Empty: return false;
    case VarType::Null: raise(ErrInvalidNull);
    case VarType::String: {
      QString s = v.asString().trimmed();
      // The words are compared before parseNumber is tried, which would reject them. Other text
      // must be a number, so "0" is false, "2" is true and "yes" raises a type mismatch.
      if (sameName(s, "True")) return true;
      if (sameName(s, "False")) return false;
      double d;
      if (!parseNumber(s, d)) raise(ErrTypeMismatch);
      return d != 0;
    }
    case VarType::Object: return toBool(valueOf(v));
    case VarType::Array:
    case VarType::Error: raise(ErrTypeMismatch);
    case VarType::Currency: return v.asCurrency() != 0;
    default: return toDouble(v) != 0;
  }
}

// Used where a condition is tested: a Null counts as not met instead of raising the error of
// toBool.
bool toCondition(const Variant& v) {
  if (v.isNull()) return false;
  return toBool(v);
}

double toDate(const Variant& v) {
  switch (v.type()) {
    case VarType::Date: return v.asDate();
    case VarType::Null: raise(ErrInvalidNull);
    case VarType::String: {
      double d;
      // Date text is tried first, and a plain number is taken as a date serial only if that fails.
      if (parseDateText(v.asString(), d)) return d;
      double n;
      if (parseNumber(v.asString(), n)) {
        if (!dateInRange(n)) raise(ErrOverflow);
        return n;
      }
      raise(ErrTypeMismatch);
    }
    case VarType::Object: return toDate(valueOf(v));
    case VarType::Array:
    case VarType::Error: raise(ErrTypeMismatch);
    default: {
      double d = toDouble(v);
      if (!dateInRange(d)) raise(ErrOverflow);
      return d;
    }
  }
}

// Writes up to 15 significant digits, which hides binary noise: 0.1 + 0.2 gives 0.3. Zero is
// handled first because negative zero would come out as "-0". From 1E+15 upward the exponent form
// is used.
QString doubleText(double d) {
  if (d == 0) return QStringLiteral("0");
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString singleText(float f) {
  if (f == 0) return QStringLiteral("0");
  char buf[64];
  // Seven digits are what a Single holds reliably. The widened value of 0.1 has more, but still
  // comes out as "0.1".
  auto res = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::general, 7);
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString currencyText(int64_t scaled) {
  bool negative = scaled < 0;
  // Negated as unsigned, because the smallest int64_t has no positive counterpart.
  uint64_t u = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
  QString out = QString::number(u / 10000);
  uint64_t frac = u % 10000;
  if (frac) {
    // The fraction is padded to four digits before its trailing zeros are cut: 10500 has the
    // fraction 500, which becomes "0500", then "05", and the result is "1.05".
    QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
    while (f.endsWith(QLatin1Char('0'))) f.chop(1);
    out += QLatin1Char('.') + f;
  }
  return negative ? QLatin1Char('-') + out : out;
}

QString toStr(const Variant& v) {
  switch (v.type()) {
    case VarType::String: return v.asString();
    case VarType::Empty: return QString();
    case VarType::Null: raise(ErrInvalidNull);
    case VarType::Boolean: return v.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Byte: return QString::number(v.asByte());
    case VarType::Integer: return QString::number(v.asInteger());
    case VarType::Long: return QString::number(v.asLong());
    case VarType::Single: return singleText(v.asSingle());
    case VarType::Double: return doubleText(v.asDouble());
    case VarType::Currency: return currencyText(v.asCurrency());
    case VarType::Date: return generalDateText(v.asDate());
    case VarType::Error: return QStringLiteral("Error %1").arg(v.asError());
    case VarType::Object: return toStr(valueOf(v));
    default: raise(ErrTypeMismatch);
  }
}

// Prepares an operand for arithmetic and keeps its subtype where it can. Empty becomes the Integer
// 0 and numeric text a Double, while Null, Boolean and Date come back unchanged for the caller to
// handle.
Variant toArithmetic(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return Variant::integer(0);
    case VarType::String: {
      double d;
      if (!parseNumber(v.asString(), d)) raise(ErrTypeMismatch);
      return Variant::dbl(checkedDouble(d));
    }
    case VarType::Object: return toArithmetic(valueOf(v));
    case VarType::Array:
    case VarType::Error: raise(ErrTypeMismatch);
    default: return v;
  }
}

QString typeNameOf(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Currency: return QStringLiteral("Currency");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Byte: return QStringLiteral("Byte");
    case VarType::Error: return QStringLiteral("Error");
    case VarType::Array: return QStringLiteral("Variant()");
    // An object reports its own type name and its default member is not called, so asking for the
    // name of Nothing raises no error.
    case VarType::Object: return v.asObject() ? v.asObject()->typeName() : QStringLiteral("Nothing");
    default: return QStringLiteral("Unknown");
  }
}

int varTypeOf(const Variant& v) {
  // Arrays report the array flag plus the element type, which is Variant for all arrays here.
  if (v.isArray()) return int(VarType::Array) + int(VarType::Variant);
  return int(v.type());
}

}  // namespace qv::vbs
