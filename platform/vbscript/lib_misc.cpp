// MsgBox and InputBox, CreateObject, Eval and Execute, GetRef, Err and the
// other functions of the runtime library that reach into the engine.
#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/objects.h"

namespace qv::vbs {

namespace {

// Connects script calls to the interpreter and its host. Dialogs go to the UiHost when there is
// one; code evaluation, object creation, references and the error object go to the Interpreter,
// with the calling frame passed along where code is to run. The engine version and locale are
// fixed answers. createLibraryObject picks a library object by its program name, and checkArgs is
// the argument test that the library's objects use.
Variant fnMsgBox(Interpreter& in, Frame&, Args a) {
  QString prompt = argString(a, 0);
  int buttons = given(a, 1) ? argLong(a, 1) : 0;
  QString title = given(a, 2) ? argString(a, 2) : QString();
  // Without a UI host the script goes on as if OK had been pressed, which is 1.
  int answer = 1;
  if (UiHost* ui = in.uiHost()) {
    // The pause lasts just as long as the dialog call, since the object is destroyed at the end of
    // the block.
    Interpreter::PauseClock pause(in);
    answer = ui->msgBox(prompt, buttons, title);
  }
  return Variant::integer(int16_t(answer));
}

Variant fnInputBox(Interpreter& in, Frame&, Args a) {
  QString prompt = argString(a, 0);
  QString title = given(a, 1) ? argString(a, 1) : QString();
  QString defaultText = given(a, 2) ? argString(a, 2) : QString();
  // Stays unset without a UI host, so the script then gets the same Empty as for Cancel.
  std::optional<QString> answer;
  if (UiHost* ui = in.uiHost()) {
    Interpreter::PauseClock pause(in);
    answer = ui->inputBox(prompt, title, defaultText);
  }
  if (!answer) return {};  // Cancel gives Empty, an empty entry gives ""
  return Variant::string(*answer);
}

Variant fnCreateObject(Interpreter& in, Frame&, Args a) { return in.createObject(argString(a, 0)); }

Variant fnGetObject(Interpreter&, Frame&, Args) { raise(ErrCantCreateObject); }

Variant fnEval(Interpreter& in, Frame& f, Args a) { return in.eval(argString(a, 0), f); }

Variant fnExecute(Interpreter& in, Frame& f, Args a) {
  in.execute(argString(a, 0), f, false);
  return {};
}

Variant fnExecuteGlobal(Interpreter& in, Frame& f, Args a) {
  in.execute(argString(a, 0), f, true);
  return {};
}

Variant fnGetRef(Interpreter& in, Frame&, Args a) { return in.getRef(argString(a, 0)); }

Variant fnErr(Interpreter& in, Frame&, Args) { return in.errObject(); }

// Values above 255 are cut to 255 and negative ones raise an error. Red takes the lowest byte:
// RGB(300, 128, 0) gives 255 + 128 * 256 = 33023.
Variant fnRGB(Interpreter&, Frame&, Args a) {
  auto part = [&](size_t i) {
    int32_t v = argLong(a, i);
    if (v < 0) raise(ErrInvalidCall);
    return std::min(v, 255);
  };
  int32_t r = part(0), g = part(1), b = part(2);
  return Variant::longValue(r | (g << 8) | (b << 16));
}

Variant fnScriptEngine(Interpreter&, Frame&, Args) { return Variant::string(QStringLiteral("VBScript")); }
Variant fnMajor(Interpreter&, Frame&, Args) { return Variant::longValue(5); }
Variant fnMinor(Interpreter&, Frame&, Args) { return Variant::longValue(8); }
Variant fnBuild(Interpreter&, Frame&, Args) { return Variant::longValue(1); }
Variant fnGetLocale(Interpreter&, Frame&, Args) { return Variant::longValue(1033); }
// Accepts the one locale by name or number, or an empty string or zero, and stores nothing; the
// answer is 1033 whenever no error is raised.
Variant fnSetLocale(Interpreter&, Frame&, Args a) {
  if (given(a, 0)) {
    const Variant& v = argValue(a, 0);
    if (v.isString()) {
      QString s = v.asString().toLower();
      if (s != QLatin1String("en-us") && s != QLatin1String("1033") && !s.isEmpty()) raise(ErrInvalidCall);
    } else if (toLong(v) != 1033 && toLong(v) != 0) {
      raise(ErrInvalidCall);
    }
  }
  return Variant::longValue(1033);
}

const Builtin kMiscBuiltins[] = {
    {"MsgBox", 1, 5, fnMsgBox},
    {"InputBox", 1, 7, fnInputBox},
    {"CreateObject", 1, 2, fnCreateObject},
    {"GetObject", 0, 2, fnGetObject},
    {"Eval", 1, 1, fnEval},
    {"Execute", 1, 1, fnExecute},
    {"ExecuteGlobal", 1, 1, fnExecuteGlobal},
    {"GetRef", 1, 1, fnGetRef},
    {"Err", 0, 0, fnErr},
    {"RGB", 3, 3, fnRGB},
    {"ScriptEngine", 0, 0, fnScriptEngine},
    {"ScriptEngineMajorVersion", 0, 0, fnMajor},
    {"ScriptEngineMinorVersion", 0, 0, fnMinor},
    {"ScriptEngineBuildVersion", 0, 0, fnBuild},
    {"GetLocale", 0, 0, fnGetLocale},
    {"SetLocale", 0, 1, fnSetLocale},
};

}  // namespace

std::span<const Builtin> miscBuiltins() { return kMiscBuiltins; }

// Returns null for an unknown name, which the caller has to handle.
Object* createLibraryObject(const QString& progId, Interpreter& in) {
  QString id = progId.trimmed();
  if (sameName(id, "Scripting.Dictionary")) return newDictionary(in);
  if (sameName(id, "Scripting.FileSystemObject")) return newFileSystemObject(in);
  if (sameName(id, "VBScript.RegExp")) return newRegExp(in);
  return nullptr;
}

// Trailing omitted arguments do not count, so a call with one value and two omitted ones has n =
// 1. After the count test every index below minArgs exists, and the loop then refuses a gap among
// them, so callers may read those arguments without a further test.
void checkArgs(Args args, size_t minArgs, size_t maxArgs, const QString& member) {
  size_t n = args.size();
  while (n > 0 && args[n - 1].missing) --n;
  if (n < minArgs || n > maxArgs) raise(ErrWrongArgCount, member);
  for (size_t i = 0; i < minArgs; ++i)
    if (args[i].missing) raise(ErrArgNotOptional);
}

}  // namespace qv::vbs
