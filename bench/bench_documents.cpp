// Opening and closing a document the way File > Open does it, in a real main
// window: read test, working copy, load, caption, recent list, activation;
// then closing its window. On the 1,000,000-line program.
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_documents
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace {

const char* const kProgram = "/tmp/bench1m.nc";

// Answers every question without showing anything.
class SilentDialogs : public qv::Dialogs {
 public:
  qv::MsgResult messageBox(const QString&, qv::MsgButtons, qv::MsgIcon, const QString&, int) override {
    return qv::MsgResult::No;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(qv::FileDialogState&) override { return {}; }
  std::optional<QString> saveFile(qv::FileDialogState&) override { return {}; }
  std::optional<QFont> chooseFont(const QFont&, const QString&) override { return {}; }
  std::optional<QColor> chooseColor(const QColor&, const QString&) override { return {}; }
};

// Several rounds, because handling one event can post another; the fixed count keeps the wait
// bounded.
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void BM_OpenAndCloseDocument(benchmark::State& state) {
  if (!QFile::exists(QString::fromLatin1(kProgram))) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  // Declared before the App, so both folders are removed only after the scope and the App are
  // gone.
  QTemporaryDir folder, config;
  // Set before the App and the main window exist, so a settings path taken from this variable
  // falls in the temporary folder.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  qv::App a;
  qv::AppScope scope(a);
  a.setProgramFolder(folder.path());
  a.CurrentRecord = 1;
  SilentDialogs silent;
  qv::setDialogs(&silent);
  qv::MDIForm1::setEndProgram([] {});
  qv::MDIForm1* main = qv::MDIForm1::create();
  main->resize(1200, 800);
  settle();

  for (auto _ : state) {
    qv::frmEditor* w = qv::OpenDocument(QString::fromLatin1(kProgram));
    settle();
    state.PauseTiming();
    // Checked with the clock stopped. A null window or 999,999 lines counts as a failure, but the
    // body still runs on, so the windows are closed before the loop ends.
    if (!w || w->LineCount() < 1000000) state.SkipWithError("the program did not open");
    state.ResumeTiming();
    // The list is returned by value, so closing windows does not disturb the iteration.
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
    settle();
  }
  main->close();
  delete main;
  // The dialogs object is local to this function, so the global pointer to it must be cleared
  // before returning.
  qv::setDialogs(nullptr);
}
// Each round loads the whole program, so the count is fixed at three.
BENCHMARK(BM_OpenAndCloseDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform while QApplication is constructed, so this must come first; a value
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
