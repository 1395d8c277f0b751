// The junk filter, the spacing passes and renumbering on the 1,000,000-line
// benchmark program, against a plain line-by-line copy of the same file made
// with the same file plumbing (the streaming limit these passes are held to).
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_passes [--benchmark_filter=...]
//
// QUENVAR_BENCH_INPUT overrides the input path. Each run also reports how far
// the resident set grew above its level before the pass (peak_rss_growth_MB);
// the peak is reset through /proc/self/clear_refs before each run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/pass_files.h"
#include "editor/junk_filter.h"
#include "editor/spacing.h"
#include "transforms/renumber.h"

namespace {

QString inputPath() {
  const char* env = std::getenv("QUENVAR_BENCH_INPUT");
  return QString::fromLocal8Bit(env && *env ? env : "/tmp/bench1m.nc");
}

QString outputPath() { return QStringLiteral("/tmp/quenvar_bench_passes.out"); }

// Kilobytes of a /proc/self/status field.
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == field) {
      long kb = 0;
      in >> kb;
      return kb;
    }
    std::getline(in, key);
  }
  return 0;
}

void resetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

template <typename Pass>
void runPass(benchmark::State& state, Pass pass) {
  const QString in = inputPath();
  if (!QFile::exists(in)) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  const int64_t size = QFile(in).size();
  long growthKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetPeak();
    const long before = statusKb("VmRSS:");
    state.ResumeTiming();
    if (!pass(in, outputPath())) state.SkipWithError("pass stopped");
    state.PauseTiming();
    growthKb = std::max(growthKb, statusKb("VmHWM:") - before);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["peak_rss_growth_MB"] = double(growthKb) / 1024.0;
  std::remove(QFile::encodeName(outputPath()).constData());
}

void BM_LineCopy(benchmark::State& state) {
  runPass(state, [](const QString& in, const QString& out) {
    qv::PassInput input(in);
    qv::PassOutput output(out);
    std::string line;
    while (input.readLine(line)) output.writeLine(line);
    output.close();
    return true;
  });
}

void BM_JunkFilter(benchmark::State& state) {
  runPass(state, [](const QString& in, const QString& out) {
    qv::NoProgress none;
    return qv::FilterFile(in, out, none);
  });
}

void BM_AddSpaces(benchmark::State& state) {
  runPass(state, [](const QString& in, const QString& out) {
    qv::NoProgress none;
    return qv::ExpandFile(in, out, QStringLiteral("("), none);
  });
}

void BM_RemoveSpaces(benchmark::State& state) {
  runPass(state, [](const QString& in, const QString& out) {
    qv::NoProgress none;
    return qv::CondenseFile(in, out, QStringLiteral("("), none);
  });
}

void BM_Renumber(benchmark::State& state) {
  const int method = int(state.range(0));
  runPass(state, [method](const QString& in, const QString& out) {
    qv::RenumberOptions o;
    o.method = int16_t(method);
    o.start = 10;
    o.step = 10;
    qv::NoProgress none;
    return qv::RenumberLines(in, out, o, none);
  });
}

}  // namespace

BENCHMARK(BM_LineCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_JunkFilter)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AddSpaces)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RemoveSpaces)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Renumber)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
