// Reading the sensor back and writing its plan over the virtual CAN bus, the simulated device
// answering in the same process: what a commissioning costs besides the device's own time. Each
// transfer waits for its answer, never for a fixed time, so these are SDO round trips.

#include "canbus/QtCanBus.h"
#include "commissioning/DeviceWrite.h"
#include "support/SimulatedSensor.h"
#include "support/VirtualBusDevice.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr int kNode = 5;

/// The sensor of kvx-node5.dcf on the virtual bus, and this program's end of it.
struct SensorOnBus {
    SensorOnBus()
        : document(FileText(), EveryProfileInterest()),
          plan(PlanFile(document, SensorProfile(), std::nullopt, kEnglish)), onBus(device),
          bus(*ParseCanBusAddress("virtualcan:" + VirtualCanInterface().toStdString()),
              std::nullopt, kEnglish),
          node(bus, *NodeId::Of(kNode)) {}

    static std::string FileText() {
        std::ifstream in(KVX_BENCH_DCF, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    DeviceReadBack Read() {
        return ReadDevice(node, document, plan.checks, SensorProfile(), kEnglish);
    }

    simulated_device::SafetyDevice device{kNode};
    DcfDocument document;
    DcfFilePlan plan;
    VirtualBusDevice onBus;
    QtCanBus bus;
    NodeAccess node;
};

/// Identity, every entry the four signatures cover, 13FEh and the signatures. Goal: 0.2 s.
void BM_ReadBackSensor(benchmark::State& state) {
    SensorOnBus sensor;
    HoldingThePlan(sensor.device, sensor.plan);
    for (auto _ : state) {
        const DeviceReadBack readBack = sensor.Read();
        if (!readBack.HoldsFile()) {
            state.SkipWithError("the device does not hold the file");
        }
    }
    state.counters["entries"] = static_cast<double>(sensor.Read().values.size() + 4);
}
BENCHMARK(BM_ReadBackSensor)->Unit(benchmark::kMillisecond);

/// The plan written into a factory device, then everything read back. Goal: 0.5 s.
void BM_WritePlanAndReadBack(benchmark::State& state) {
    SensorOnBus sensor;
    for (auto _ : state) {
        state.PauseTiming();
        AsFromTheFactory(sensor.device, sensor.plan);
        state.ResumeTiming();
        const DeviceWriteResult result = WritePlan(sensor.node, sensor.plan.writes);
        if (result.refusal || !sensor.Read().HoldsFile()) {
            state.SkipWithError("the device did not take the plan");
        }
    }
    state.counters["writes"] = static_cast<double>(sensor.plan.writes.size());
}
BENCHMARK(BM_WritePlanAndReadBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules("qt.canbus.plugins.virtualcan.info=false");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
