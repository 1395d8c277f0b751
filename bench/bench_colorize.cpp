// The colorizer on the 1,000,000-line benchmark program, in both views,
// against a plain line-by-line copy of the same file made with the same file
// plumbing (the streaming limit), and the whole View Codes command on an open
// document (save, pass, reload with caret and top line put back).
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_colorize [--benchmark_filter=...]
//   bench/colorize_vs_peers                                 (MB/s beside pygmentize)
//
// QUENVAR_BENCH_INPUT overrides the input path. The scheme is record 1 of the
// shipped Zolmira.dat of the build's program folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app_state.h"
#include "app/pass_files.h"
#include "app/reload_document.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_file.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"

namespace {

QString inputPath() {
  const char* env = std::getenv("QUENVAR_BENCH_INPUT");
  return QString::fromLocal8Bit(env && *env ? env : "/tmp/bench1m.nc");
}

int64_t inputSize() { return QFileInfo(inputPath()).size(); }

// Nothing in a benchmark may wait for a person: every message goes to stderr.
class QuietDialogs : public qv::Dialogs {
 public:
  qv::MsgResult messageBox(const QString& text, qv::MsgButtons, qv::MsgIcon, const QString&, int) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return qv::MsgResult::OK;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(qv::FileDialogState&) override { return {}; }
  std::optional<QString> saveFile(qv::FileDialogState&) override { return {}; }
  std::optional<QFont> chooseFont(const QFont&, const QString&) override { return {}; }
  std::optional<QColor> chooseColor(const QColor&, const QString&) override { return {}; }
};

// The program state of the benchmarks: working files in a temporary folder,
// the shipped scheme 1 in the buffer.
struct World {
  QTemporaryDir dir;
  qv::App app;
  std::unique_ptr<qv::AppScope> scope;
  QuietDialogs quiet;
  bool ok = false;

  World() {
    app.setProgramFolder(dir.path());
    scope = std::make_unique<qv::AppScope>(app);
    qv::setDialogs(&quiet);
    const QString dat = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Zolmira.dat"));
    try {
      const auto records = qv::readSchemeFile(dat);
      if (!records.empty()) {
        app.SchemeBuffer = records.front();
        ok = true;
      }
    } catch (const qv::VbError&) {
    }
  }
};

World& world() {
  static World w;
  return w;
}

bool ready(benchmark::State& state) {
  if (!QFileInfo(inputPath()).isFile()) {
    state.SkipWithError("no input: run python3 bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return false;
  }
  if (!world().ok) {
    state.SkipWithError("no shipped Zolmira.dat beside the build's programs");
    return false;
  }
  return true;
}

void BM_LineCopy(benchmark::State& state) {
  if (!ready(state)) return;
  const QString out = world().app.Temp3File;
  for (auto _ : state) {
    qv::PassInput in(inputPath());
    qv::PassOutput o(out);
    std::string line;
    while (in.readLine(line)) o.writeLine(line);
    o.close();
  }
  state.SetBytesProcessed(state.iterations() * inputSize());
}
BENCHMARK(BM_LineCopy)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Colorize(benchmark::State& state) {
  if (!ready(state)) return;
  const bool byModes = state.range(0) == 0;
  state.SetLabel(byModes ? "view by modes" : "view by codes");
  qv::NoProgress none;
  for (auto _ : state) {
    const auto r = qv::colorizeFile(inputPath(), world().app.Temp3File, world().app.SchemeBuffer, byModes, none);
    if (r.status != qv::ColorizeResult::Done) state.SkipWithError("the pass did not finish");
  }
  state.SetBytesProcessed(state.iterations() * inputSize());
  state.counters["out_MB"] = double(QFileInfo(world().app.Temp3File).size()) / 1e6;
}
BENCHMARK(BM_Colorize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// View Codes on an open document as the editor runs it: the plain text saved
// to TEMP2, the pass to TEMP3, the reload with the undo snapshot, caret and
// top line put back.
void BM_ViewCodesWholeCommand(benchmark::State& state) {
  if (!ready(state)) return;
  qv::App& a = world().app;
  for (auto _ : state) {
    state.PauseTiming();
    auto box = std::make_unique<qv::RichTextBox>();
    box->resize(900, 700);
    box->show();
    box->LoadFile(inputPath(), 1);
    const int top = box->GetLineCount() / 2;
    const int caret = box->LineIndex(top + 5) + 3;
    box->setSelStart(caret);
    box->LineScroll(top - box->GetFirstVisibleLine());
    state.ResumeTiming();

    box->SaveFile(a.Temp2File, 1);
    qv::NoProgress none;
    const auto r = qv::colorizeFile(a.Temp2File, a.Temp3File, a.SchemeBuffer, false, none);
    if (r.status == qv::ColorizeResult::Done) qv::ReloadDocument(*box, a.Temp3File, 0);

    state.PauseTiming();
    if (r.status != qv::ColorizeResult::Done) state.SkipWithError("the pass did not finish");
    else if (box->SelStart() != caret || box->GetFirstVisibleLine() != top)
      state.SkipWithError("caret or top line not restored");
    box.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * inputSize());
}
BENCHMARK(BM_ViewCodesWholeCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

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
