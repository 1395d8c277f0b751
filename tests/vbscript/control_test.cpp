// The control's interface as the program uses it: host objects, code,
// procedures by name, errors with their place, reset, time-out and limits.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include "platform/vbscript/convert.h"
#include "platform/vbscript/format.h"
#include "platform/vbscript/script_control.h"

// Values print as text in failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qv::vbs {
namespace {

// Prompts of both kinds of dialog go into one list in the order they appear, so a test can compare
// everything a script showed. A message box returns 1, the OK button, and an input box acts as
// cancelled by returning no value.
class RecordingUi : public UiHost {
 public:
  int msgBox(const QString& prompt, int, const QString&) override {
    shown << prompt;
    // Blocking here makes the dialog take real time, which lets the time-out test show that a
    // script isn't charged for it.
    if (waitMs) QThread::msleep(waitMs);
    return 1;
  }
  std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override {
    shown << prompt;
    return std::nullopt;
  }
  QStringList shown;
  int waitMs = 0;
};

// A stand-in for the main window: a property, a read-only property, a
// procedure, a function with arguments and a member that resets the engine.
class FakeApplication : public HostObject {
 public:
  QStringList memberNames() const override {
    return {"SelText", "LineCount", "Save", "Fmt", "ResetEngine"};
  }
  // Returning false says that the name can't be read as a property, which the script sees as error
  // 438. The comparisons are case-sensitive, yet the scripts also write seltext and LINECOUNT, so
  // the control has to pass on the spelling given by memberNames().
  bool getProperty(const QString& name, Variant& result) override {
    if (name == "SelText") result = Variant::string(selText);
    else if (name == "LineCount") result = Variant::longValue(12);
    else return false;
    return true;
  }
  // LineCount is refused here although getProperty() serves it. That is what makes it read-only.
  bool setProperty(const QString& name, const Variant& value) override {
    if (name != "SelText") return false;
    selText = toStr(value);
    return true;
  }
  bool call(const QString& name, const std::vector<Variant>& args, Variant& result) override {
    if (name == "Save" && args.empty()) {
      ++saves;
      return true;
    }
    // The argument count is part of the match. A call with one argument falls through to the final
    // return false and fails like an unknown member.
    if (name == "Fmt" && args.size() == 2) {
      result = Variant::string(formatValue(args[0], toStr(args[1])));
      return true;
    }
    if (name == "ResetEngine" && control) {
      // This runs while the script that called the member is still executing, so Reset() is
      // entered from inside AddCode() or Run().
      control->Reset();
      return true;
    }
    return false;
  }
  QString selText = "G01";
  int saves = 0;
  // Not owned. While it is null, ResetEngine is refused like an unknown member.
  ScriptControl* control = nullptr;
};

// The control keeps a pointer to ui, and members are destroyed in reverse order, so ui must stay
// declared before control to outlive it.
struct Fixture {
  Fixture() { control.setUiHost(&ui); }
  RecordingUi ui;
  ScriptControl control;
};

TEST(ScriptControl, HostMembersAreGlobalNamesAndMembersOfTheNamedObject) {
  Fixture f;
  FakeApplication app;
  f.control.AddObject("Application", &app, true);
  // AddCode() compiles the text and runs its global statements before it returns, so the effects
  // can be checked right after it.
  ASSERT_TRUE(f.control.AddCode(
      "SelText = SelText & \" X10\"\n"
      "MsgBox Application.SelText & \"|\" & seltext & \"|\" & LINECOUNT\n"
      "Save\n"
      "Application.Save\n"
      "Call Save()\n"
      "MsgBox Fmt(3.14159, \"0.00\") & \" \" & Application.Fmt(2, \"000\")\n"
      "MsgBox TypeName(Application)\n"))
      << f.control.Error().Description().toStdString();
  EXPECT_EQ(app.selText, "G01 X10");
  // One save each from the bare Save, from Application.Save and from Call Save().
  EXPECT_EQ(app.saves, 3);
  EXPECT_EQ(f.ui.shown, QStringList({"G01 X10|G01 X10|12", "3.14 002", "Object"}));
}

TEST(ScriptControl, HostMembersFailAsScriptErrors) {
  Fixture f;
  FakeApplication app;
  f.control.AddObject("Application", &app, false);
  // Without global members only the object's name is known.
  EXPECT_FALSE(f.control.AddCode("Save"));
  // With the third argument of AddObject() false, Save is just an undeclared name without a value,
  // and calling it is a type mismatch.
  EXPECT_EQ(f.control.Error().Number(), 13);
  EXPECT_FALSE(f.control.AddCode("Application.LineCount = 5"));
  EXPECT_EQ(f.control.Error().Number(), 438);
  EXPECT_FALSE(f.control.AddCode("x = Application.NoSuchMember"));
  EXPECT_EQ(f.control.Error().Number(), 438);
  // Fmt wants two arguments, so this call fails. On Error Resume Next carries on with the next
  // statement, so AddCode() succeeds while Err.Number still holds 438.
  EXPECT_TRUE(f.control.AddCode("On Error Resume Next\nApplication.Fmt 1\nMsgBox Err.Number"));
  EXPECT_EQ(f.ui.shown, QStringList({"438"}));
}

TEST(ScriptControl, RunCallsByNameWithArgumentsAndReturnsTheResult) {
  Fixture f;
  ASSERT_TRUE(f.control.AddCode(
      "Function Add(a, b)\n  Add = a + b\nEnd Function\n"
      "Sub Touch(x)\n  x = 99\n  MsgBox \"touched \" & x\nEnd Sub\n"
      "Function MakeList()\n  MakeList = Array(1, \"two\")\nEnd Function\n"));
  // Procedure names ignore case: "add" finds Add. Two Integers add up to an Integer, so both the
  // type and the value 5 are checked.
  Variant sum = f.control.Run("add", {Variant::integer(2), Variant::integer(3)});
  EXPECT_EQ(sum.type(), VarType::Integer);
  EXPECT_EQ(sum.asInteger(), 5);
  // The same function joins its arguments when both are strings, because + then means
  // concatenation.
  EXPECT_EQ(toStr(f.control.Run("Add", {Variant::string("a"), Variant::string("b")})), "ab");
  Variant none = f.control.Run("Touch", {Variant::integer(1)});
  // A Sub has no result, so Run() gives Empty. A failed call must therefore be recognised by
  // Error().Number() and not by the returned value.
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(f.control.Error().Number(), 0);
  Variant list = f.control.Run("MakeList");
  ASSERT_TRUE(list.isArray());
  EXPECT_EQ(toStr(list.asArray()->data()[1]), "two");

  f.control.Run("Add", {Variant::integer(1)});
  // A wrong number of arguments is error 450, while a name that no procedure has is error 35.
  EXPECT_EQ(f.control.Error().Number(), 450);
  f.control.Run("NoSuchProcedure");
  EXPECT_EQ(f.control.Error().Number(), 35);
  EXPECT_EQ(f.control.Error().Source(), "Microsoft VBScript runtime error");
  // A later success clears the error.
  f.control.Run("Add", {Variant::integer(1), Variant::integer(1)});
  EXPECT_EQ(f.control.Error().Number(), 0);
  EXPECT_TRUE(f.control.Error().Description().isEmpty());
}

TEST(ScriptControl, ProceduresListsSubsAndFunctionsInDefinitionOrder) {
  Fixture f;
  // Method belongs to class K and must not appear in Procedures(), which lists the procedures of
  // the global module.
  ASSERT_TRUE(f.control.AddCode(
      "Sub V_Square\nEnd Sub\nFunction Tidy()\nEnd Function\n"
      "Class K\n  Sub Method\n  End Sub\nEnd Class\nSub my_v_tool\nEnd Sub\n"));
  // Tidy changes from a Function to a Sub in a second piece of code. It keeps its second place in
  // the list, and Later is appended.
  ASSERT_TRUE(f.control.AddCode("Sub Later\nEnd Sub\nSub Tidy\n  MsgBox \"new Tidy\"\nEnd Sub\n"));
  EXPECT_EQ(f.control.Procedures(), QStringList({"V_Square", "Tidy", "my_v_tool", "Later"}));
  // The later definition replaces the earlier one in place.
  f.control.Run("Tidy");
  EXPECT_EQ(f.ui.shown, QStringList({"new Tidy"}));
}

TEST(ScriptControl, ResetEmptiesCodeVariablesAndObjects) {
  Fixture f;
  FakeApplication app;
  f.control.AddObject("Application", &app, true);
  // The global variable keep holds the only reference to the Noisy object. Reset() drops it, which
  // runs Class_Terminate and its MsgBox, so the UI host must still be usable during the reset.
  ASSERT_TRUE(f.control.AddCode(
      "Class Noisy\n  Sub Class_Terminate\n    MsgBox \"terminated\"\n  End Sub\nEnd Class\n"
      "Dim keep : Set keep = New Noisy\nx = 5\nSub P\nEnd Sub\n"));
  f.control.Reset();
  EXPECT_EQ(f.ui.shown, QStringList({"terminated"}));
  EXPECT_TRUE(f.control.Procedures().isEmpty());
  f.control.Run("P");
  EXPECT_EQ(f.control.Error().Number(), 35);
  // After the reset x, Application and SelText are all undeclared names again and read as Empty.
  // The host object itself isn't changed: its selText is still "G01".
  ASSERT_TRUE(f.control.AddCode("MsgBox IsEmpty(x) & \" \" & TypeName(Application) & \" \" & TypeName(SelText)"));
  EXPECT_EQ(f.ui.shown.last(), "True Empty Empty");
  EXPECT_EQ(app.selText, "G01");
}

TEST(ScriptControl, ResetFromAHostCallbackWaitsForTheScriptToReturn) {
  Fixture f;
  FakeApplication app;
  app.control = &f.control;
  f.control.AddObject("Application", &app, true);
  // ResetEngine calls Reset() in the middle of this code. The MsgBox after it must still run, and
  // only once AddCode() has returned is P gone. Clearing at once would take away the code being
  // executed.
  ASSERT_TRUE(f.control.AddCode("Sub P\nEnd Sub\nResetEngine\nMsgBox \"still running\""));
  EXPECT_EQ(f.ui.shown, QStringList({"still running"}));
  EXPECT_TRUE(f.control.Procedures().isEmpty());
}

TEST(ScriptControl, ACompileErrorRunsNothingOfTheText) {
  Fixture f;
  EXPECT_FALSE(f.control.AddCode("MsgBox \"first\"\r\nSub P\r\nEnd Sub\r\n\r\nx = = 2\r\n"));
  EXPECT_TRUE(f.ui.shown.isEmpty());
  EXPECT_TRUE(f.control.Procedures().isEmpty());
  const ScriptControlError& e = f.control.Error();
  EXPECT_EQ(e.Number(), 1023);
  EXPECT_EQ(e.Source(), "Microsoft VBScript compilation error");
  EXPECT_EQ(e.Description(), "Expected expression");
  EXPECT_EQ(e.Line(), 5);
  // Columns count from 0 while lines count from 1. In "x = = 2" the second equals sign has index
  // 4.
  EXPECT_EQ(e.Column(), 4);
  EXPECT_EQ(e.Text(), "x = = 2");
  e.Line();
  f.control.Error().Clear();
  EXPECT_EQ(f.control.Error().Number(), 0);
}

TEST(ScriptControl, CompileErrorsCarryNumberLineAndColumn) {
  struct Case {
    const char* code;
    int number, line, column;
  };
  const Case cases[] = {
      {"x = 1 2", 1025, 1, 6},
      {"x = (1", 1006, 1, 6},
      {"x = 1 +", 1023, 1, 7},
      {"MsgBox \"abc", 1033, 1, 11},
      {"a = 1 $", 1032, 1, 6},
      {"x = #13/45/2024#", 1002, 1, 4},
      {"If x Then\n  y = 1\n", 1014, 3, 0},
      {"For i = 1 To 3\nNext\nNext", 1055, 3, 0},
      {"Sub Foo(a, b)\nEnd Sub\nFoo(1, 2)", 1044, 3, 3},
      {"Loop", 1038, 1, 0},
      {"Exit For", 1039, 1, 0},
      {"Sub S\n  Exit Function\nEnd Sub", 1039, 2, 2},
      {"Dim a\nDim a", 1041, 2, 4},
      {"Sub P\nEnd Sub\nFunction P\nEnd Function", 1041, 3, 9},
      {"Select Case x\nx = 1\nEnd Select", 1021, 2, 0},
      {"Do\nLoop Until", 1023, 2, 10},
      {"While x\n", 1018, 2, 0},
      {"With x\nEnd If", 1029, 2, 4},
      {"On Error Goto 1", 1002, 1, 14},
      {"Const c = x", 1045, 1, 10},
      {"Dim a(n)", 1026, 1, 6},
      {"Property Get P\nEnd Property", 1048, 1, 0},
      {"Me.x = 1", 1037, 1, 0},
      {"Class C\n  Property Let P()\n  End Property\nEnd Class", 1054, 2, 15},
      {"Class C\n  Sub Class_Initialize(x)\n  End Sub\nEnd Class", 1053, 2, 6},
      {"Class C\n  Private Default Function F\n  End Function\nEnd Class", 1057, 2, 10},
      {"Sub A\nSub B\nEnd Sub\nEnd Sub", 1002, 2, 0},
      {"Function F(a, a)\nEnd Function", 1041, 1, 14},
      {"For 1 = 1 To 2\nNext", 1040, 1, 4},
      {"x = 1 _ y", 1032, 1, 6},
  };
  for (const Case& c : cases) {
    // Every case gets a new control, so names such as a, P or C from one case can't cause a
    // redefinition error in another.
    ScriptControl control;
    EXPECT_FALSE(control.AddCode(QString::fromLatin1(c.code))) << c.code;
    const ScriptControlError& e = control.Error();
    EXPECT_EQ(e.Number(), c.number) << c.code << " : " << e.Description().toStdString();
    EXPECT_EQ(e.Line(), c.line) << c.code;
    EXPECT_EQ(e.Column(), c.column) << c.code;
    EXPECT_EQ(e.Source(), "Microsoft VBScript compilation error") << c.code;
  }
  ScriptControl control;
  // A name of 256 characters is one above the 255 that VBScript allows.
  EXPECT_FALSE(control.AddCode(QString(256, QLatin1Char('x')) + " = 1"));
  EXPECT_EQ(control.Error().Number(), 1030);
}

TEST(ScriptControl, RuntimeErrorsCarryTheStatementsPlace) {
  Fixture f;
  EXPECT_FALSE(f.control.AddCode("x = 1\n\nSub Inner\n    y = 1 / 0\nEnd Sub\nInner\n"));
  const ScriptControlError& e = f.control.Error();
  EXPECT_EQ(e.Number(), 11);
  EXPECT_EQ(e.Description(), "Division by zero");
  EXPECT_EQ(e.Source(), "Microsoft VBScript runtime error");
  EXPECT_EQ(e.Line(), 4);
  EXPECT_EQ(e.Column(), 4);
  // Only a compile error fills in the text of the line. For a runtime error a caller has to find
  // the line by its number.
  EXPECT_TRUE(e.Text().isEmpty());
  // A procedure defined by earlier code reports the line of that code.
  f.control.Run("Inner");
  EXPECT_EQ(f.control.Error().Line(), 4);
  // Number, source and description given to Err.Raise arrive unchanged, so the source can be
  // something other than the two engine names.
  EXPECT_FALSE(f.control.AddCode("Err.Raise 1000, \"Macro\", \"Bad input\""));
  EXPECT_EQ(f.control.Error().Number(), 1000);
  EXPECT_EQ(f.control.Error().Source(), "Macro");
  EXPECT_EQ(f.control.Error().Description(), "Bad input");
  // The engine keeps working after an error.
  EXPECT_TRUE(f.control.AddCode("MsgBox 1 + 1"));
  EXPECT_EQ(f.ui.shown.last(), "2");
}

TEST(ScriptControl, TimeoutStopsARunawayLoopAndPausesForDialogs) {
  Fixture f;
  EXPECT_EQ(f.control.Timeout(), 10000);
  f.control.setTimeout(100);
  QElapsedTimer timer;
  timer.start();
  // This only defines Spin, so it succeeds at once. The endless loop starts with Run().
  EXPECT_TRUE(f.control.AddCode("Sub Spin\n  Do : Loop\nEnd Sub\n"));
  f.control.Run("Spin");
  EXPECT_EQ(f.control.Error().Number(), 65500);
  EXPECT_EQ(f.control.Error().Description(), "Script timed out");
  // The limit is far above the 100 ms time-out, so a slow machine doesn't fail the test, but a
  // loop that isn't stopped in time does.
  EXPECT_LT(timer.elapsed(), 5000);

  // Time spent in MsgBox does not count.
  f.ui.waitMs = 80;
  // Three dialogs of 80 ms make 240 ms, more than the time-out of 100 ms, so this passes only if
  // the waiting isn't counted. One dialog alone would stay below the limit and prove nothing.
  EXPECT_TRUE(f.control.AddCode("MsgBox 1\nMsgBox 2\nMsgBox 3"));
  f.ui.waitMs = 0;
  f.control.setTimeout(ScriptControl::NoTimeout);
  EXPECT_TRUE(f.control.AddCode("For i = 1 To 100000 : Next"));
}

// A host whose member waits for the user, as a member that opens a dialog
// does: inside pauses nested `nest` deep, it sleeps, then may run more code.
class WaitingHost : public HostObject {
 public:
  explicit WaitingHost(ScriptControl& c) : control(c) {}
  QStringList memberNames() const override { return {"Ask", "Running"}; }
  bool call(const QString& name, const std::vector<Variant>& args, Variant& result) override {
    if (name == "Running") {
      // Lets a script ask for running() during its own execution, when it must be true.
      result = Variant::boolean(control.running());
      return true;
    }
    if (name != "Ask") return false;
    // wait() ends all its pauses before it returns, so the clock of the calling script runs again
    // from here on.
    wait(nest);
    if (!args.empty()) {
      // Code started from inside the dialog (a hook).
      control.Run(toStr(args[0]));
      nestedError = control.Error().Number();
      result = Variant::longValue(nestedError);
    }
    return true;
  }
  // Each level keeps one pause alive on the stack while it calls the next, and the innermost level
  // sleeps. With depth 3 three pauses overlap for the same 300 ms; with depth 0 the sleep isn't
  // paused at all.
  void wait(int depth) {
    if (depth == 0) {
      QThread::msleep(waitMs);
      return;
    }
    // This must be a named local: the pause lasts until the object is destroyed at the end of the
    // scope, after the inner wait.
    ScriptControl::TimeoutPause pause(control);
    wait(depth - 1);
  }
  ScriptControl& control;
  int nest = 1;
  int waitMs = 300;
  // Starts at -1 because 0 already means that the nested code ran without an error.
  int nestedError = -1;
};

TEST(ScriptControl, TimeoutPauseStopsTheClockForHostDialogs) {
  Fixture f;
  WaitingHost host(f.control);
  f.control.AddObject("Application", &host, true);
  // Shorter than the 300 ms that Ask sleeps, so a run that calls Ask would time out if the wait
  // were counted.
  f.control.setTimeout(200);
  // Log is declared outside the procedures so that Eval() can still read it after AskWithHook has
  // ended.
  ASSERT_TRUE(f.control.AddCode("Sub Spin\n  Do : Loop\nEnd Sub\n"
                                "Sub AskThenCount\n  Ask\n  Dim i : For i = 1 To 1000 : Next\nEnd Sub\n"
                                "Sub AskThenSpin\n  Ask\n  Spin\nEnd Sub\n"
                                "Dim Log\n"
                                "Sub AskWithHook\n  Log = \"hook stopped \" & Ask(\"Spin\") & \"|\"\n"
                                "  Log = Log & \"short \" & Ask(\"Short\") & \"|\"\nEnd Sub\n"
                                "Function Short\n  Short = 1\nEnd Function\n"));
  EXPECT_FALSE(f.control.running());
  EXPECT_TRUE(toBool(f.control.Eval("Running")));

  // An answer that comes after the time-out: the macro still completes,
  // with pauses nested too.
  for (int nest : {1, 3}) {
    host.nest = nest;
    f.control.Run("AskThenCount");
    EXPECT_EQ(f.control.Error().Number(), 0) << "nest " << nest << ": " << f.control.Error().Description().toStdString();
  }

  // A loop after the dialog is still stopped, and the nested pauses gave
  // back the time they stood still once, not once each.
  host.nest = 3;
  QElapsedTimer timer;
  timer.start();
  f.control.Run("AskThenSpin");
  EXPECT_EQ(f.control.Error().Number(), 65500);
  // The sum is the wait, the time-out and 250 ms of slack, 750 ms in all. If each of the three
  // pauses gave back 300 ms, the deadline would move from 200 to 1100 ms and the loop would run
  // past this limit.
  EXPECT_LT(timer.elapsed(), 300 + 200 + 250);

  // Code run from inside the pause (the wait there already longer than the
  // time-out) has a time-out of its own: a runaway hook is
  // stopped, and the paused macro goes on afterwards with its own clock.
  host.nest = 1;
  f.control.Run("AskWithHook");
  // The second Ask overwrote the 65500 of the first, so the 0 here belongs to Short. Both numbers
  // survive in Log.
  EXPECT_EQ(host.nestedError, 0);
  // The time-out of the nested Spin must not remain as the error of the outer macro, which
  // finished normally.
  EXPECT_EQ(f.control.Error().Number(), 0) << f.control.Error().Description().toStdString();
  EXPECT_EQ(toStr(f.control.Eval("Log")), "hook stopped 65500|short 0|");

  // Made outside a script, a pause changes nothing for the next call.
  {
    // No script is running when this pause is made, and it is still alive during Run(). Spin must
    // be stopped all the same.
    ScriptControl::TimeoutPause idle(f.control);
    f.control.Run("Spin");
    EXPECT_EQ(f.control.Error().Number(), 65500);
  }
}

TEST(ScriptControl, HundredThousandNestedParenthesesAreACompileError) {
  ScriptControl control;
  // Nesting this deep has to end in error 28, out of stack space, and not in a crash of the native
  // stack.
  QString deep = "x = " + QString(100000, QLatin1Char('(')) + "1" + QString(100000, QLatin1Char(')'));
  EXPECT_FALSE(control.AddCode(deep));
  EXPECT_EQ(control.Error().Source(), "Microsoft VBScript compilation error");
  EXPECT_EQ(control.Error().Number(), 28);
  QString ifs;
  // None of these blocks is closed. Error 28 and not a missing End shows that the depth limit is
  // met before the end of the text.
  for (int i = 0; i < 10000; ++i) ifs += "If 1 Then\n";
  EXPECT_FALSE(control.AddCode(ifs));
  EXPECT_EQ(control.Error().Number(), 28);
  QString inlineIfs;
  // If statements nested on one line and, below, a chain of Not operators nest without parentheses
  // or blocks, so each needs the depth limit as well.
  for (int i = 0; i < 10000; ++i) inlineIfs += "If 1 Then ";
  EXPECT_FALSE(control.AddCode(inlineIfs + "x = 1"));
  EXPECT_EQ(control.Error().Number(), 28);
  QString nots = "x = " + QString("Not ").repeated(10000) + "1";
  EXPECT_FALSE(control.AddCode(nots));
  EXPECT_EQ(control.Error().Number(), 28);
  // Nesting within the limit is fine.
  EXPECT_TRUE(control.AddCode("x = " + QString(50, QLatin1Char('(')) + "1" + QString(50, QLatin1Char(')'))));
}

TEST(ScriptControl, RunawayRecursionIsStoppedByTheStackGuardAlone) {
  // With the depth limit out of the way the guard on the native stack must
  // still stop the script cleanly, also in sanitizer builds whose frames
  // are much larger.
  ScriptControl control;
  // Allows about a thousand million nested calls. With the time-out switched off too, only the
  // stack guard is left to end the recursion.
  control.setMaxCallDepth(1 << 30);
  control.setTimeout(ScriptControl::NoTimeout);
  // The recursion has no end condition. Each round passes through a global function, a new object
  // and a class method, so several kinds of call share the native stack.
  EXPECT_FALSE(control.AddCode(
      "Class Node\n  Function Down(n)\n    Down = Helper(n)\n  End Function\nEnd Class\n"
      "Function Helper(n)\n  Dim o : Set o = New Node\n  Helper = o.Down(n + 1) + Len(Eval(\"(1)\"))\nEnd Function\n"
      "x = Helper(1)\n"));
  EXPECT_EQ(control.Error().Number(), 28);
  // The control must be usable after the stack ran out. It has no UI host here, and MsgBox has to
  // succeed even so.
  EXPECT_TRUE(control.AddCode("MsgBox 1"));
}

TEST(ScriptControl, EvalInTheGlobalModule) {
  Fixture f;
  ASSERT_TRUE(f.control.AddCode("Dim total : total = 40"));
  EXPECT_EQ(toStr(f.control.Eval("total + 2")), "42");
  // A text that doesn't compile gives Empty, which a valid expression can give too, so only
  // Error() tells the two apart.
  EXPECT_TRUE(f.control.Eval("1 +").isEmpty());
  EXPECT_EQ(f.control.Error().Number(), 1023);
}

}  // namespace
}  // namespace qv::vbs
