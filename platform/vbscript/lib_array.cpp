// Array functions of the runtime library.
#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"

namespace qv::vbs {

namespace {

// Backs the script functions that build an array and report its bounds; the table at the end pairs
// each with its script name and argument limits. The two bound functions share helpers that check
// the array and the dimension, so both raise the same errors for the same bad input.
Variant fnArray(Interpreter&, Frame&, Args a) {
  std::vector<Variant> values;
  values.reserve(a.size());
  for (const Arg& arg : a) {
    if (arg.missing) raise(ErrArgNotOptional);
    values.push_back(arg.get());
  }
  return Variant::array(ArrayData::fromValues(std::move(values)));
}

int dimensionArg(Args a, const ArrayData& arr) {
  int32_t dim = given(a, 1) ? argLong(a, 1) : 1;
  // Scripts count dimensions from 1, callers here from 0: UBound(x, 2) on a two-dimensional array
  // yields 1.
  if (dim < 1 || dim > arr.dimensions()) raise(ErrSubscript);
  return dim - 1;
}

const ArrayData& arrayArg(Args a) {
  const Variant& v = argValue(a, 0);
  if (!v.isArray()) raise(ErrTypeMismatch);
  return *v.asArray();
}

Variant fnUBound(Interpreter&, Frame&, Args a) {
  const ArrayData& arr = arrayArg(a);
  // Indexes start at 0, so a dimension of 5 elements has upper bound 4.
  return Variant::longValue(arr.count(dimensionArg(a, arr)) - 1);
}

Variant fnLBound(Interpreter&, Frame&, Args a) {
  const ArrayData& arr = arrayArg(a);
  // Called for its checks alone: the lower bound is 0 for every dimension, but a bad dimension
  // must still raise.
  dimensionArg(a, arr);
  return Variant::longValue(0);
}

const Builtin kArrayBuiltins[] = {
    {"Array", 0, 4096, fnArray},
    {"UBound", 1, 2, fnUBound},
    {"LBound", 1, 2, fnLBound},
};

}  // namespace

std::span<const Builtin> arrayBuiltins() { return kArrayBuiltins; }

}  // namespace qv::vbs
