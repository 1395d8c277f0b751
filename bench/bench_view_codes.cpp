// View Codes (F7) on an open 1,000,000-line document, as the user runs it: a
// real main window and editor window on the offscreen platform, the
// document opened through File > Open's road, then the editor's View Codes
// command: busy flag and menus off, the plain text saved to TEMP2.TXT, the
// colorizer pass with the progress window and its hundred progress points,
// TEMP3.TXT loaded back with the undo snapshot UNDO.RTF, the caret and the
// top line put back, and the visible text painted. Target: 3 s or less.
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_view_codes
//
// The first round colors the plain document; later rounds color it again
// (the saved text is the same, the undo snapshot is the colored document).
// QUENVAR_BENCH_INPUT overrides the program path. The scheme is record 1 of
// the shipped Zolmira.dat of the build's program folder; settings go to a
// temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "bench/bench_colored_rtf.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_file.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"

namespace {

// Nothing may wait for a person: a message is counted and printed.
class QuietDialogs : public qv::Dialogs {
 public:
  int messages = 0;
  qv::MsgResult messageBox(const QString& text, qv::MsgButtons, qv::MsgIcon, const QString&, int) override {
    ++messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return qv::MsgResult::No;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(qv::FileDialogState&) override { return {}; }
  std::optional<QString> saveFile(qv::FileDialogState&) override { return {}; }
  std::optional<QFont> chooseFont(const QFont&, const QString&) override { return {}; }
  std::optional<QColor> chooseColor(const QColor&, const QString&) override { return {}; }
};

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void paint(qv::RichTextBox& box) {
  if (QWidget* vp = box.editorWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"))) vp->repaint();
}

// The program with its main window and the document open in one editor.
struct Program {
  QTemporaryDir folder, config;
  qv::App app;
  std::unique_ptr<qv::AppScope> scope;
  QuietDialogs quiet;
  QPointer<qv::MDIForm1> main;
  QPointer<qv::frmEditor> editor;
  QString error;

  Program() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    app.setProgramFolder(folder.path());
    app.AppTitle = QStringLiteral("Quenvar");
    app.CurrentRecord = 1;
    scope = std::make_unique<qv::AppScope>(app);
    qv::setDialogs(&quiet);
    // The shipped data of the build's program folder, without the programs.
    const QDir shipped(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin")));
    QDirIterator it(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo f(it.next());
      if (f.isExecutable()) continue;
      const QString to = QDir(folder.path()).filePath(shipped.relativeFilePath(f.filePath()));
      QDir().mkpath(QFileInfo(to).absolutePath());
      QFile::copy(f.filePath(), to);
    }
    if (!QFileInfo::exists(app.DatFile)) {
      error = QStringLiteral("no shipped Zolmira.dat beside the build's programs");
      return;
    }
    main = qv::MDIForm1::create();
    main->setGeometry(40, 40, 1200, 850);
    main->show();
    settle();
    app.AutoFormat = false;  // the benchmark starts the coloring itself
    editor = qv::OpenDocument(qv::bench::programPath());
    settle();
    if (!editor) error = QStringLiteral("the program could not be opened");
    else if (editor->LineCount() < 1000) error = QStringLiteral("the program is too short");
  }
  ~Program() {
    if (editor) editor->m_Busy = false;
    for (qv::DocSlot& s : app.DocSlots) s.Modified = false;
    if (main) {
      main->close();
      delete main.data();
    }
    qv::setDialogs(nullptr);
  }
};

void BM_ViewCodesOnTheOpenDocument(benchmark::State& state) {
  if (!QFileInfo(qv::bench::programPath()).isFile()) {
    state.SkipWithError("no input: run python3 bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  Program p;
  if (!p.error.isEmpty()) {
    state.SkipWithError(qPrintable(p.error));
    return;
  }
  qv::RichTextBox& box = *p.editor->rtfTextBox;
  // The user is half way down the program.
  const int top = box.GetLineCount() / 2;
  const int caret = box.LineIndex(top + 7) + 4;
  box.setSelStart(caret);
  box.LineScroll(top - box.GetFirstVisibleLine());
  paint(box);
  if (box.GetFirstVisibleLine() != top) {
    state.SkipWithError("the view could not be placed");
    return;
  }
  double first = 0;
  p.quiet.messages = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    p.editor->mnuModal_Click(1);
    paint(box);
    if (first == 0) first = double(t.elapsed()) / 1000;
    state.PauseTiming();
    const char* wrong = p.quiet.messages                                      ? "the command showed a message"
                        : p.editor->m_View != 1 || !p.editor->FileUndoable()  ? "the document was not colored"
                        : box.SelStart() != caret || box.GetFirstVisibleLine() != top ? "caret or top line not restored"
                                                                              : nullptr;
    if (wrong) {
      state.SkipWithError(wrong);
      break;
    }
    state.ResumeTiming();
  }
  state.counters["lines"] = box.GetLineCount();
  state.counters["first_round_s"] = first;
  state.counters["colored_MB"] = double(QFileInfo(p.app.Temp3File).size()) / 1e6;
  state.counters["undo_MB"] = double(QFileInfo(p.app.UndoFile).size()) / 1e6;
  state.SetBytesProcessed(state.iterations() * QFileInfo(qv::bench::programPath()).size());
}
BENCHMARK(BM_ViewCodesOnTheOpenDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same command taken apart, to see where its time goes: the steps the
// command runs, one by one, on the same open document (every step times its
// own share; the sum is about the command's time).
void BM_ViewCodesSteps(benchmark::State& state) {
  if (!QFileInfo(qv::bench::programPath()).isFile()) {
    state.SkipWithError("no input: run python3 bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  Program p;
  if (!p.error.isEmpty()) {
    state.SkipWithError(qPrintable(p.error));
    return;
  }
  qv::App& a = p.app;
  qv::RichTextBox& box = *p.editor->rtfTextBox;
  double save = 0, pass = 0, undo = 0, load = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    box.SaveFile(a.Temp2File, 1);
    save += double(t.restart());
    qv::NoProgress none;
    qv::colorizeFile(a.Temp2File, a.Temp3File, a.SchemeBuffer, false, none);
    pass += double(t.restart());
    box.SaveFile(a.UndoFile, 0);
    undo += double(t.restart());
    box.LoadFile(a.Temp3File, 0);
    paint(box);
    load += double(t.restart());
  }
  const double n = double(state.iterations()) * 1000;
  state.counters["save_plain_s"] = save / n;
  state.counters["pass_s"] = pass / n;
  state.counters["undo_rtf_s"] = undo / n;
  state.counters["load_rtf_s"] = load / n;
}
BENCHMARK(BM_ViewCodesSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
