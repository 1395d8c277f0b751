#pragma once
// The objects of the runtime library: Scripting.Dictionary,
// Scripting.FileSystemObject (with its files, folders and text streams)
// and VBScript.RegExp (with its matches).

#include "platform/vbscript/variant.h"

namespace qv::vbs {

class Interpreter;

Object* newDictionary(Interpreter& in);
Object* newFileSystemObject(Interpreter& in);
Object* newRegExp(Interpreter& in);

// Argument count check of object members.
void checkArgs(Args args, size_t minArgs, size_t maxArgs, const QString& member);

}  // namespace qv::vbs
