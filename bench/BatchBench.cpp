#include "cli/Batch.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

/// kvx-crc-cli --batch over 100 000 requests held in memory.
void BM_Batch100k(benchmark::State& state) {
    std::string input;
    const char* lines[] = {
        R"({"tab":"srdo1","fields":{"cob-id1":"0x105"}})",
        R"({"tab":"speed","fields":{"integration-time":"200","preset":"0x12345678"}})",
        R"({"tab":"position","fields":{"direction":"8"},"lenient":true})",
        R"({"tab":"srdo2","fields":{"cob-id2":"0x100"},"lenient":true})",
    };
    for (int i = 0; i < 100000; ++i) {
        input += lines[i % 4];
        input += '\n';
    }
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        benchmark::DoNotOptimize(RunBatch(in, out, false));
    }
}
BENCHMARK(BM_Batch100k)->Unit(benchmark::kMillisecond);

} // namespace
