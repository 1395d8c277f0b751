// Replace All, Highlight All and Operate on the 1,000,000-line benchmark
// program, against the colorizer pass on the same file (both views). The goal:
// each RTF pass at no less than a third of the colorizer's speed.
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_replace_operate [--benchmark_filter=...]
//
// QUENVAR_BENCH_INPUT overrides the input path. The Replace All case on every
// line runs on a copy of the program in which each line starts with "AB "
// (written beside the output once per run of the program), so that the
// two-character find text occurs on every line; " X" on the program itself
// occurs on about nine lines of ten.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/pass_files.h"
#include "app/progress.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_record.h"
#include "transforms/operate.h"
#include "transforms/replace_engine.h"

namespace {

QString inputPath() {
  const char* env = std::getenv("QUENVAR_BENCH_INPUT");
  return QString::fromLocal8Bit(env && *env ? env : "/tmp/bench1m.nc");
}

QString outputPath() { return QStringLiteral("/tmp/quenvar_bench_replace_operate.out"); }

// The program with "AB " in front of every line.
QString everyLinePath() {
  static const QString path = [] {
    const QString out = QStringLiteral("/tmp/quenvar_bench_every_line.nc");
    qv::PassInput in(inputPath());
    qv::PassOutput o(out);
    std::string line;
    while (in.readLine(line)) {
      o.write("AB ");
      o.writeLine(line);
    }
    o.close();
    return out;
  }();
  return path;
}

const qv::SchemeRecord& scheme() {
  static const qv::SchemeRecord r = qv::defaultSchemeRecord();
  return r;
}

template <typename Pass>
void runPass(benchmark::State& state, const QString& in, Pass pass) {
  if (!QFile::exists(inputPath())) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  const int64_t size = QFile(in).size();
  for (auto _ : state) {
    if (!pass(in, outputPath())) state.SkipWithError("pass did not complete");
  }
  state.SetBytesProcessed(state.iterations() * size);
  std::remove(QFile::encodeName(outputPath()).constData());
}

void BM_ColorizeByModes(benchmark::State& state) {
  runPass(state, inputPath(), [](const QString& in, const QString& out) {
    qv::NoProgress none;
    return qv::colorizeFile(in, out, scheme(), true, none).status == qv::ColorizeResult::Done;
  });
}

void BM_ColorizeByCodes(benchmark::State& state) {
  runPass(state, inputPath(), [](const QString& in, const QString& out) {
    qv::NoProgress none;
    return qv::colorizeFile(in, out, scheme(), false, none).status == qv::ColorizeResult::Done;
  });
}

bool replaceAll(const QString& in, const QString& out, const char* find, const char* with, bool highlight) {
  static const qv::RtfPassPieces pieces = qv::rtfPassPieces(scheme());
  qv::ReplaceRequest rq;
  rq.find = find;
  rq.replacement = with;
  rq.highlightOnly = highlight;
  rq.lineCount = 1000000;
  qv::NoProgress none;
  const qv::PassOutcome r = qv::ReplaceAndFormatFile(in, out, rq, pieces, none);
  return r.status == qv::PassOutcome::Done && r.count > 0;
}

void BM_ReplaceAllEveryLine(benchmark::State& state) {
  runPass(state, everyLinePath(),
          [](const QString& in, const QString& out) { return replaceAll(in, out, "AB", "CD", false); });
}

void BM_ReplaceAllSpaceX(benchmark::State& state) {
  runPass(state, inputPath(),
          [](const QString& in, const QString& out) { return replaceAll(in, out, " X", " U", false); });
}

void BM_HighlightAllSpaceX(benchmark::State& state) {
  runPass(state, inputPath(),
          [](const QString& in, const QString& out) { return replaceAll(in, out, " x", " x", true); });
}

void BM_OperateXYZTimes2(benchmark::State& state) {
  runPass(state, inputPath(), [](const QString& in, const QString& out) {
    static const qv::RtfPassPieces pieces = qv::rtfPassPieces(scheme());
    qv::OperateRequest rq;
    rq.addresses = "XYZ";
    rq.spec.op = '*';
    rq.spec.value = 2;
    rq.spec.picture = qv::NumberPicture("##0.0###");
    rq.lineCount = 1000000;
    qv::NoProgress none;
    const qv::PassOutcome r = qv::OperateFile(in, out, rq, pieces, none);
    return r.status == qv::PassOutcome::Done && r.count > 0 && !r.error;
  });
}

}  // namespace

BENCHMARK(BM_ColorizeByModes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorizeByCodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllSpaceX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightAllSpaceX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperateXYZTimes2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
