#pragma once
// The operators on Variants, with the language's rules for result
// subtypes: Integer and Long results that overflow are promoted, "/" and "^"
// give Double, "\" and Mod round their operands half to even first, Null
// propagates, and And/Or/Xor/Eqv/Imp/Not are bitwise with Null's
// three-valued logic.

#include "platform/vbscript/variant.h"

namespace qv::vbs {

enum class BinaryOp {
  Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat,
  Eq, Ne, Lt, Gt, Le, Ge, Is,
  And, Or, Xor, Eqv, Imp,
};

Variant add(const Variant& a, const Variant& b);
Variant subtract(const Variant& a, const Variant& b);
Variant multiply(const Variant& a, const Variant& b);
Variant divide(const Variant& a, const Variant& b);
Variant intDivide(const Variant& a, const Variant& b);
Variant modulo(const Variant& a, const Variant& b);
Variant power(const Variant& a, const Variant& b);
Variant concat(const Variant& a, const Variant& b);
Variant negate(const Variant& a);
Variant logicalNot(const Variant& a);

// Comparison. A side written as a literal in the source is converted to the
// other side's kind when a number meets a string; two variables of number
// and string compare the number as the smaller. The result is -1, 0, 1, or
// 2 when either side is Null.
int compare(const Variant& a, const Variant& b, bool aLiteral = false, bool bLiteral = false);
// Text comparison for StrComp, InStr and the like (vbTextCompare folds case).
int compareText(const QString& a, const QString& b, bool textCompare);

Variant binary(BinaryOp op, const Variant& a, const Variant& b, bool aLiteral = false, bool bLiteral = false);

}  // namespace qv::vbs
