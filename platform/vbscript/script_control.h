#pragma once
// The script engine's public face, in the shape of the platform's script
// control: named host objects, code, procedures by name, a time-out and
// the last error.
//
// Errors are values, never exceptions: AddCode, Run and Eval record the
// error of their text in Error() (clearing the previous one when they
// start) and report failure. Error().Source() is "Microsoft VBScript
// compilation error" for a text that does not compile, "Microsoft VBScript
// runtime error" for a failure while it runs, or the source an Err.Raise
// gave. Line() counts from 1 and Column() from 0 (the characters before
// the error on its line); Text() is the source line of a compile error.
// The time-out error is number 65500, "Script timed out".

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vbscript/host.h"
#include "platform/vbscript/variant.h"

namespace qv::vbs {

class Interpreter;

class ScriptControlError {
 public:
  int Number() const { return number_; }
  QString Source() const { return source_; }
  QString Description() const { return description_; }
  int Line() const { return line_; }
  int Column() const { return column_; }
  QString Text() const { return text_; }
  void Clear() { *this = ScriptControlError(); }

 private:
  friend class ScriptControl;
  int number_ = 0;
  QString source_;
  QString description_;
  int line_ = 0;
  int column_ = 0;
  QString text_;
};

class ScriptControl {
 public:
  static constexpr int NoTimeout = -1;

  ScriptControl();
  ~ScriptControl();
  ScriptControl(const ScriptControl&) = delete;
  ScriptControl& operator=(const ScriptControl&) = delete;

  // Adds a host object under a name. With membersGlobal its members are
  // also names of their own ("SelText" as well as "Application.SelText").
  // The control does not own the object; it must live until Reset().
  void AddObject(const QString& name, HostObject* object, bool membersGlobal = false);
  // Compiles the whole text, then runs its top-level statements; its
  // procedures and classes join the one global module. A text that does
  // not compile runs nothing. Returns false on an error.
  bool AddCode(const QString& code);
  // Runs a Sub or Function by name with arguments passed by value; returns
  // the Function's value (Empty for a Sub or on an error).
  Variant Run(const QString& name, const std::vector<Variant>& args = {});
  // Evaluates an expression in the global module.
  Variant Eval(const QString& expression);
  // The Subs and Functions of the module in the order of their definition.
  QStringList Procedures() const;
  // Discards all code, variables and objects. Called while a script runs
  // (from a host callback), it takes effect when the script returns.
  void Reset();

  // Milliseconds a call may run (10,000 by default); NoTimeout or 0 for
  // none. The clock stops while MsgBox or InputBox waits for the user, and
  // while a TimeoutPause lives.
  int Timeout() const;
  void setTimeout(int milliseconds);

  // True while a call into the engine (AddCode, Run, Eval) is under way,
  // so also inside the host's callbacks from a script.
  bool running() const;

  // Stops the time-out's clock for as long as it lives, for host callbacks
  // that wait for the user (a dialog a member opens). Pauses nest; the
  // clock runs on when the outermost ends. Made while no script runs, it
  // does nothing. Code the engine runs during a pause (a hook started from
  // inside the dialog) has a time-out of its own.
  class TimeoutPause {
   public:
    explicit TimeoutPause(ScriptControl& control);
    ~TimeoutPause();
    TimeoutPause(const TimeoutPause&) = delete;
    TimeoutPause& operator=(const TimeoutPause&) = delete;

   private:
    Interpreter* engine_;
  };

  const ScriptControlError& Error() const { return error_; }
  ScriptControlError& Error() { return error_; }

  // MsgBox and InputBox go to this host (none: MsgBox answers OK and
  // InputBox cancels).
  void setUiHost(UiHost* ui);
  // The time of Now, Date, Time and Timer (tests fix it).
  void setClock(std::function<QDateTime()> clock);
  // The depth of procedure calls past which a script stops with "Out of
  // stack space".
  void setMaxCallDepth(int depth);

 private:
  void record(bool ok, const struct ErrorInfo& info);

  std::unique_ptr<Interpreter> engine_;
  ScriptControlError error_;
};

}  // namespace qv::vbs
