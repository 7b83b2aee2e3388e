// Checking and signing a large device configuration file: a master's DCF for a whole line holds
// thousands of objects besides the sensor's. In process, the reading and checking beside what
// merely counting the lines costs; as whole programs on the file on disk, kvx-crc-cli check beside
// wc -l in the same run, and the peak memory of check and sign.

#include "dcf/DcfCheck.h"
#include "posix/ChildProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
/// Sub-entries of each manufacturer object: enough that 48 MiB stay below the sensor's objects.
constexpr unsigned kSubEntries = 24;

/// The sensor's own file, then manufacturer objects from 0x2000 on until size bytes are written.
void WriteLargeDcf(std::ostream& out, std::size_t size) {
    std::ifstream in(KVX_BENCH_DCF, std::ios::binary);
    const std::string sensor{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    out << sensor;
    std::size_t written = sensor.size();
    for (unsigned index = 0x2000; written < size; ++index) {
        char object[96];
        written += static_cast<std::size_t>(std::snprintf(
            object, sizeof object,
            "[%04X]\r\nParameterName=Channel %u\r\nObjectType=0x9\r\nSubNumber=%u\r\n\r\n", index,
            index, kSubEntries));
        out << object;
        for (unsigned sub = 0; sub < kSubEntries; ++sub) {
            char entry[192];
            written += static_cast<std::size_t>(
                std::snprintf(entry, sizeof entry,
                              "[%04Xsub%X]\r\nParameterName=Value %u\r\nObjectType=0x7\r\n"
                              "DataType=0x0007\r\nAccessType=rw\r\nDefaultValue=0\r\n"
                              "ParameterValue=$NODEID+0x%X\r\n\r\n",
                              index, sub, sub, sub * 0x100));
            out << entry;
        }
    }
}

std::string LargeDcf(std::size_t size) {
    std::ostringstream text;
    WriteLargeDcf(text, size);
    return std::move(text).str();
}

/// The file on disk, made once per run; its signature of SRDO 1 is wrong, so that sign writes.
/// It is written as it is made: a child process starts with what this one has resident.
std::string FileOnDisk(std::size_t mebibytes) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kvx-bench-" + std::to_string(mebibytes) + "MiB.dcf");
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        WriteLargeDcf(out, mebibytes * kMiB);
        // The same length, another value.
        out.seekp(0);
        std::ifstream in(KVX_BENCH_DCF, std::ios::binary);
        std::string sensor{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string right = "1=0x4A1E";
        sensor.replace(sensor.find(right, sensor.find("[13FFValue]")), right.size(), "1=0x0000");
        out << sensor;
    }
    return file.string();
}

ChildCost Run(const std::string& program, const std::vector<std::string>& args) {
    return RunChild(program, args, [](const StdinWriter&) {});
}

/// kvx-crc-cli check and wc -l on the same file, one after the other in every iteration: the
/// iteration's time is the check's, and the counters give both and their ratio.
void BM_CliCheckBesideWc(benchmark::State& state) {
    const std::string file = FileOnDisk(static_cast<std::size_t>(state.range(0)));
    double checkSeconds = 0;
    double wcSeconds = 0;
    double peakRssMiB = 0;
    for (auto _ : state) {
        const ChildCost check = Run(KVX_CLI_PROGRAM, {"check", file});
        const ChildCost wc = Run("/usr/bin/wc", {"-l", file});
        // Exit status 1: the file's SRDO 1 signature is wrong on purpose.
        if (check.exitStatus != 1 || wc.exitStatus != 0) {
            state.SkipWithError("check or wc ended with an unexpected status");
            return;
        }
        state.SetIterationTime(check.seconds);
        checkSeconds += check.seconds;
        wcSeconds += wc.seconds;
        peakRssMiB = std::max(peakRssMiB, check.peakRssMiB);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["check_ms"] = 1000 * checkSeconds / runs;
    state.counters["wc_ms"] = 1000 * wcSeconds / runs;
    state.counters["check_per_wc"] = checkSeconds / wcSeconds;
    state.counters["peak_rss_MiB"] = peakRssMiB;
}
BENCHMARK(BM_CliCheckBesideWc)
    ->Arg(16)
    ->Arg(48)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

/// kvx-crc-cli sign into a new file: its peak memory beside the file's size.
void BM_CliSign(benchmark::State& state) {
    const std::string file = FileOnDisk(static_cast<std::size_t>(state.range(0)));
    const std::string output = file + ".signed";
    double peakRssMiB = 0;
    for (auto _ : state) {
        std::filesystem::remove(output);
        const ChildCost sign = Run(KVX_CLI_PROGRAM, {"sign", file, "-o", output});
        if (sign.exitStatus != 0) {
            state.SkipWithError("sign ended with an unexpected status");
            return;
        }
        state.SetIterationTime(sign.seconds);
        peakRssMiB = std::max(peakRssMiB, sign.peakRssMiB);
    }
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(file)) / kMiB;
    state.counters["peak_rss_MiB"] = peakRssMiB;
}
BENCHMARK(BM_CliSign)
    ->Arg(16)
    ->Arg(48)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// After the programs: a child process starts with what this one has resident.

/// Reading and checking as kvx-crc-cli check does, from pieces of the text in memory.
void BM_CheckDcfInProcess(benchmark::State& state) {
    constexpr std::size_t kPiece = 128 * 1024;
    const std::string text = LargeDcf(static_cast<std::size_t>(state.range(0)) * kMiB);
    for (auto _ : state) {
        DcfDocument::PieceReader reader;
        for (std::size_t at = 0; at < text.size(); at += kPiece) {
            reader.Feed(std::string_view(text).substr(at, kPiece));
        }
        benchmark::DoNotOptimize(reader.Finish());
        benchmark::DoNotOptimize(CheckDcf(reader.Document()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckDcfInProcess)->Arg(2)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_CountLinesInProcess(benchmark::State& state) {
    const std::string text = LargeDcf(static_cast<std::size_t>(state.range(0)) * kMiB);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::ranges::count(text, '\n'));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountLinesInProcess)->Arg(2)->Arg(48)->Unit(benchmark::kMillisecond);

} // namespace
