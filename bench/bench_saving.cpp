// Saving the 1,000,000-line program from a real editor window: File > Save of
// the plain text, Save As RTF of the same document, and Select All followed
// by Upper Case (the largest single edit of the Edit menu).
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_saving
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "editor/editing_commands.h"
#include "editor/frm_editor.h"
#include "editor/saving.h"
#include "platform/dialogs.h"

namespace {

const char* const kProgram = "/tmp/bench1m.nc";

// Answers every question without showing anything; the save dialog names
// the file it was told to.
class SilentDialogs : public qv::Dialogs {
 public:
  QString saveAs;
  qv::MsgResult messageBox(const QString&, qv::MsgButtons, qv::MsgIcon, const QString&, int) override {
    return qv::MsgResult::No;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(qv::FileDialogState&) override { return {}; }
  std::optional<QString> saveFile(qv::FileDialogState&) override { return saveAs; }
  std::optional<QFont> chooseFont(const QFont&, const QString&) override { return {}; }
  std::optional<QColor> chooseColor(const QColor&, const QString&) override { return {}; }
};

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A main window with the program open in one editor window.
struct World {
  QTemporaryDir folder, config, out;
  qv::App a;
  std::unique_ptr<qv::AppScope> scope;
  SilentDialogs silent;
  qv::MDIForm1* main = nullptr;
  qv::frmEditor* editor = nullptr;

  bool open() {
    if (!QFile::exists(QString::fromLatin1(kProgram))) return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    scope = std::make_unique<qv::AppScope>(a);
    a.setProgramFolder(folder.path());
    a.CurrentRecord = 1;
    qv::setDialogs(&silent);
    qv::MDIForm1::setEndProgram([] {});
    main = qv::MDIForm1::create();
    main->resize(1200, 800);
    settle();
    // A copy of the program, so that saving never touches the input.
    const QString copy = out.filePath(QStringLiteral("PART.NC"));
    QFile::copy(QString::fromLatin1(kProgram), copy);
    editor = qv::OpenDocument(copy);
    settle();
    return editor && editor->LineCount() >= 1000000;
  }
  ~World() {
    if (main) {
      for (qv::DocSlot& s : a.DocSlots) s.Modified = false;
      main->close();
      delete main;
    }
    qv::setDialogs(nullptr);
  }
};

void BM_SavePlain(benchmark::State& state) {
  World w;
  if (!w.open()) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  for (auto _ : state) {
    if (!qv::SaveCommand(*w.editor)) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAsRtf(benchmark::State& state) {
  World w;
  if (!w.open()) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  w.silent.saveAs = w.out.filePath(QStringLiteral("PART.NC.RTF"));
  for (auto _ : state) {
    if (!qv::SaveAsRichText(*w.editor)) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveAsRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAllUpperCase(benchmark::State& state) {
  World w;
  if (!w.open()) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  for (auto _ : state) {
    qv::SelectAll(*w.editor);
    qv::UpperCaseSelection(*w.editor);
  }
}
BENCHMARK(BM_SelectAllUpperCase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
