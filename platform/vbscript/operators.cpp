/*
 * Evaluates the arithmetic, bitwise, string and comparison operators on Variants, choosing the
 * subtype of each result as well as its value. binary() is the dispatcher: it first tries
 * fastBinary() for Integer, Long and Double pairs, then calls the function for the operator, and
 * treats what remains as a comparison through compare(). Arithmetic ranks its operands, computes
 * in a type wide enough for both, and lets integerResult() pick the narrowest subtype the rank
 * permits. Bitwise operators follow a separate scale of kinds. Null is passed through as a result
 * in most operators, whereas bad operands and overflow are raised as errors.
 */
#include "platform/vbscript/operators.h"

#include <cmath>

#include "platform/vbscript/convert.h"
#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"

namespace qv::vbs {

namespace {

// Ranks of the numeric subtypes for result typing.
enum Rank { RByte = 1, RInteger, RLong, RSingle, RDouble, RCurrency, RDate };

// The order of the enumerators is significant: callers take the larger rank of two operands as the
// type to compute in. Boolean and Empty count as Integer.
Rank rankOf(VarType t) {
  switch (t) {
    case VarType::Byte: return RByte;
    case VarType::Integer:
    case VarType::Boolean:
    case VarType::Empty: return RInteger;
    case VarType::Long: return RLong;
    case VarType::Single: return RSingle;
    case VarType::Double: return RDouble;
    case VarType::Currency: return RCurrency;
    case VarType::Date: return RDate;
    default: return RDouble;
  }
}

// Widens when the value does not fit but never narrows below the given rank. Byte 200 + 100 gives
// Integer 300, Byte 3 - 5 gives Integer -2, Integer 30000 + 10000 gives Long 40000, and Long 1 + 1
// stays Long. Past the Long range the result becomes Double instead of an error.
Variant integerResult(int64_t r, Rank rank) {
  if (rank == RByte && r >= 0 && r <= 255) return Variant::byte(uint8_t(r));
  if (rank <= RInteger && r >= -32768 && r <= 32767) return Variant::integer(int16_t(r));
  if (r >= INT32_MIN && r <= INT32_MAX) return Variant::longValue(int32_t(r));
  return Variant::dbl(double(r));
}

int64_t integerValue(const Variant& v) {
  switch (v.type()) {
    case VarType::Byte: return v.asByte();
    case VarType::Integer: return v.asInteger();
    case VarType::Long: return v.asLong();
    // True is -1, all bits set, so True + True is -2.
    case VarType::Boolean: return v.asBool() ? -1 : 0;
    default: return 0;
  }
}

enum class Arith { Add, Sub, Mul };

// Shared core of +, - and *. The checks run in order: Null, Empty, then ranks from Date down to
// the integers. Each branch returns, so a later one may assume that no operand has a higher rank.
Variant arithmetic(Arith op, const Variant& a0, const Variant& b0) {
  if (a0.isNull() || b0.isNull()) return Variant::null();
  // An Empty operand leaves the other unchanged in + and -.
  if (a0.isEmpty() && b0.isEmpty()) return Variant::integer(0);
  Variant a = toArithmetic(a0);
  Variant b = toArithmetic(b0);
  // Empty minus a value is its negation, so the result takes the subtype negate() gives: Empty -
  // Byte 5 is Integer -5. Multiplication is left out because Empty must act as zero there.
  if (a0.isEmpty() && op != Arith::Mul) {
    if (op == Arith::Add) return b;
    return negate(b);
  }
  if (b0.isEmpty() && op != Arith::Mul) return a;
  // Catches operands that became Null only through toArithmetic(); the test at the top saw the
  // values before conversion.
  if (a.isNull() || b.isNull()) return Variant::null();

  Rank ra = rankOf(a.type()), rb = rankOf(b.type());
  Rank rank = std::max(ra, rb);
  if (rank == RDate) {
    double x = toDouble(a), y = toDouble(b);
    if (op == Arith::Mul) return Variant::dbl(checkedDouble(x * y));
    double r = op == Arith::Add ? x + y : x - y;
    // The difference of two dates is a number of days, not a date, so it is returned as Double
    // before the date range check.
    if (op == Arith::Sub && ra == RDate && rb == RDate) return Variant::dbl(r);
    if (!dateInRange(r)) raise(ErrOverflow);
    return Variant::date(r);
  }
  if (rank == RCurrency) {
    int64_t x = toCurrency(a), y = toCurrency(b), r = 0;
    if (op == Arith::Add) {
      if (__builtin_add_overflow(x, y, &r)) raise(ErrOverflow);
    } else if (op == Arith::Sub) {
      if (__builtin_sub_overflow(x, y, &r)) raise(ErrOverflow);
    } else {
      // Both scaled by 10,000: multiply exactly in 128 bits, then rescale.
      __int128 p = __int128(x) * __int128(y);
      // The remainder carries the sign of the product, hence one rounding line for each sign. Ties
      // go to the even neighbour: 0.0003 * 0.5 is 3 * 5000 = 15000, so q is 1 and rem 5000, and
      // the odd q rises to 2, which is 0.0002. For 0.0001 * 0.5, q is 0 and stays 0.
      __int128 q = p / 10000, rem = p % 10000;
      if (rem > 5000 || (rem == 5000 && (q & 1))) ++q;
      if (rem < -5000 || (rem == -5000 && (q & 1))) --q;
      if (q > INT64_MAX || q < INT64_MIN) raise(ErrOverflow);
      r = int64_t(q);
    }
    return Variant::currency(r);
  }
  // Single with Long is computed and returned as Double, because a float has 24 bits of precision
  // and cannot hold every Long.
  if (rank == RDouble || (rank == RSingle && (ra == RLong || rb == RLong))) {
    double x = toDouble(a), y = toDouble(b);
    double r = op == Arith::Add ? x + y : op == Arith::Sub ? x - y : x * y;
    return Variant::dbl(checkedDouble(r));
  }
  if (rank == RSingle) {
    double r = op == Arith::Add ? double(toDouble(a)) + toDouble(b)
               : op == Arith::Sub ? toDouble(a) - toDouble(b)
                                  : toDouble(a) * toDouble(b);
    // A result too large for a float is returned as Double instead of becoming infinite.
    if (std::fabs(r) > 3.402823466e38) return Variant::dbl(checkedDouble(r));
    return Variant::single(float(r));
  }
  // Both values fit in 32 bits, so even the largest product, 2^62, fits in int64_t.
  int64_t x = integerValue(a), y = integerValue(b);
  int64_t r = op == Arith::Add ? x + y : op == Arith::Sub ? x - y : x * y;
  // Booleans alone give Integer; Byte with Byte stays Byte.
  Rank out = rank;
  if (out == RByte && (ra != RByte || rb != RByte)) out = RInteger;
  return integerResult(r, out);
}

// Operand of \ and Mod: rounded to an integer subtype.
struct IntOperand {
  int64_t value;
  Rank rank;
};

IntOperand intOperand(const Variant& v0) {
  Variant v = toArithmetic(v0);
  switch (v.type()) {
    case VarType::Byte: return {v.asByte(), RByte};
    case VarType::Integer: return {v.asInteger(), RInteger};
    case VarType::Boolean: return {v.asBool() ? -1 : 0, RInteger};
    case VarType::Long: return {v.asLong(), RLong};
    default: return {toLong(v), RLong};
  }
}

bool logicOperandIsBoolean(const Variant& v) {
  if (v.isBoolean()) return true;
  if (v.isString()) {
    QString s = v.asString().trimmed();
    return sameName(s, "True") || sameName(s, "False");
  }
  return false;
}

// Value and result rank of a bitwise operand.
struct LogicOperand {
  int64_t value;
  // The numeric order matters: combineKind() takes the larger kind as the wider one.
  int kind;  // 0 Boolean, 1 Byte, 2 Integer, 3 Long
};

LogicOperand logicOperand(const Variant& v0) {
  Variant v = valueOf(v0);
  switch (v.type()) {
    case VarType::Boolean: return {v.asBool() ? -1 : 0, 0};
    case VarType::Byte: return {v.asByte(), 1};
    case VarType::Integer: return {v.asInteger(), 2};
    case VarType::Empty: return {0, 2};
    case VarType::String:
      // The strings "True" and "False", in any case, act as Booleans; other strings must convert
      // to a Long.
      if (logicOperandIsBoolean(v)) return {toBool(v) ? -1 : 0, 0};
      return {toLong(v), 3};
    default: return {toLong(v), 3};
  }
}

// Cuts the 64-bit result down to the kind's width. Not on Byte 5 gives ~5 = -6, whose low eight
// bits are 250.
Variant logicResult(int64_t r, int kind) {
  switch (kind) {
    case 0: return Variant::boolean(r != 0);
    case 1: return Variant::byte(uint8_t(r & 0xFF));
    case 2: return Variant::integer(int16_t(r));
    default: return Variant::longValue(int32_t(r));
  }
}

// Equal kinds are kept, so Boolean And Boolean stays Boolean. In a mixed pair Boolean counts as
// Integer, and the result is at least Integer: Byte with Boolean gives Integer, and Long with
// anything gives Long.
int combineKind(int a, int b) {
  if (a == b) return a;
  if (a == 0) a = 2;
  if (b == 0) b = 2;
  if (a == 1 && b == 1) return 1;
  return std::max(std::max(a, b), 2);
}

Variant logic(BinaryOp op, const Variant& a0, const Variant& b0) {
  Variant a = valueOf(a0), b = valueOf(b0);
  bool an = a.isNull(), bn = b.isNull();
  // With one Null, a result is known only if the other operand decides every bit by itself. Zero
  // decides And, and all ones decides Or; otherwise, and for Xor and Eqv in every case, the answer
  // is Null. All ones is -1, or 0xFF for a Byte, which is held unsigned.
  if (an || bn) {
    if (an && bn) return Variant::null();
    const Variant& other = an ? b : a;
    LogicOperand o = logicOperand(other);
    switch (op) {
      case BinaryOp::And:
        if (o.value == 0) return logicResult(0, o.kind);
        return Variant::null();
      case BinaryOp::Or:
        if ((o.kind == 1 && o.value == 0xFF) || o.value == -1) return logicResult(o.value, o.kind);
        return Variant::null();
      case BinaryOp::Imp:
        if (an) {  // Null Imp b: True when b is all ones
          if ((o.kind == 1 && o.value == 0xFF) || o.value == -1) return logicResult(o.value, o.kind);
          return Variant::null();
        }
        // a Imp Null: True when a is zero
        if (o.value == 0) return logicResult(-1, o.kind);
        return Variant::null();
      default: return Variant::null();
    }
  }
  // Values are held sign-extended in 64 bits, so operands of different widths combine correctly:
  // Byte 255 And True is 255 & -1, giving Integer 255.
  LogicOperand x = logicOperand(a), y = logicOperand(b);
  int kind = combineKind(x.kind, y.kind);
  int64_t r = 0;
  switch (op) {
    case BinaryOp::And: r = x.value & y.value; break;
    case BinaryOp::Or: r = x.value | y.value; break;
    case BinaryOp::Xor: r = x.value ^ y.value; break;
    case BinaryOp::Eqv: r = ~(x.value ^ y.value); break;
    case BinaryOp::Imp: r = ~x.value | y.value; break;
    default: break;
  }
  return logicResult(r, kind);
}

bool isNumericKind(const Variant& v) {
  return v.isNumber() || v.isBoolean() || v.type() == VarType::Date;
}

int numericCompare(double x, double y) { return x < y ? -1 : x > y ? 1 : 0; }

}  // namespace

namespace {

// Integer, Long and Double pairs, the operands of nearly every loop, skip
// the general coercion rules (which give the same results for them).
bool fastNumber(VarType t) { return t == VarType::Integer || t == VarType::Long || t == VarType::Double; }

// Returns false, leaving out untouched, when the pair or operator needs the general path. Any rule
// changed here must be changed in arithmetic(), intDivide(), modulo() and compare() too, since
// both paths must agree.
bool fastBinary(BinaryOp op, const Variant& a, const Variant& b, Variant& out) {
  VarType ta = a.type(), tb = b.type();
  if (!fastNumber(ta) || !fastNumber(tb)) return false;
  bool ints = ta != VarType::Double && tb != VarType::Double;
  auto ival = [](const Variant& v) -> int64_t { return v.type() == VarType::Integer ? v.asInteger() : v.asLong(); };
  auto dval = [&](const Variant& v) -> double { return v.type() == VarType::Double ? v.asDouble() : double(ival(v)); };
  Rank rank = (ta == VarType::Long || tb == VarType::Long) ? RLong : RInteger;
  switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
      if (ints) {
        int64_t x = ival(a), y = ival(b);
        out = integerResult(op == BinaryOp::Add ? x + y : op == BinaryOp::Sub ? x - y : x * y, rank);
      } else {
        double x = dval(a), y = dval(b);
        out = Variant::dbl(checkedDouble(op == BinaryOp::Add ? x + y : op == BinaryOp::Sub ? x - y : x * y));
      }
      return true;
    case BinaryOp::Mod:
    case BinaryOp::IntDiv: {
      // Double operands must first be rounded to integers, which intOperand() does on the general
      // path.
      if (!ints) return false;
      int64_t x = ival(a), y = ival(b);
      if (y == 0) raise(ErrDivByZero);
      int64_t r = op == BinaryOp::Mod ? x % y : x / y;
      if (rank == RLong && (r < INT32_MIN || r > INT32_MAX)) raise(ErrOverflow);
      out = integerResult(r, rank);
      return true;
    }
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Gt:
    case BinaryOp::Le:
    case BinaryOp::Ge: {
      // Every Integer and Long converts to double exactly, so comparing as doubles loses nothing.
      double x = dval(a), y = dval(b);
      bool r = op == BinaryOp::Eq ? x == y : op == BinaryOp::Ne ? x != y : op == BinaryOp::Lt ? x < y
             : op == BinaryOp::Gt ? x > y : op == BinaryOp::Le ? x <= y : x >= y;
      out = Variant::boolean(r);
      return true;
    }
    default: return false;
  }
}

}  // namespace

// Joins two strings, and otherwise adds. An Empty operand beside a string yields the string
// unchanged, while a string beside a number goes on to arithmetic().
Variant add(const Variant& a, const Variant& b) {
  Variant fast;
  if (fastBinary(BinaryOp::Add, a, b, fast)) return fast;
  if (a.isNull() || b.isNull()) return Variant::null();
  Variant x = valueOf(a), y = valueOf(b);
  if (x.isString() && (y.isString() || y.isEmpty())) {
    if (y.isEmpty()) return x;
    checkStringLength(x.asString().size() + y.asString().size());
    return Variant::string(x.asString() + y.asString());
  }
  if (x.isEmpty() && y.isString()) return y;
  return arithmetic(Arith::Add, x, y);
}

Variant subtract(const Variant& a, const Variant& b) { return arithmetic(Arith::Sub, valueOf(a), valueOf(b)); }
Variant multiply(const Variant& a, const Variant& b) { return arithmetic(Arith::Mul, valueOf(a), valueOf(b)); }

Variant divide(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Variant::null();
  double x = toDouble(toArithmetic(a)), y = toDouble(toArithmetic(b));
  // Zero divided by zero raises overflow, any other division by zero its own error. The quotient
  // is always Double, so 6 / 3 is Double 2.
  if (y == 0) raise(x == 0 ? ErrOverflow : ErrDivByZero);
  return Variant::dbl(checkedDouble(x / y));
}

Variant intDivide(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Variant::null();
  IntOperand x = intOperand(a), y = intOperand(b);
  if (y.value == 0) raise(ErrDivByZero);
  int64_t r = x.value / y.value;
  Rank rank = std::max(x.rank, y.rank);
  if (rank == RLong && (r < INT32_MIN || r > INT32_MAX)) raise(ErrOverflow);
  return integerResult(r, rank);
}

Variant modulo(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Variant::null();
  IntOperand x = intOperand(a), y = intOperand(b);
  if (y.value == 0) raise(ErrDivByZero);
  // The sign follows the left operand: -7 Mod 3 is -1.
  return integerResult(x.value % y.value, std::max(x.rank, y.rank));
}

Variant power(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Variant::null();
  double x = toDouble(toArithmetic(a)), y = toDouble(toArithmetic(b));
  // These two checks refuse the cases where std::pow would give infinity or NaN: zero to a
  // negative power, and a negative base with a fractional exponent. (-8) ^ 3 passes and gives
  // -512.
  if (x == 0 && y < 0) raise(ErrInvalidCall);
  if (x < 0 && y != std::trunc(y)) raise(ErrInvalidCall);
  return Variant::dbl(checkedDouble(std::pow(x, y)));
}

// A single Null counts as an empty string; only two Nulls give Null. The length is checked before
// the joined string is built.
Variant concat(const Variant& a, const Variant& b) {
  if (a.isNull() && b.isNull()) return Variant::null();
  QString x = a.isNull() ? QString() : toStr(a);
  QString y = b.isNull() ? QString() : toStr(b);
  checkStringLength(x.size() + y.size());
  return Variant::string(x + y);
}

Variant negate(const Variant& a0) {
  if (a0.isNull()) return Variant::null();
  Variant a = toArithmetic(a0);
  switch (a.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Boolean: return Variant::integer(a.asBool() ? 1 : 0);
    // A Byte has no negative values, so the result moves up to Integer.
    case VarType::Byte: return Variant::integer(int16_t(-int(a.asByte())));
    // The minimum values widen: -(-32768) becomes Long 32768, and the smallest Long becomes a
    // Double.
    case VarType::Integer: return integerResult(-int64_t(a.asInteger()), RInteger);
    case VarType::Long: return integerResult(-int64_t(a.asLong()), RLong);
    case VarType::Single: return Variant::single(-a.asSingle());
    case VarType::Double: return Variant::dbl(-a.asDouble());
    case VarType::Currency:
      // The smallest Currency has no positive counterpart in 64 bits, and negating it would
      // overflow.
      if (a.asCurrency() == INT64_MIN) raise(ErrOverflow);
      return Variant::currency(-a.asCurrency());
    case VarType::Date: {
      double d = -a.asDate();
      if (!dateInRange(d)) raise(ErrOverflow);
      return Variant::date(d);
    }
    default: raise(ErrTypeMismatch);
  }
}

Variant logicalNot(const Variant& a0) {
  Variant a = valueOf(a0);
  if (a.isNull()) return Variant::null();
  LogicOperand x = logicOperand(a);
  // Works on the operand's own kind: Not True is ~(-1) = 0, so False, while Not Empty is Integer
  // -1.
  return logicResult(~x.value, x.kind);
}

int compareText(const QString& a, const QString& b, bool textCompare) {
  int c = textCompare ? a.compare(b, Qt::CaseInsensitive) : a.compare(b, Qt::CaseSensitive);
  // Reduced to -1, 0 or 1 because QString::compare() promises only a sign, and compare() reserves
  // 2 for Null.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Returns -1, 0 or 1 for the order of the operands, or 2 if either is Null. Callers must test for
// 2 before looking at the sign. The literal flags matter only when one operand is a string and the
// other is not.
int compare(const Variant& a0, const Variant& b0, bool aLiteral, bool bLiteral) {
  if (fastNumber(a0.type()) && fastNumber(b0.type())) {
    double x = toDouble(a0), y = toDouble(b0);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a0.isNull() || b0.isNull()) return 2;
  Variant a = valueOf(a0), b = valueOf(b0);
  if (a.isNull() || b.isNull()) return 2;
  if (a.isArray() || b.isArray() || a.isError() || b.isError()) raise(ErrTypeMismatch);
  if (a.isEmpty() && b.isEmpty()) return 0;
  if (a.isString() && b.isString()) return compareText(a.asString(), b.asString(), false);
  // Empty equals an empty string and sorts before any other.
  if (a.isEmpty() && b.isString()) return b.asString().isEmpty() ? 0 : -1;
  if (b.isEmpty() && a.isString()) return a.asString().isEmpty() ? 0 : 1;
  if (a.isString() || b.isString()) {
    // One number, one string.
    bool numberFirst = !a.isString();
    const Variant& num = numberFirst ? a : b;
    const QString& str = numberFirst ? b.asString() : a.asString();
    bool numLiteral = numberFirst ? aLiteral : bLiteral;
    bool strLiteral = numberFirst ? bLiteral : aLiteral;
    double parsed;
    // The string is read as a number only if one side is a literal. The number 5 against the
    // string "5" is equal if either was written as a literal; with two variables the number counts
    // as smaller.
    if ((numLiteral || strLiteral) && parseNumber(str, parsed)) {
      int c = numericCompare(toDouble(num), parsed);
      // The comparison was made with the number first, so it is turned round when the string is on
      // the left: "10" against 9 compares 9 with 10, gets -1 and returns 1.
      return numberFirst ? c : -c;
    }
    return numberFirst ? -1 : 1;  // the number is the smaller
  }
  if (a.isEmpty()) a = Variant::integer(0);
  if (b.isEmpty()) b = Variant::integer(0);
  // Compared as scaled integers, since a double has 53 bits of precision and could make two large,
  // different amounts look equal.
  if (a.type() == VarType::Currency && b.type() == VarType::Currency)
    return a.asCurrency() < b.asCurrency() ? -1 : a.asCurrency() > b.asCurrency() ? 1 : 0;
  if (isNumericKind(a) && isNumericKind(b)) return numericCompare(toDouble(a), toDouble(b));
  raise(ErrTypeMismatch);
}

Variant binary(BinaryOp op, const Variant& a, const Variant& b, bool aLiteral, bool bLiteral) {
  Variant fast;
  if (fastBinary(op, a, b, fast)) return fast;
  switch (op) {
    case BinaryOp::Add: return add(a, b);
    case BinaryOp::Sub: return subtract(a, b);
    case BinaryOp::Mul: return multiply(a, b);
    case BinaryOp::Div: return divide(a, b);
    case BinaryOp::IntDiv: return intDivide(a, b);
    case BinaryOp::Mod: return modulo(a, b);
    case BinaryOp::Pow: return power(a, b);
    case BinaryOp::Concat: return concat(a, b);
    case BinaryOp::Is: {
      // Is tests identity: both sides must be objects, and the result is True only for the same
      // instance.
      if (!a.isObject() || !b.isObject()) raise(ErrObjectRequired);
      return Variant::boolean(a.asObject() == b.asObject());
    }
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
    case BinaryOp::Eqv:
    case BinaryOp::Imp: return logic(op, a, b);
    default: break;
  }
  // Only the six comparison operators should get this far. A Null operand makes the whole
  // comparison Null, so it is sorted out before c is read as an order.
  int c = compare(a, b, aLiteral, bLiteral);
  if (c == 2) return Variant::null();
  bool r = false;
  switch (op) {
    case BinaryOp::Eq: r = c == 0; break;
    case BinaryOp::Ne: r = c != 0; break;
    case BinaryOp::Lt: r = c < 0; break;
    case BinaryOp::Gt: r = c > 0; break;
    case BinaryOp::Le: r = c <= 0; break;
    case BinaryOp::Ge: r = c >= 0; break;
    default: break;
  }
  return Variant::boolean(r);
}

}  // namespace qv::vbs
