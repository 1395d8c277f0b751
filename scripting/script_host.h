#pragma once
// The macro host: the main window's script engine ("Script"), loaded with the
// object "Application" and the main macro file "Script/main.vbs" of the
// program folder; the commands of the editor window's Macro menu; the hooks
// the document code calls ("LoadDoc" after an open or a new document,
// "SendTo" before a document is sent); and MsgBox and InputBox through the
// program's dialogs.
//
// Every script problem is shown in one fixed report, after which the engine
// is emptied: no macro (hooks included) works until the main macro file is
// loaded again by Reset Code, a save of the main macro file or a restart.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/script_hooks.h"
#include "platform/vbscript/host.h"
#include "platform/vbscript/script_control.h"
#include "scripting/application_object.h"

class QMenu;

namespace qv {

class MDIForm1;
class frmEditor;
class PausingDialogs;

class ScriptHost : public QObject, public ScriptHooks, public vbs::UiHost {
  Q_OBJECT
 public:
  static constexpr int kTimeout = 10000;  // milliseconds a macro may run

  // Installs itself as the program's script hooks until it is destroyed
  // (hooks of another kind already installed stay in place).
  explicit ScriptHost(MDIForm1* main);
  ~ScriptHost() override;

  // The engine ("VBScript", time-out 10000 ms).
  vbs::ScriptControl& control() { return control_; }
  ApplicationObject& application() { return application_; }

  // AppPath + "Script/" and the main macro file in it.
  static QString macroFolder();
  static QString mainScriptPath();

  // Adds "Application" (its members global too) and the main macro file.
  void LoadMainScript();
  // Shows the pending script error, if any, then empties the engine and
  // clears the error.
  void ReportScriptError(const QString& fileName);
  // Reset Code: the engine emptied, then loaded again.
  void ResetCode();
  // Execute File: a macro file chosen in the open dialog is run.
  void ExecuteFile();
  // Execute: the window's procedure list is rebuilt from the engine's
  // procedures whose names contain "V_" and shown at the caret. Returns the
  // pop-up (already showing).
  QMenu* Execute(frmEditor& window);
  // A procedure item of the list was chosen.
  void RunListed(frmEditor& window, int index);
  // Runs a macro file of the macro folder (".vbs" added when the name has no
  // "VBS" in it).
  void LoadScriptFile(const QString& name);

  // ScriptHooks
  void ReloadMainScript() override;
  bool RunLoadDoc(const QString& fileName) override;
  void RunSendTo(const QString& program, const QString& fileName) override;

  // vbs::UiHost
  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

 private:
  // Runs a call into the engine; a reload asked for while a macro runs (the
  // macro saved the main macro file) waits until the outermost call is done,
  // since the engine cannot be emptied under a running macro. While it runs,
  // every dialog of the program stops the macro's time-out as it waits for
  // the user (Save As of Save, the open dialog of DlgOpen, a message of
  // Operate), as MsgBox and InputBox do.
  template <typename F>
  void enter(F&& f);
  void addFile(const QString& path, const QString& reportName);
  bool hasProcedure(const QString& name) const;

  QPointer<MDIForm1> main_;
  // The object before the engine: the engine goes first, and its last
  // script values may still reach the object as they are released.
  ApplicationObject application_;
  vbs::ScriptControl control_;
  std::unique_ptr<PausingDialogs> pausing_;
  bool reloadPending_ = false;
};

// The text of a macro file: its bytes as Latin-1, or as UTF-8 when the file
// starts with the UTF-8 byte-order mark (the mark itself left out). An empty
// text when the file cannot be read; missing is set when it does not exist.
QString ReadScriptText(const QString& path, bool* missing = nullptr);

// The Macro menu of an editor window: Execute File (0) and Execute (1),
// Reset Code, and the procedure list; they do nothing without a host.
void MacroExecuteClick(frmEditor& window, int index);
void MacroResetClick();
void MacroProcedureClick(frmEditor& window, int index);

}  // namespace qv
