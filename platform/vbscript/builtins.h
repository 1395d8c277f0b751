#pragma once
// The runtime library: one table of built-in functions (each library group
// in its own file registers its part) and the vb... constants.

#include <QString>
#include <span>

#include "platform/vbscript/variant.h"

namespace qv::vbs {

class Interpreter;
struct Frame;

using BuiltinFn = Variant (*)(Interpreter& in, Frame& frame, Args args);

struct Builtin {
  const char* name;
  int minArgs;
  int maxArgs;
  BuiltinFn fn;
};

const Builtin* findBuiltin(const QString& upper);
bool findConstant(const QString& upper, const Variant*& value);

// The library groups.
std::span<const Builtin> stringBuiltins();
std::span<const Builtin> conversionBuiltins();
std::span<const Builtin> mathBuiltins();
std::span<const Builtin> dateBuiltins();
std::span<const Builtin> arrayBuiltins();
std::span<const Builtin> formatBuiltins();
std::span<const Builtin> miscBuiltins();

// Argument helpers shared by the libraries. Index from 0; an omitted or
// absent argument counts as not given.
inline bool given(Args a, size_t i) { return i < a.size() && !a[i].missing; }
const Variant& argValue(Args a, size_t i);
QString argString(Args a, size_t i);        // Null raises 94
int32_t argLong(Args a, size_t i);          // Null raises 94
double argDouble(Args a, size_t i);
bool argBool(Args a, size_t i);
// An optional compare argument: 0 binary (the default), 1 text.
bool argTextCompare(Args a, size_t i);
bool anyNull(Args a, std::initializer_list<size_t> which);

// Creates the objects of CreateObject and New RegExp; null for an unknown name.
class Object;
Object* createLibraryObject(const QString& progId, Interpreter& in);

}  // namespace qv::vbs
