// kvx-crc-cli network on a network of 64 nodes of real size, as its own process: the sensor and
// 63 CANopen Safety devices, each sending one SRDO that the next receives, each file padded with
// manufacturer objects to the size of the sensor's. The goal: under a second for all of it.

#include "posix/ChildProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = 64;
/// The sensor at node 1 sends the COB-ID pairs 0 (0x101/0x102) and 8 (0x111/0x112).
constexpr int kSensorPairs[] = {0, 8};

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

/// UNSIGNED8, UNSIGNED16 and UNSIGNED32, as a file's DataType gives them.
constexpr const char* kU8 = "0x0005";
constexpr const char* kU16 = "0x0006";
constexpr const char* kU32 = "0x0007";

void Entry(std::ostream& out, const std::string& section, const std::string& value,
           const char* type = kU32) {
    out << "[" << section << "]\nDataType=" << type << "\nAccessType=rw\nParameterValue=" << value
        << "\n\n";
}

void Srdo(std::ostream& out, int number, int direction, int pair) {
    const std::string object = Hex(0x1300 + number).substr(2);
    const std::string mapping = Hex(0x1380 + number).substr(2);
    Entry(out, object + "sub1", std::to_string(direction), kU8);
    Entry(out, object + "sub2", direction == 1 ? "20" : "50", kU16);
    Entry(out, object + "sub3", "20", kU8);
    Entry(out, object + "sub5", Hex(0x101 + 2 * pair));
    Entry(out, object + "sub6", Hex(0x102 + 2 * pair));
    Entry(out, mapping + "sub0", "2", kU8);
    Entry(out, mapping + "sub1", "0x62000120");
    Entry(out, mapping + "sub2", "0x62010120");
    Entry(out, "13FFsub" + std::to_string(number), "0x0000", kU16);
}

/// A device at the node that receives the pair sent before it and sends its own, if it has one.
void WriteDevice(const std::filesystem::path& path, int node, int receives, int sends,
                 std::size_t size) {
    std::ostringstream out;
    out << "[FileInfo]\nFileName=node" << node << ".dcf\n\n[DeviceComissioning]\nNodeID=" << node
        << "\n\n";
    Entry(out, "1800sub1", "$NODEID+0x180");
    Srdo(out, 1, 2, receives);
    if (sends >= 0) {
        Srdo(out, 2, 1, sends);
    }
    for (unsigned sub = 1; out.tellp() < static_cast<std::streamoff>(size); ++sub) {
        Entry(out, "2000sub" + Hex(sub).substr(2), Hex(sub));
    }
    std::ofstream(path, std::ios::binary) << out.str();
}

/// The network's folder, written once.
std::string NetworkOnDisk() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kvx-bench-network-64-v2";
    if (std::filesystem::exists(folder)) {
        return folder.string();
    }
    std::filesystem::create_directories(folder);
    std::ifstream in(KVX_BENCH_DCF, std::ios::binary);
    std::string sensor{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sensor.replace(sensor.find("NodeID=5"), 8, "NodeID=1");
    std::ofstream(folder / "node1.dcf", std::ios::binary) << sensor;
    std::vector<int> free;
    for (int pair = 0; pair < kNodes; ++pair) {
        if (pair != kSensorPairs[0] && pair != kSensorPairs[1]) {
            free.push_back(pair);
        }
    }
    int previous = kSensorPairs[0];
    for (int node = 2; node <= kNodes; ++node) {
        const auto at = static_cast<std::size_t>(node - 2);
        const int sends = at < free.size() ? free[at] : -1;
        WriteDevice(folder / ("node" + std::to_string(node) + ".dcf"), node, previous, sends,
                    sensor.size());
        previous = sends;
    }
    return folder.string();
}

void BM_CliNetwork64(benchmark::State& state) {
    const std::string folder = NetworkOnDisk();
    double peakRssMiB = 0;
    for (auto _ : state) {
        const ChildCost run =
            RunChild(KVX_CLI_PROGRAM, {"network", folder}, [](const StdinWriter&) {});
        // Exit status 1: the devices' signatures are not written.
        if (run.exitStatus != 1) {
            state.SkipWithError("network ended with an unexpected status");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakRssMiB = std::max(peakRssMiB, run.peakRssMiB);
    }
    state.counters["nodes"] = kNodes;
    state.counters["peak_rss_MiB"] = peakRssMiB;
}
BENCHMARK(BM_CliNetwork64)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
