#pragma once
// Builds a Unit from script text. The whole text is parsed (and names
// resolved) before any of it runs, so a text with a compile error runs
// nothing. Nesting of expressions and blocks is bounded so that hostile
// input gives a compile error instead of exhausting the stack.

#include <QString>
#include <functional>
#include <memory>

#include "platform/vbscript/ast.h"
#include "platform/vbscript/lexer.h"

namespace qv::vbs {

struct CompileError {
  int number = 0;
  int line = 1;
  int column = 0;
};

// Looks up a constant that the text may use in a Const expression:
// a global Const of earlier code or a built-in vb... constant.
using ConstLookup = std::function<bool(const QString& upper, Variant& value)>;

enum class ParseMode { Program, Expression };

// Parses and resolves. Returns null and fills error on failure.
std::unique_ptr<Unit> compile(const QString& source, ParseMode mode, bool dynamic, const ConstLookup& lookup,
                              CompileError& error);

inline constexpr int kMaxParseDepth = 200;

}  // namespace qv::vbs
