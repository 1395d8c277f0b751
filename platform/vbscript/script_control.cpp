/*
 * Forwards the control's calls to one Interpreter and turns the outcome of code, runs and
 * evaluations into the stored last error. Those three calls share a pattern: the engine fills a
 * local ErrorInfo, record() copies it, and the caller gets a plain failure value.
 */
#include "platform/vbscript/script_control.h"

#include "platform/vbscript/interpreter.h"

namespace qv::vbs {

ScriptControl::ScriptControl() : engine_(std::make_unique<Interpreter>()) {}
// Defined here, where Interpreter is a complete type, because unique_ptr needs that to delete it.
ScriptControl::~ScriptControl() = default;

// Clearing first means a success leaves no trace of an earlier failure.
void ScriptControl::record(bool ok, const ErrorInfo& info) {
  error_.Clear();
  if (ok) return;
  error_.number_ = info.number;
  error_.source_ = info.source;
  error_.description_ = info.description;
  error_.line_ = info.line;
  error_.column_ = info.column;
  error_.text_ = info.text;
}

void ScriptControl::AddObject(const QString& name, HostObject* object, bool membersGlobal) {
  // A null object is ignored without recording an error.
  if (object) engine_->addObject(name, object, membersGlobal);
}

bool ScriptControl::AddCode(const QString& code) {
  ErrorInfo info;
  bool ok = engine_->addCode(code, info);
  record(ok, info);
  return ok;
}

Variant ScriptControl::Run(const QString& name, const std::vector<Variant>& args) {
  ErrorInfo info;
  Variant result;
  bool ok = engine_->run(name, args, result, info);
  record(ok, info);
  // On failure the result is dropped, whatever the engine had put in it.
  return ok ? result : Variant();
}

Variant ScriptControl::Eval(const QString& expression) {
  ErrorInfo info;
  Variant result;
  bool ok = engine_->evalText(expression, result, info);
  record(ok, info);
  return ok ? result : Variant();
}

QStringList ScriptControl::Procedures() const { return engine_->procedures(); }

// Error() is not touched, so the last error outlives a reset.
void ScriptControl::Reset() { engine_->reset(); }

int ScriptControl::Timeout() const { return engine_->timeout(); }
void ScriptControl::setTimeout(int milliseconds) { engine_->setTimeout(milliseconds); }
bool ScriptControl::running() const { return engine_->running(); }

// Whether to pause is decided once, here. The destructor tests the saved pointer and not
// running(), so each resumeClock() matches a pauseClock().
ScriptControl::TimeoutPause::TimeoutPause(ScriptControl& control)
    : engine_(control.engine_->running() ? control.engine_.get() : nullptr) {
  if (engine_) engine_->pauseClock();
}

ScriptControl::TimeoutPause::~TimeoutPause() {
  if (engine_) engine_->resumeClock();
}

void ScriptControl::setUiHost(UiHost* ui) { engine_->setUiHost(ui); }
void ScriptControl::setClock(std::function<QDateTime()> clock) { engine_->setClock(std::move(clock)); }
void ScriptControl::setMaxCallDepth(int depth) { engine_->setMaxCallDepth(depth); }

}  // namespace qv::vbs
