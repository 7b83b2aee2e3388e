// Checking the signatures of a large device configuration file: a master's DCF for a whole line
// holds thousands of objects besides the sensor's. Beside it, what merely counting the file's lines
// costs (as wc -l does), and the same two as whole programs on the file on disk.

#include "dcf/DcfCheck.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t kFileSize = 2 * 1024 * 1024;

/// The sensor's own file, then manufacturer objects of four entries each until the file is 2 MiB.
std::string LargeDcf() {
    std::ifstream in(KVX_BENCH_DCF, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (unsigned index = 0x2000; text.size() < kFileSize; ++index) {
        char object[96];
        std::snprintf(object, sizeof object,
                      "[%04X]\r\nParameterName=Channel %u\r\nObjectType=0x9\r\nSubNumber=4\r\n\r\n",
                      index, index);
        text += object;
        for (unsigned sub = 0; sub < 4; ++sub) {
            char entry[192];
            std::snprintf(entry, sizeof entry,
                          "[%04Xsub%X]\r\nParameterName=Value %u\r\nObjectType=0x7\r\n"
                          "DataType=0x0007\r\nAccessType=rw\r\nDefaultValue=0\r\n"
                          "ParameterValue=$NODEID+0x%X\r\n\r\n",
                          index, sub, sub, sub * 0x100);
            text += entry;
        }
    }
    return text;
}

const std::string& Text() {
    static const std::string text = LargeDcf();
    return text;
}

/// The file on disk, made once per run.
const std::filesystem::path& FileOnDisk() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / "kvx-bench-2MiB.dcf";
        std::ofstream(file, std::ios::binary) << Text();
        return file;
    }();
    return path;
}

void BM_CheckDcf2MiB(benchmark::State& state) {
    for (auto _ : state) {
        const DcfDocument document(Text());
        benchmark::DoNotOptimize(CheckDcf(document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_CheckDcf2MiB)->Unit(benchmark::kMillisecond);

void BM_CountLines2MiB(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::ranges::count(Text(), '\n'));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_CountLines2MiB)->Unit(benchmark::kMillisecond);

void RunCommand(benchmark::State& state, const std::string& command) {
    const std::string line = command + " '" + FileOnDisk().string() + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(line.c_str()) == -1) {
            state.SkipWithError("cannot run the command");
        }
    }
}

void BM_CliCheck2MiB(benchmark::State& state) {
    RunCommand(state, std::string(KVX_CLI_PROGRAM) + " check");
}
BENCHMARK(BM_CliCheck2MiB)->Unit(benchmark::kMillisecond);

void BM_WcLines2MiB(benchmark::State& state) {
    RunCommand(state, "wc -l");
}
BENCHMARK(BM_WcLines2MiB)->Unit(benchmark::kMillisecond);

} // namespace
