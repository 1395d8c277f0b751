// Speed of the script engine on the work macros do: loops of arithmetic,
// building and searching strings per line, procedure calls, and compiling
// a large macro file.
#include <benchmark/benchmark.h>

#include "platform/vbscript/script_control.h"

using qv::vbs::ScriptControl;
using qv::vbs::Variant;

namespace {

// Compiles the code once, untimed, then calls proc in each round on the same control. A failed
// compile marks the state before the loop, which then runs no rounds. The items argument is the
// work in one call of proc and must be kept in step with the script's loop count.
void runProc(benchmark::State& state, const char* code, const char* proc, int items) {
  ScriptControl control;
  control.setTimeout(ScriptControl::NoTimeout);
  if (!control.AddCode(QString::fromLatin1(code))) state.SkipWithError("compile failed");
  for (auto _ : state) {
    Variant v = control.Run(QString::fromLatin1(proc));
    benchmark::DoNotOptimize(v);
    if (control.Error().Number()) state.SkipWithError("run failed");
  }
  state.SetItemsProcessed(state.iterations() * items);
}

// Multiplication binds tighter than Mod in VBScript, so the term is i Mod 14 - 1: for i = 20 it
// adds 6 - 1 = 5.
void BM_ArithmeticLoop(benchmark::State& state) {
  runProc(state,
          "Function Work()\n  Dim i, s\n  For i = 1 To 1000000\n    s = s + i Mod 7 * 2 - 1\n  Next\n"
          "  Work = s\nEnd Function\n",
          "Work", 1000000);
}
BENCHMARK(BM_ArithmeticLoop)->Unit(benchmark::kMillisecond);

// The False keeps digit grouping out of the number. The first line to count is i = 2, "N2 G01
// X1.000 Y0", which adds 13 characters once its spaces are removed.
void BM_LineTextLoop(benchmark::State& state) {
  // A macro's typical line work: build a block, look for a word, count.
  runProc(state,
          "Function Work()\n  Dim i, s, n\n  For i = 1 To 100000\n"
          "    s = \"N\" & i & \" G01 X\" & FormatNumber(i * 0.5, 3, , , False) & \" Y0\"\n"
          "    If InStr(s, \"X1\") > 0 Then n = n + Len(Replace(s, \" \", \"\"))\n"
          "  Next\n  Work = n\nEnd Function\n",
          "Work", 100000);
}
BENCHMARK(BM_LineTextLoop)->Unit(benchmark::kMillisecond);

// Fib(22) makes 57,313 calls of Fib, itself included; that is the item count. Changing the
// argument changes it too.
void BM_ProcedureCalls(benchmark::State& state) {
  runProc(state,
          "Function Fib(n)\n  If n < 2 Then Fib = n Else Fib = Fib(n - 1) + Fib(n - 2)\nEnd Function\n"
          "Function Work()\n  Work = Fib(22)\nEnd Function\n",
          "Work", 57313);
}
BENCHMARK(BM_ProcedureCalls)->Unit(benchmark::kMillisecond);

// All 20,000 objects stay alive in the dictionary until the call ends. The result is the diameter
// of T500, 500 / 10 = 50.
void BM_DictionaryAndClasses(benchmark::State& state) {
  runProc(state,
          "Class Tool\n  Public Number, Diameter\nEnd Class\n"
          "Function Work()\n  Dim d, i, t\n  Set d = CreateObject(\"Scripting.Dictionary\")\n"
          "  For i = 1 To 20000\n    Set t = New Tool\n    t.Number = i\n    t.Diameter = i / 10\n"
          "    Set d(\"T\" & i) = t\n  Next\n  Work = d(\"T500\").Diameter\nEnd Function\n",
          "Work", 20000);
}
BENCHMARK(BM_DictionaryAndClasses)->Unit(benchmark::kMillisecond);

void BM_CompileLargeMacro(benchmark::State& state) {
  QString code;
  // The number goes into both the name and the formula, so the 2,000 procedures all differ:
  // V_Macro7 computes x * 7 + 1.
  for (int i = 0; i < 2000; ++i)
    code += QStringLiteral("Sub V_Macro%1(x)\n  Dim a, b\n  a = x * %1 + 1\n  If a > 10 Then\n    b = \"big\"\n"
                           "  Else\n    b = Left(\"small\", 3)\n  End If\nEnd Sub\n")
                .arg(i);
  for (auto _ : state) {
    // A new control each round, so no round finds the procedures already defined. Creating and
    // destroying it is part of the time.
    ScriptControl control;
    if (!control.AddCode(code)) state.SkipWithError("compile failed");
  }
  state.SetBytesProcessed(state.iterations() * code.size());
}
BENCHMARK(BM_CompileLargeMacro)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
