// Scripting.FileSystemObject: files, folders, paths and text streams.
#include "platform/vbscript/builtins.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/objects.h"

namespace qv::vbs {

Object* newFileSystemObject(Interpreter&) { return nullptr; }

}  // namespace qv::vbs
