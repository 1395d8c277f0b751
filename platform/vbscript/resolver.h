#pragma once
// The pass after parsing that fixes where names point: parameters, Dims,
// Consts and a Function's result to frame slots, a class's fields and
// members inside its procedures; everything else is looked up at run time.

#include "platform/vbscript/ast.h"
#include "platform/vbscript/parser.h"

namespace qv::vbs {

bool resolveNames(Unit& unit, CompileError& error);

}  // namespace qv::vbs
