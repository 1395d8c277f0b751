#pragma once
// The calls the document and window code makes into the macro host. The host
// installs its implementation when it is built into the program; until then
// the default does nothing, so documents open and save without macros.

#include <QString>

namespace qv {

class ScriptHooks {
 public:
  virtual ~ScriptHooks() = default;

  // Resets the engine and loads the main macro file again: at the main
  // window's load and after the main macro file itself has been saved.
  virtual void ReloadMainScript() {}

  // Runs the procedure "LoadDoc" of the main macro file with the document's
  // file name, then reports a pending script error for the main macro file.
  // Returns false when an error was still recorded afterwards; the opened
  // window then disables its Macro menu.
  virtual bool RunLoadDoc(const QString& fileName) {
    (void)fileName;
    return true;
  }

  // Runs the procedure "SendTo" of the main macro file before a document is
  // handed to a program of the Send-To list, with one argument: a list of two
  // texts, the program's path and the document's file name. A pending script
  // error is then reported for the main macro file as for "LoadDoc". Nothing
  // the hook does stops the sending.
  virtual void RunSendTo(const QString& program, const QString& fileName) {
    (void)program;
    (void)fileName;
  }
};

// The hooks in use; never null.
ScriptHooks& scriptHooks();
// Installs hooks (nullptr puts the do-nothing default back).
void setScriptHooks(ScriptHooks* hooks);

}  // namespace qv
