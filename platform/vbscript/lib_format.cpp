// FormatNumber, FormatCurrency and FormatPercent (en-US conventions).
#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/format.h"
#include "platform/vbscript/interpreter.h"

namespace qv::vbs {

namespace {

// A tristate argument: -1 True, 0 False, -2 the default.
bool tristate(Args a, size_t i, bool fallback) {
  if (!given(a, i)) return fallback;
  int32_t v = argLong(a, i);
  if (v == -2) return fallback;
  // Other nonzero numbers are rejected rather than taken as True.
  if (v != -1 && v != 0) raise(ErrInvalidCall);
  return v == -1;
}

// The settings shared by the three formatters, with defaults already filled in.
struct NumberArgs {
  double value;
  int decimals;
  bool leading, parens, group;
};

// The parentheses default is a parameter because only FormatCurrency turns it on. Null raises
// instead of giving Null.
NumberArgs numberArgs(Args a, bool parensDefault) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) raise(ErrInvalidNull);
  NumberArgs n;
  n.value = toDouble(v);
  n.decimals = given(a, 1) ? argLong(a, 1) : -1;
  // An explicit -1 means the same as leaving the argument out: two decimals. This must come before
  // the range check, which would reject -1.
  if (n.decimals == -1) n.decimals = 2;
  if (n.decimals < 0 || n.decimals > 255) raise(ErrInvalidCall);
  n.leading = tristate(a, 2, true);
  n.parens = tristate(a, 3, parensDefault);
  n.group = tristate(a, 4, true);
  return n;
}

Variant fnFormatNumber(Interpreter&, Frame&, Args a) {
  NumberArgs n = numberArgs(a, false);
  return Variant::string(formatNumberText(n.value, n.decimals, n.leading, n.parens, n.group));
}

Variant fnFormatPercent(Interpreter&, Frame&, Args a) {
  NumberArgs n = numberArgs(a, false);
  // The value is scaled before formatting, so the decimals apply to the percentage: 0.256 is
  // formatted as 25.6. The sign is added after the finished text.
  return Variant::string(formatNumberText(n.value * 100, n.decimals, n.leading, n.parens, n.group) + QLatin1Char('%'));
}

Variant fnFormatCurrency(Interpreter&, Frame&, Args a) {
  NumberArgs n = numberArgs(a, true);
  return Variant::string(formatCurrencyText(n.value, n.decimals, n.leading, n.parens, n.group));
}

// Only the value is required; the four options after it are read by position in numberArgs.
const Builtin kFormatBuiltins[] = {
    {"FormatNumber", 1, 5, fnFormatNumber},
    {"FormatPercent", 1, 5, fnFormatPercent},
    {"FormatCurrency", 1, 5, fnFormatCurrency},
};

}  // namespace

std::span<const Builtin> formatBuiltins() { return kFormatBuiltins; }

}  // namespace qv::vbs
