// Macros in the editor: the shipped macros of main.vbs run from the Execute
// list on a large program in a real main window (offscreen), the cost of one
// Application member call from a macro, and LikeString and the KeyPress
// parser on their own.
//
//   build/bench/bench_scripting            (100,000 lines)
//   QUENVAR_BENCH_LINES=1000000 build/bench/bench_scripting
//
// The program is the shipped milling sample repeated to the line count. Every
// macro must stay well inside the engine's 10-second time-out on the
// programs machinists edit; the counters give the lines per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/menu_array.h"
#include "app/main_window/mdi_form1.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "scripting/key_press.h"
#include "scripting/like_string.h"
#include "scripting/script_host.h"

namespace {

// Nothing may wait for a person: messages (the extents) are counted.
class QuietDialogs : public qv::Dialogs {
 public:
  int messages = 0;
  qv::MsgResult messageBox(const QString&, qv::MsgButtons, qv::MsgIcon, const QString&, int) override {
    ++messages;
    return qv::MsgResult::OK;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(qv::FileDialogState&) override { return {}; }
  std::optional<QString> saveFile(qv::FileDialogState&) override { return {}; }
  std::optional<QFont> chooseFont(const QFont&, const QString&) override { return {}; }
  std::optional<QColor> chooseColor(const QColor&, const QString&) override { return {}; }
};

// Handling one event may post others, so the queue is worked through three times rather than once.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The whole running program, shared by the macro benchmarks. Member order matters: the destructor
// body deletes the main window while app, scope and quiet still live, then the members go in
// reverse, scope before the app it was built on and the temporary folders last.
struct Session {
  QTemporaryDir folder, config;
  qv::App app;
  std::unique_ptr<qv::AppScope> scope;
  QuietDialogs quiet;
  QPointer<qv::MDIForm1> main;
  QPointer<qv::frmEditor> editor;
  QString program;  // the document's text as opened
  int lines = 0;
  QString error;

  // Nothing is thrown on failure: error gets a text and the setup stops there, possibly with main
  // and editor still null. Look at error before using either.
  Session() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QDir shipped(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin")));
    QDirIterator it(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo fi(it.next());
      if (fi.isExecutable()) continue;
      // The path below bin is kept, so ../bin/Script/main.vbs becomes Script/main.vbs in the
      // temporary folder. QFile::copy creates no folders, hence the mkpath before it.
      const QString dst = QDir(folder.path()).filePath(shipped.relativeFilePath(fi.filePath()));
      QDir().mkpath(QFileInfo(dst).absolutePath());
      QFile::copy(fi.filePath(), dst);
    }
    app.setProgramFolder(folder.path());
    app.AppTitle = QStringLiteral("Quenvar");
    app.CurrentRecord = 1;
    scope = std::make_unique<qv::AppScope>(app);
    qv::setDialogs(&quiet);
    // AppPath is joined to the relative name without a separator, so it has to end in one.
    QFile sample(app.AppPath + QStringLiteral("samples/mill_bracket.nc"));
    if (!QFileInfo::exists(app.DatFile) || !QFileInfo::exists(app.AppPath + QStringLiteral("Script/main.vbs")) ||
        !sample.open(QIODevice::ReadOnly)) {
      error = QStringLiteral("no shipped data beside the build's programs");
      return;
    }
    const QByteArray one = sample.readAll();
    const int wanted = qEnvironmentVariableIsSet("QUENVAR_BENCH_LINES")
                           ? qEnvironmentVariableIntValue("QUENVAR_BENCH_LINES")
                           : 100000;
    // Only whole copies of the sample are added, so the result can pass the wanted count: a
    // 300-line sample with 1,000 lines wanted gives four copies, 1,200 lines. The reported figure
    // is therefore the editor's own line count, taken after opening.
    QByteArray big;
    while (big.count('\n') < wanted) big += one;
    const QString part = QDir(folder.path()).filePath(QStringLiteral("PART.NC"));
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(big) != big.size()) {
      error = QStringLiteral("cannot write the program");
      return;
    }
    // QFile buffers its writes; closing puts the last bytes on disk before the editor reads the
    // file.
    out.close();
    qv::MDIForm1::setEndProgram([] {});
    main = qv::MDIForm1::create();
    settle();
    // Switched off before the document is opened, so that opening it does not start the coloring.
    app.AutoFormat = false;
    editor = qv::OpenDocument(part);
    settle();
    if (!editor) {
      error = QStringLiteral("the program did not open");
      return;
    }
    // Taken from the control, not from the file, so each round puts back the text just as the
    // control gave it after opening.
    program = editor->rtfTextBox->Text();
    lines = editor->LineCount();
    // Measured without the stop, so that a slow macro shows its real time.
    main->Script->control().setTimeout(0);
  }
  // Also runs after a setup that stopped early, when main may be null. The documents are marked
  // unmodified before their windows close, so none counts as having changes to save. The dialogs
  // are unhooked last, while quiet still exists, because closing may still ask something.
  ~Session() {
    if (main) {
      for (qv::DocSlot& s : app.DocSlots) s.Modified = false;
      for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
      main->close();
      delete main.data();
    }
    qv::setDialogs(nullptr);
  }

  // Chooses the macro in the Execute list, as the user does.
  bool choose(const QString& name) {
    // Both steps go through the editor's own handlers, so their work and the search of the list
    // count in the macro's time.
    editor->mnuExecuteMacro_Click(1);
    editor->mnuProcedures->hide();
    qv::MenuArray* list = editor->mnuProcc;
    for (int i = list->lbound(); i <= list->ubound(); ++i) {
      // Both bounds are inclusive and an index may have no action. The tag is compared, not the
      // text shown in the menu.
      if (QAction* a = list->item(i); a && qv::MenuArray::tag(a) == name) {
        editor->mnuProcc_Click(i);
        return true;
      }
    }
    return false;
  }
};

// Has to be released while the QApplication exists, since it owns widgets; main does so after the
// last benchmark.
std::unique_ptr<Session> g_session;

// Made on the first request, outside any timed loop. A session that failed is kept, so later
// benchmarks skip with the same message instead of repeating the setup.
Session* session(benchmark::State& state) {
  if (!g_session) g_session = std::make_unique<Session>();
  if (!g_session->error.isEmpty()) {
    state.SkipWithError(qPrintable(g_session->error));
    return nullptr;
  }
  return g_session.get();
}

void runMacro(benchmark::State& state, const char* name) {
  Session* s = session(state);
  if (!s) return;
  for (auto _ : state) {
    // A macro may change the text or move the caret, and numbering an already numbered program is
    // different work. Every round therefore starts from the opened text with the caret at 0, and
    // putting them back is not timed.
    state.PauseTiming();
    s->editor->rtfTextBox->setText(s->program);
    s->editor->rtfTextBox->setSelStart(0);
    state.ResumeTiming();
    if (!s->choose(QString::fromLatin1(name))) {
      state.SkipWithError("the macro is not in the list");
      // SkipWithError does not leave a range-for loop by itself.
      break;
    }
  }
  state.counters["lines"] = s->lines;
  // The library divides this total by the measured time: 100,000 lines in two rounds taking 4 s
  // together give 50,000 lines/s.
  state.counters["lines/s"] = benchmark::Counter(double(s->lines) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_Extents(benchmark::State& state) { runMacro(state, "V_Extents"); }
void BM_NumberBy5(benchmark::State& state) { runMacro(state, "V_NumberBy5"); }
void BM_RemoveNWords(benchmark::State& state) { runMacro(state, "V_RemoveNWords"); }
void BM_ProgramHeader(benchmark::State& state) { runMacro(state, "V_ProgramHeader"); }
BENCHMARK(BM_Extents)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NumberBy5)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RemoveNWords)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProgramHeader)->Unit(benchmark::kMillisecond)->Iterations(2);

// One member read from a macro: what a macro that walks the caret pays.
void BM_MemberCalls(benchmark::State& state) {
  Session* s = session(state);
  if (!s) return;
  qv::vbs::ScriptControl& engine = s->main->Script->control();
  // Each of the 100,000 passes reads two members, SelStart and LineNumber, which makes the 200,000
  // items counted below. The function is added to the session's shared engine and stays there.
  engine.AddCode(QStringLiteral("Function BenchMembers()\r\n  Dim i, n\r\n  For i = 1 To 100000\r\n"
                                "    n = n + SelStart + LineNumber\r\n  Next\r\n  BenchMembers = n\r\nEnd Function\r\n"));
  for (auto _ : state) benchmark::DoNotOptimize(engine.Run(QStringLiteral("BenchMembers")));
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_MemberCalls)->Unit(benchmark::kMillisecond);

void BM_LikeString(benchmark::State& state) {
  const QString words[] = {QStringLiteral("N100"), QStringLiteral("N20"), QStringLiteral("G01"),
                           QStringLiteral("X-12.5"), QStringLiteral("T0101")};
  // Three of the five words fit the pattern, an N or T followed by a digit and then anything:
  // N100, N20 and T0101. G01 and X-12.5 fail on their first letter.
  int hits = 0;
  for (auto _ : state)
    for (const QString& w : words)
      if (qv::LikeString(w, u"[NT]#*")) ++hits;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_LikeString);

void BM_ParseKeys(benchmark::State& state) {
  // Mixes the kinds of SendKeys notation: named keys, Shift (+) and Ctrl (^) prefixes, a repeat
  // count and plain characters.
  const QString keys = QStringLiteral("{HOME}+{END}^c{DOWN 3}N10 G01 X5{ENTER}");
  for (auto _ : state) benchmark::DoNotOptimize(qv::ParseKeys(keys));
}
BENCHMARK(BM_ParseKeys);

}  // namespace

int main(int argc, char** argv) {
  // The platform is read when the QApplication is constructed, so it must be set before that. A
  // value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_session.reset();
  benchmark::Shutdown();
  return 0;
}
