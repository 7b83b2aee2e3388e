// kvx-crc-cli --batch as a separate process fed through a pipe: the time of a run and the peak
// resident memory of the process, whatever arrives on its stdin.

#include "BatchMix.h"
#include "posix/ChildProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

/// Runs kvx-crc-cli --batch on what feed writes and reports the run as the iteration's time, the
/// largest peak RSS of all iterations as a counter. The child starts with what this process has
/// resident when forking, so feed writes from small buffers.
void RunBatchProcess(benchmark::State& state, int expectedStatus,
                     const std::function<void(const StdinWriter&)>& feed) {
    double peakRssMiB = 0;
    for (auto _ : state) {
        const ChildCost cost = RunChild(KVX_CLI_PROGRAM, {"--batch"}, feed);
        if (cost.exitStatus != expectedStatus) {
            state.SkipWithError("kvx-crc-cli --batch ended with an unexpected status");
            return;
        }
        state.SetIterationTime(cost.seconds);
        peakRssMiB = std::max(peakRssMiB, cost.peakRssMiB);
    }
    state.counters["peak_rss_MiB"] = peakRssMiB;
}

/// One line of 100 MiB of '[', then one request that must still be answered.
void BM_BatchProcessLongLine(benchmark::State& state) {
    const std::string brackets(kMiB, '[');
    RunBatchProcess(state, 1, [&](const StdinWriter& write) {
        for (int i = 0; i < 100 && write(brackets); ++i) {
        }
        write("\n{\"tab\":\"srdo1\"}\n");
    });
}
BENCHMARK(BM_BatchProcessLongLine)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 10^6 requests of every tab, strict and lenient.
void BM_BatchProcessMillionRequests(benchmark::State& state) {
    const std::string block = BatchMixLines(1000);
    RunBatchProcess(state, 0, [&](const StdinWriter& write) {
        for (int i = 0; i < 1000 && write(block); ++i) {
        }
    });
    state.counters["requests_per_s"] = benchmark::Counter(
        1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchProcessMillionRequests)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 64 KiB lines nested as deep as they go: brackets, objects, and a request whose field holds
/// the nesting, 100 lines each.
void BM_BatchProcessNestedLines(benchmark::State& state) {
    constexpr std::size_t kLine = 64 * 1024;
    std::string objects;
    while (objects.size() + 5 <= kLine) {
        objects += R"({"a":)";
    }
    const std::string prefix = R"({"tab":"srdo1","fields":{"srvt":)";
    const std::string lines[] = {std::string(kLine, '[') + '\n', objects + '\n',
                                 prefix + std::string(kLine - prefix.size(), '{') + '\n'};
    RunBatchProcess(state, 1, [&](const StdinWriter& write) {
        for (const std::string& line : lines) {
            for (int i = 0; i < 100 && write(line); ++i) {
            }
        }
    });
}
BENCHMARK(BM_BatchProcessNestedLines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
