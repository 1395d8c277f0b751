// Conversion and test functions of the runtime library.
#include <cmath>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

namespace {

// Implements the conversion, rounding and type-test functions that scripts call by name. The
// C-prefixed converters and Sgn fetch their argument through this helper, which turns Null into an
// error. Hex, Oct, Int, Fix, Abs and Round instead answer Null with Null, and switch on the
// argument's subtype to choose both the arithmetic and the subtype of the result. The functions
// keep no state between calls; the table at the end connects them to their script names.
const Variant& notNull(Args a, size_t i) {
  const Variant& v = argValue(a, i);
  if (v.isNull()) raise(ErrInvalidNull);
  return v;
}

Variant fnCBool(Interpreter&, Frame&, Args a) { return Variant::boolean(toBool(notNull(a, 0))); }
Variant fnCByte(Interpreter&, Frame&, Args a) { return Variant::byte(toByte(notNull(a, 0))); }
Variant fnCInt(Interpreter&, Frame&, Args a) { return Variant::integer(toInteger(notNull(a, 0))); }
Variant fnCLng(Interpreter&, Frame&, Args a) { return Variant::longValue(toLong(notNull(a, 0))); }
Variant fnCSng(Interpreter&, Frame&, Args a) { return Variant::single(toSingle(notNull(a, 0))); }
Variant fnCDbl(Interpreter&, Frame&, Args a) { return Variant::dbl(toDouble(notNull(a, 0))); }
Variant fnCCur(Interpreter&, Frame&, Args a) { return Variant::currency(toCurrency(notNull(a, 0))); }
Variant fnCDate(Interpreter&, Frame&, Args a) { return Variant::date(toDate(notNull(a, 0))); }
Variant fnCStr(Interpreter&, Frame&, Args a) { return Variant::string(toStr(notNull(a, 0))); }

// Hex and Oct: Integer-sized values give 16-bit forms, the rest 32-bit.
Variant radixText(Args a, int radix) {
  Variant v = valueOf(argValue(a, 0));
  if (v.isNull()) return Variant::null();
  uint32_t bits;
  switch (v.type()) {
    case VarType::Empty: bits = 0; break;
    case VarType::Byte: bits = v.asByte(); break;
    case VarType::Integer:
    // Narrowing to 16 bits before widening drops the sign extension: Hex of Integer -1 is FFFF,
    // while Long -1 takes the default branch and gives FFFFFFFF.
    case VarType::Boolean: bits = uint16_t(toLong(v)); break;
    default: bits = uint32_t(toLong(v)); break;
  }
  return Variant::string(QString::number(bits, radix).toUpper());
}
Variant fnHex(Interpreter&, Frame&, Args a) { return radixText(a, 16); }
Variant fnOct(Interpreter&, Frame&, Args a) { return radixText(a, 8); }

// Int and Fix keep the subtype of their argument.
Variant wholePart(Args a, bool floorIt) {
  Variant v = valueOf(argValue(a, 0));
  // The two differ only below zero: for -2.5 Int gives -3 and Fix gives -2.
  auto cut = [floorIt](double d) { return floorIt ? std::floor(d) : std::trunc(d); };
  switch (v.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Empty: return Variant::integer(0);
    // True counts as -1 and the result becomes an Integer, so Boolean is a subtype that is not
    // kept.
    case VarType::Boolean: return Variant::integer(v.asBool() ? -1 : 0);
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long: return v;
    case VarType::Single: return Variant::single(float(cut(v.asSingle())));
    case VarType::Currency: {
      int64_t c = v.asCurrency();
      // Currency is an integer count of ten-thousandths, so working on it directly avoids the
      // precision loss of a double. C++ division truncates toward zero: -2.5 is stored as -25000,
      // giving q = -2 and r = -5000. Int then steps q down to -3, and Fix leaves it at -2.
      int64_t q = c / 10000, r = c % 10000;
      if (floorIt && r < 0) --q;
      return Variant::currency(q * 10000);
    }
    case VarType::Date: return Variant::date(cut(v.asDate()));
    default: return Variant::dbl(cut(toDouble(v)));
  }
}
Variant fnInt(Interpreter&, Frame&, Args a) { return wholePart(a, true); }
Variant fnFix(Interpreter&, Frame&, Args a) { return wholePart(a, false); }

Variant fnAbs(Interpreter&, Frame&, Args a) {
  Variant v = valueOf(argValue(a, 0));
  switch (v.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Empty: return Variant::integer(0);
    case VarType::Boolean: return Variant::integer(v.asBool() ? 1 : 0);
    case VarType::Byte: return v;
    case VarType::Integer:
      // +32768 does not fit an Integer, so this one value widens to Long.
      if (v.asInteger() == -32768) return Variant::longValue(32768);
      return Variant::integer(int16_t(std::abs(v.asInteger())));
    case VarType::Long:
      // The same edge one size up: std::abs(INT32_MIN) is undefined, so the test must come first,
      // and the result widens to Double.
      if (v.asLong() == INT32_MIN) return Variant::dbl(2147483648.0);
      return Variant::longValue(std::abs(v.asLong()));
    case VarType::Single: return Variant::single(std::fabs(v.asSingle()));
    case VarType::Currency:
      // Currency has no wider subtype to move to here, and negating INT64_MIN would overflow, so
      // this raises.
      if (v.asCurrency() == INT64_MIN) raise(ErrOverflow);
      return Variant::currency(v.asCurrency() < 0 ? -v.asCurrency() : v.asCurrency());
    case VarType::Date: return Variant::date(std::fabs(v.asDate()));
    default: return Variant::dbl(std::fabs(toDouble(v)));
  }
}

Variant fnSgn(Interpreter&, Frame&, Args a) {
  // Null raises here, unlike in Abs, which returns it.
  const Variant& v = notNull(a, 0);
  double d = toDouble(v);
  return Variant::integer(int16_t(d > 0 ? 1 : d < 0 ? -1 : 0));
}

Variant fnRound(Interpreter&, Frame&, Args a) {
  // The digit count is checked before the value is looked at, so Round(Null, -1) raises instead of
  // returning Null.
  int32_t digits = given(a, 1) ? argLong(a, 1) : 0;
  if (digits < 0) raise(ErrInvalidCall);
  Variant v = valueOf(argValue(a, 0));
  auto roundTo = [digits](double d) {
    // 10^22 is the largest power of ten a double holds exactly; beyond it the value is returned
    // unrounded.
    if (digits > 22) return d;
    double scale = std::pow(10.0, digits);
    double scaled = d * scale;
    // A large value can overflow when scaled, as 1e300 does with 20 digits. Dividing infinity back
    // would lose the number, so it is returned as it was.
    if (!std::isfinite(scaled)) return d;
    return roundEven(scaled) / scale;
  };
  switch (v.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Empty: return Variant::integer(0);
    case VarType::Boolean: return Variant::integer(v.asBool() ? -1 : 0);
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long: return v;
    case VarType::Single: return Variant::single(float(roundTo(v.asSingle())));
    case VarType::Currency: {
      // Currency stores four decimals, so there is nothing left to round.
      if (digits >= 4) return v;
      // The unit is the last kept digit measured in ten-thousandths: 2 digits keep hundredths,
      // which are 100 each.
      int64_t unit = digits == 0 ? 10000 : digits == 1 ? 1000 : digits == 2 ? 100 : 10;
      int64_t c = v.asCurrency();
      int64_t q = c / unit, r = c % unit;
      int64_t half = unit / 2;
      // Halves go to the even neighbour. With 0 digits, 2.5 gives q = 2 and r = 5000, a tie on an
      // even q, so it stays 2; 3.5 has q = 3 and moves to 4. The remainder has the sign of c, so
      // the next line mirrors this for negatives (-3.5 becomes -4), and the two adjustments never
      // both apply.
      if (r > half || (r == half && (q & 1))) ++q;
      if (r < -half || (r == -half && (q & 1))) --q;
      return Variant::currency(q * unit);
    }
    case VarType::Date: return Variant::date(roundTo(v.asDate()));
    default: return Variant::dbl(roundTo(toDouble(v)));
  }
}

Variant fnIsArray(Interpreter&, Frame&, Args a) { return Variant::boolean(argValue(a, 0).isArray()); }
Variant fnIsEmpty(Interpreter&, Frame&, Args a) { return Variant::boolean(argValue(a, 0).isEmpty()); }
Variant fnIsNull(Interpreter&, Frame&, Args a) { return Variant::boolean(argValue(a, 0).isNull()); }
Variant fnIsObject(Interpreter&, Frame&, Args a) { return Variant::boolean(argValue(a, 0).isObject()); }

Variant fnIsNumeric(Interpreter&, Frame&, Args a) {
  const Variant& v0 = argValue(a, 0);
  // An object reference holding nothing is answered before valueOf is asked for its value.
  if (v0.isObject() && !v0.asObject()) return Variant::boolean(false);
  Variant v;
  try {
    v = valueOf(v0);
  } catch (const ScriptError&) {
    // A test function answers False when the value cannot be obtained, rather than passing the
    // script error on.
    return Variant::boolean(false);
  }
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency: return Variant::boolean(true);
    case VarType::String: return Variant::boolean(isNumericText(v.asString()));
    // Null and Date both end here, so a date does not count as numeric.
    default: return Variant::boolean(false);
  }
}

Variant fnIsDate(Interpreter&, Frame&, Args a) {
  const Variant& v = argValue(a, 0);
  if (v.type() == VarType::Date) return Variant::boolean(true);
  if (v.isString()) {
    // Only the success of the parse matters; the serial it produces is dropped. Subtypes other
    // than Date and String give False, numbers and Null included.
    double d;
    return Variant::boolean(parseDateText(v.asString(), d));
  }
  return Variant::boolean(false);
}

Variant fnVarType(Interpreter&, Frame&, Args a) {
  return Variant::integer(int16_t(varTypeOf(argValue(a, 0))));
}

Variant fnTypeName(Interpreter&, Frame&, Args a) { return Variant::string(typeNameOf(argValue(a, 0))); }

// The numbers are the least and most arguments. Round is the one entry with an optional argument,
// which is why only it tests given().
const Builtin kConversionBuiltins[] = {
    {"CBool", 1, 1, fnCBool},       {"CByte", 1, 1, fnCByte},     {"CInt", 1, 1, fnCInt},
    {"CLng", 1, 1, fnCLng},         {"CSng", 1, 1, fnCSng},       {"CDbl", 1, 1, fnCDbl},
    {"CCur", 1, 1, fnCCur},         {"CDate", 1, 1, fnCDate},     {"CStr", 1, 1, fnCStr},
    {"Hex", 1, 1, fnHex},           {"Oct", 1, 1, fnOct},         {"Int", 1, 1, fnInt},
    {"Fix", 1, 1, fnFix},           {"Abs", 1, 1, fnAbs},         {"Sgn", 1, 1, fnSgn},
    {"Round", 1, 2, fnRound},       {"IsArray", 1, 1, fnIsArray}, {"IsEmpty", 1, 1, fnIsEmpty},
    {"IsNull", 1, 1, fnIsNull},     {"IsObject", 1, 1, fnIsObject}, {"IsNumeric", 1, 1, fnIsNumeric},
    {"IsDate", 1, 1, fnIsDate},     {"VarType", 1, 1, fnVarType}, {"TypeName", 1, 1, fnTypeName},
};

}  // namespace

std::span<const Builtin> conversionBuiltins() { return kConversionBuiltins; }

}  // namespace qv::vbs
