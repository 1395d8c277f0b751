// Math functions of the runtime library, with the generator of Rnd.
#include <cmath>
#include <cstring>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"

namespace qv::vbs {

namespace {

// Math functions convert their first argument to a double, apply the C library and wrap the result
// as a Variant; Null and, for Sqr and Log, values outside the domain raise an error. Rnd and
// Randomize work on the seed and last number kept in the Interpreter, so a sequence belongs to one
// interpreter. The table at the end gives name, fewest and most arguments, and function.
double number(Args a) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) raise(ErrInvalidNull);
  return toDouble(v);
}

Variant fnSqr(Interpreter&, Frame&, Args a) {
  double d = number(a);
  if (d < 0) raise(ErrInvalidCall);
  return Variant::dbl(std::sqrt(d));
}
Variant fnSin(Interpreter&, Frame&, Args a) { return Variant::dbl(std::sin(number(a))); }
Variant fnCos(Interpreter&, Frame&, Args a) { return Variant::dbl(std::cos(number(a))); }
Variant fnTan(Interpreter&, Frame&, Args a) { return Variant::dbl(checkedDouble(std::tan(number(a)))); }
Variant fnAtn(Interpreter&, Frame&, Args a) { return Variant::dbl(std::atan(number(a))); }
Variant fnExp(Interpreter&, Frame&, Args a) { return Variant::dbl(checkedDouble(std::exp(number(a)))); }
Variant fnLog(Interpreter&, Frame&, Args a) {
  double d = number(a);
  if (d <= 0) raise(ErrInvalidCall);
  return Variant::dbl(std::log(d));
}

// The 24-bit linear congruential generator scripts have always used, so
// that a seeded sequence repeats run after run.
Variant fnRnd(Interpreter& in, Frame&, Args a) {
  double x = given(a, 0) ? number(a) : 1.0;
  // Zero asks for the last number again; before there is one, it draws a new number.
  if (x == 0) {
    if (!in.lastRndValid) x = 1.0;
    else return Variant::single(float(in.lastRnd));
  }
  // A negative argument sets the seed, so it gives the same number each time. The float's top byte
  // is added in before the mask drops it: -1 has the bits BF800000 and gives the seed 8000BF.
  if (x < 0) {
    float f = float(x);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    in.rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
  }
  in.rndSeed = (in.rndSeed * 1140671485u + 12820163u) & 0xFFFFFF;
  // A 24-bit value over 2^24 fits a float exactly, so the result stays below 1.
  in.lastRnd = double(in.rndSeed) / 16777216.0;
  in.lastRndValid = true;
  return Variant::single(float(in.lastRnd));
}

Variant fnRandomize(Interpreter& in, Frame&, Args a) {
  double seed;
  if (given(a, 0)) {
    seed = number(a);
  } else {
    QTime t = in.now().time();
    seed = t.msecsSinceStartOfDay() / 1000.0;
  }
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  uint32_t hi = uint32_t(bits >> 32);
  // Only the middle 16 bits of the seed change and its low byte survives, so the same argument can
  // start a different sequence unless a negative Rnd has set the seed first.
  uint32_t mixed = ((hi & 0xFFFF) ^ (hi >> 16)) << 8;
  in.rndSeed = (in.rndSeed & 0xFF0000FF) | (mixed & 0x00FFFF00);
  in.rndSeed &= 0xFFFFFF;
  return {};
}

const Builtin kMathBuiltins[] = {
    {"Sqr", 1, 1, fnSqr}, {"Sin", 1, 1, fnSin}, {"Cos", 1, 1, fnCos}, {"Tan", 1, 1, fnTan},
    {"Atn", 1, 1, fnAtn}, {"Exp", 1, 1, fnExp}, {"Log", 1, 1, fnLog}, {"Rnd", 0, 1, fnRnd},
    {"Randomize", 0, 1, fnRandomize},
};

}  // namespace

std::span<const Builtin> mathBuiltins() { return kMathBuiltins; }

}  // namespace qv::vbs
