// The document control on the 1,000,000-line program: loading it as plain
// text and as colored RTF (parse included) and showing it, a keystroke in the
// middle of it, Ctrl+End, and the memory the colored document takes.
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_rich_text_box
//   build/bench/bench_rich_text_box --benchmark_filter=PeakMemory   (peak alone)
//
// Every timed step ends with a synchronous repaint of the visible text, so
// the figures include laying out and drawing what the user sees.
//
// Why a Scintilla view under the control: QTextEdit and QPlainTextEdit lay
// out and store per-block formats for the whole document (seconds to load,
// hundreds of bytes a line); Scintilla keeps text and styles as flat byte
// arrays and lays out only what it paints. On the development machine
// (RelWithDebInfo, offscreen): plain load and show 0.16 s, colored RTF load
// (parse included) and show 0.82 s, a keystroke in the middle 0.9 ms,
// Ctrl+End 0.9 ms, process peak with the colored document 231 MB when run
// alone (targets 1.0 s, 2.0 s, 5 ms, 5 ms, 400 MB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "bench/bench_colored_rtf.h"
#include "platform/rich_text_box.h"

namespace {

using qv::RichTextBox;

QWidget* viewportOf(RichTextBox& box) {
  return box.editorWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
}

void paint(RichTextBox& box) {
  if (QWidget* vp = viewportOf(box)) vp->repaint();
}

std::unique_ptr<RichTextBox> shownBox() {
  auto box = std::make_unique<RichTextBox>();
  box->resize(1000, 700);
  box->show();
  QApplication::processEvents();
  return box;
}

void key(RichTextBox& box, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, k, m, text);
  QKeyEvent release(QEvent::KeyRelease, k, m, text);
  QApplication::sendEvent(box.editorWidget(), &press);
  QApplication::sendEvent(box.editorWidget(), &release);
}

bool haveInput(benchmark::State& state) {
  if (qv::bench::coloredRtfPath().isEmpty()) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return false;
  }
  return true;
}

void BM_LoadPlainAndShow(benchmark::State& state) {
  if (!haveInput(state)) return;
  auto box = shownBox();
  for (auto _ : state) {
    box->LoadFile(qv::bench::programPath(), 1);
    paint(*box);
  }
  state.counters["lines"] = box->GetLineCount();
}
BENCHMARK(BM_LoadPlainAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadColoredRtfAndShow(benchmark::State& state) {
  if (!haveInput(state)) return;
  QString path = qv::bench::coloredRtfPath();
  auto box = shownBox();
  for (auto _ : state) {
    box->LoadFile(path, 0);
    paint(*box);
  }
  state.counters["lines"] = box->GetLineCount();
}
BENCHMARK(BM_LoadColoredRtfAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

std::unique_ptr<RichTextBox> g_coloredBox;  // released before the application ends

RichTextBox& coloredBox() {
  if (!g_coloredBox) {
    g_coloredBox = shownBox();
    g_coloredBox->LoadFile(qv::bench::coloredRtfPath(), 0);
    paint(*g_coloredBox);
  }
  return *g_coloredBox;
}

// One key per iteration: a character typed in the middle of the document,
// then Backspace taking it out again, each shown.
void BM_KeystrokeInTheMiddle(benchmark::State& state) {
  if (!haveInput(state)) return;
  RichTextBox& box = coloredBox();
  int line = box.GetLineCount() / 2;
  box.setSelStart(box.LineIndex(line) + 4);
  paint(box);
  bool type = true;
  for (auto _ : state) {
    if (type) key(box, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    else key(box, Qt::Key_Backspace);
    paint(box);
    type = !type;
  }
  state.counters["lines"] = box.GetLineCount();
}
BENCHMARK(BM_KeystrokeInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_CtrlEnd(benchmark::State& state) {
  if (!haveInput(state)) return;
  RichTextBox& box = coloredBox();
  bool toEnd = true;
  int atEnd = 0;
  for (auto _ : state) {
    key(box, toEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    paint(box);
    if (toEnd) atEnd = box.GetFirstVisibleLine();
    toEnd = !toEnd;
  }
  state.counters["first_visible_at_end"] = atEnd;
}
BENCHMARK(BM_CtrlEnd)->Unit(benchmark::kMillisecond)->Iterations(100);

// The whole process's peak resident memory with the colored document loaded
// into a fresh control; meaningful when run on its own (see the top).
void BM_PeakMemoryColored(benchmark::State& state) {
  if (!haveInput(state)) return;
  QString path = qv::bench::coloredRtfPath();
  long before = qv::bench::statusKb("VmRSS:");
  qv::bench::resetPeak();
  for (auto _ : state) {
    auto box = shownBox();
    box->LoadFile(path, 0);
    paint(*box);
    state.counters["peak_MB"] = double(qv::bench::statusKb("VmHWM:")) / 1024;
    state.counters["loaded_rss_MB"] = double(qv::bench::statusKb("VmRSS:")) / 1024;
    state.counters["growth_MB"] = double(qv::bench::statusKb("VmHWM:") - before) / 1024;
  }
}
BENCHMARK(BM_PeakMemoryColored)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Write the colored program before any measurement starts.
  qv::bench::coloredRtfPath();
  benchmark::RunSpecifiedBenchmarks();
  g_coloredBox.reset();
  benchmark::Shutdown();
  return 0;
}
