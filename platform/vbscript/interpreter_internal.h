#pragma once
// Helpers shared by the files of the interpreter.

#include <vector>

#include "platform/vbscript/ast.h"
#include "platform/vbscript/interpreter.h"

namespace qv::vbs::internal {

// The name an error message gives an expression: a variable's own name.
inline QString nameOf(const Expr* e) {
  if (e && e->kind == ExprKind::Ident) return static_cast<const IdentExpr*>(e)->name;
  if (e && e->kind == ExprKind::Member) return static_cast<const MemberExpr*>(e)->name;
  return {};
}

// Pushes a frame for the time it runs.
struct FrameScope {
  std::vector<Frame*>& frames;
  FrameScope(std::vector<Frame*>& fs, Frame* f) : frames(fs) { frames.push_back(f); }
  ~FrameScope() { frames.pop_back(); }
};

inline Variant arrayForDecl(const VarDecl& d) {
  if (!d.isArray) return {};
  if (d.bounds.empty()) return Variant::array(new ArrayData);
  ArrayData* a = ArrayData::create(d.bounds);
  a->fixed = true;
  return Variant::array(a);
}

}  // namespace qv::vbs::internal
