// The tool-path viewer on the 1,000,000-line benchmark program: reading the
// program into moves, the first full drawing, full redraws after a zoom and a
// pan, the interactive frame the plot shows while the wheel or the mouse is
// moving, picking, and the colorizer pass on the same file for comparison.
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   QT_QPA_PLATFORM=offscreen build/bench/bench_viewer [--benchmark_filter=...]
//
// QUENVAR_BENCH_INPUT overrides the input path. Images are 1200 x 900.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <cstdlib>

#include "app/app_state.h"
#include "app/progress.h"
#include "coloring/colorizer.h"
#include "viewer/toolpath.h"
#include "viewer/toolpath_render.h"
#include "viewer/toolpath_view.h"

namespace {

const QSize kSize(1200, 900);

QString inputPath() {
  const char* env = std::getenv("QUENVAR_BENCH_INPUT");
  return QString::fromLocal8Bit(env && *env ? env : "/tmp/bench1m.nc");
}

const QByteArray& programText() {
  static const QByteArray text = [] {
    QFile f(inputPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  return text;
}

const qv::ToolPath& program() {
  static const qv::ToolPath path = qv::ParseToolPath(programText());
  return path;
}

bool haveInput(benchmark::State& state) {
  if (!programText().isEmpty()) return true;
  state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
  return false;
}

void BM_ViewerParse(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state) {
    qv::ToolPath p = qv::ParseToolPath(programText());
    benchmark::DoNotOptimize(p.moves.data());
  }
  state.counters["moves"] = double(program().moves.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * programText().size());
}
BENCHMARK(BM_ViewerParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the data file, parsing and the first drawing: what Show costs.
void BM_ViewerReadParseAndDraw(benchmark::State& state) {
  if (!haveInput(state)) return;
  QImage img(kSize, QImage::Format_RGB32);
  for (auto _ : state) {
    QFile f(inputPath());
    f.open(QIODevice::ReadOnly);
    const qv::ToolPath p = qv::ParseToolPath(f.readAll());
    qv::RenderToolPath(img, p, qv::FitView(p, qv::ViewKind::Top, kSize), qv::PathStyle{});
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(BM_ViewerReadParseAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Full drawings. Argument: 0 fitted, 1 zoomed in 4x, 2 panned, 3 isometric;
// second argument: threads (0 all).
void BM_ViewerDraw(benchmark::State& state) {
  if (!haveInput(state)) return;
  const qv::ToolPath& p = program();
  const int mode = int(state.range(0));
  qv::ViewTransform v = qv::FitView(p, mode == 3 ? qv::ViewKind::Iso : qv::ViewKind::Top, kSize);
  if (mode == 1) v.zoomAt({400, 300}, 4);
  if (mode == 2) v.panBy({250, -120});
  QImage img(kSize, QImage::Format_RGB32);
  for (auto _ : state) {
    qv::RenderToolPath(img, p, v, qv::PathStyle{}, int(state.range(1)));
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(BM_ViewerDraw)
    ->ArgNames({"view", "threads"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the plot widget during a zoom (the wheel turning): what the
// user waits for between two notches.
void BM_ViewerInteractiveZoomFrame(benchmark::State& state) {
  if (!haveInput(state)) return;
  auto shared = std::make_shared<const qv::ToolPath>(program());
  qv::ToolPathView view;
  view.resize(kSize);
  view.setPath(shared, true);
  QImage frame(kSize, QImage::Format_RGB32);
  view.render(&frame);  // the full drawing the previews start from
  bool in = true;
  for (auto _ : state) {
    view.zoomBy(in ? 1.25 : 0.8, {500, 400});
    in = !in;
    view.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["preview"] = view.previewShown() ? 1 : 0;
  state.counters["full_draw_ms"] = view.lastRenderMs();
}
BENCHMARK(BM_ViewerInteractiveZoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewerPick(benchmark::State& state) {
  if (!haveInput(state)) return;
  const qv::ToolPath& p = program();
  const qv::ViewTransform v = qv::FitView(p, qv::ViewKind::Top, kSize);
  for (auto _ : state) benchmark::DoNotOptimize(qv::PickMove(p, v, {600, 450}));
}
BENCHMARK(BM_ViewerPick)->Unit(benchmark::kMillisecond)->UseRealTime();

// The colorizer pass (view by modes) on the same file, the yardstick of the
// viewer's parse and draw.
void BM_ColorizerSameFile(benchmark::State& state) {
  if (!haveInput(state)) return;
  qv::App a;
  qv::AppScope scope(a);
  qv::NoProgress none;
  for (auto _ : state) {
    const auto r = qv::colorizeFile(inputPath(), QStringLiteral("/tmp/quenvar_bench_viewer_colorize.rtf"),
                                    a.SchemeBuffer, true, none);
    if (r.status != qv::ColorizeResult::Done) state.SkipWithError("colorizer failed");
  }
  QFile::remove(QStringLiteral("/tmp/quenvar_bench_viewer_colorize.rtf"));
}
BENCHMARK(BM_ColorizerSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
