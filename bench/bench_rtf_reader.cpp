// The RTF reader and writer on the 1,000,000-line program colored word by
// word (about 170 MB of RTF), without any widget.
//
//   build/bench/bench_rtf_reader
#include <benchmark/benchmark.h>

#include "bench/bench_colored_rtf.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace {

// Built on the first call and kept for the whole process, so both benchmarks share one copy and
// neither times its making.
const QByteArray& coloredRtf() {
  static QByteArray rtf = qv::bench::coloredRtf(qv::bench::readProgram());
  return rtf;
}

void BM_ReadColoredRtf(benchmark::State& state) {
  const QByteArray& rtf = coloredRtf();
  // Less than 100 bytes counts as having no program; the return leaves before the timed loop.
  if (rtf.size() < 100) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  qsizetype chars = 0;
  for (auto _ : state) {
    // The document lives for one round, so freeing it is timed together with the parsing.
    qv::RtfDocument doc = qv::readRtf(rtf);
    chars = doc.text.size();
    benchmark::DoNotOptimize(doc.text.data());
  }
  state.counters["rtf_MB"] = double(rtf.size()) / 1e6;
  state.counters["text_MB"] = double(chars) / 1e6;
  state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadColoredRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteColoredRtf(benchmark::State& state) {
  const QByteArray& rtf = coloredRtf();
  if (rtf.size() < 100) {
    state.SkipWithError("no input: run bench/gen_program.py 1000000 /tmp/bench1m.nc");
    return;
  }
  // Parsed once, ahead of the loop, so that the time is the writer's alone. The same document is
  // written in every round.
  qv::RtfDocument doc = qv::readRtf(rtf);
  qsizetype size = 0;
  for (auto _ : state) {
    QByteArray out = qv::writeRtf(doc);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["rtf_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteColoredRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
