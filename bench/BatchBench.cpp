#include "BatchMix.h"
#include "cli/Batch.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

/// kvx-crc-cli --batch over 100 000 requests held in memory.
void BM_Batch100k(benchmark::State& state) {
    const std::string input = BatchMixLines(100000);
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        benchmark::DoNotOptimize(RunBatch(in, out, false));
    }
}
BENCHMARK(BM_Batch100k)->Unit(benchmark::kMillisecond);

} // namespace
