#include "BatchMix.h"
#include "cli/Batch.h"

#include <benchmark/benchmark.h>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace {

/// Takes every answer and keeps none, as /dev/null does for the process benchmark: a string of
/// 45 MB growing in memory would cost more than the answers themselves.
class DiscardedOutput : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize size) override { return size; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

/// kvx-crc-cli --batch over 100 000 requests held in memory.
void BM_Batch100k(benchmark::State& state) {
    const std::string input = BatchMixLines(100000);
    for (auto _ : state) {
        std::istringstream in(input);
        DiscardedOutput discarded;
        std::ostream out(&discarded);
        benchmark::DoNotOptimize(RunBatch(in, out, false));
    }
    state.counters["requests_per_s"] = benchmark::Counter(
        1e5 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch100k)->Unit(benchmark::kMillisecond);

} // namespace
