#pragma once
// Conversions between the Variant subtypes: the rules of the C... functions,
// of implicit coercion in operators and built-ins, and the text forms of
// numbers. Failures raise the language's errors (13 Type mismatch,
// 6 Overflow, 94 Invalid use of Null).

#include <QString>
#include <cstdint>

#include "platform/vbscript/variant.h"

namespace qv::vbs {

// An object's default value (recursively); other values unchanged.
// Nothing raises 91.
Variant valueOf(const Variant& v);

double toDouble(const Variant& v);
float toSingle(const Variant& v);
int32_t toLong(const Variant& v);     // rounded half to even
int16_t toInteger(const Variant& v);  // rounded half to even
uint8_t toByte(const Variant& v);
int64_t toCurrency(const Variant& v);  // scaled by 10,000, rounded half to even
bool toBool(const Variant& v);
double toDate(const Variant& v);
QString toStr(const Variant& v);

// A condition of If, While, Do and the like: Null counts as False.
bool toCondition(const Variant& v);

// The Variant as a number for arithmetic: strings become Double, Empty the
// Integer 0, Boolean, Date and numbers stay as they are, Null stays Null.
Variant toArithmetic(const Variant& v);

// Numeric text: spaces around, a sign, digits with "," groups, ".", an
// exponent with E or D, or &H / &O integers.
bool parseNumber(const QString& text, double& value);
bool isNumericText(const QString& text);

// The text forms of numbers: 15 significant digits for Double, 7 for
// Single, exponent form as "1E+20".
QString doubleText(double d);
QString singleText(float f);
QString currencyText(int64_t scaled);

// Arguments applied to a value: subscripts of an array, or the default
// member of an object (obj.Items(2) where Items takes none).
Variant indexValue(const Variant& base, Args args);

// Half-to-even rounding to a whole number.
double roundEven(double d);

// Integer subtypes in a common form.
bool isIntegerType(VarType t);  // Byte, Integer, Long, Boolean

// The name TypeName gives the Variant.
QString typeNameOf(const Variant& v);
int varTypeOf(const Variant& v);

// Range checks for results of arithmetic.
double checkedDouble(double d);  // raises 6 for infinities and NaN
inline constexpr int64_t kMaxCurrency = INT64_MAX;
inline constexpr int64_t kMinCurrency = INT64_MIN;

// The string budget of one value ("Out of memory" past it).
inline constexpr qsizetype kMaxStringLength = qsizetype(1) << 26;
void checkStringLength(qsizetype length);

}  // namespace qv::vbs
