#pragma once
// The objects the engine itself hands to scripts: the Err object, the host's
// named objects and the procedure references of GetRef.

#include <memory>

#include "platform/vbscript/host.h"
#include "platform/vbscript/interpreter.h"

namespace qv::vbs {

Object* newErrObject(LifePtr life);
Object* newHostObjectRef(HostObject* host);
Object* newProcRef(LifePtr life, std::shared_ptr<Unit> unit, const ProcDecl& proc);

}  // namespace qv::vbs
