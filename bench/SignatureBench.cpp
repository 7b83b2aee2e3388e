/*
 * Measures the checksum code at two levels: ComputeCrc alone on records of fixed size, and the
 * whole CalculateCrc run for one tab of the window. The second needs no toolkit, because
 * MemoryWindow stands in for the window and keeps the edits' texts in a map.
 */
#include "signature/CalculateCrc.h"
#include "signature/CrcEngine.h"
#include "signature/SignatureLayouts.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace {

void BM_ComputeCrc(benchmark::State& state) {
    const std::vector<std::uint8_t> record(static_cast<std::size_t>(state.range(0)), 0xA5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeCrc(record));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeCrc)->Arg(10)->Arg(21)->Arg(23);

/// The window's edits in memory, holding the design-time texts.
class MemoryWindow : public CalculationWindow {
public:
    explicit MemoryWindow(int tab) : tab_(tab) {
        for (const SignatureLayout& layout : SignatureLayouts) {
            for (const FieldRule& rule : layout.fields) {
                // A name that several layouts share has one entry, holding the text of the last
                // layout that lists it.
                edits_[std::string(rule.edit)] = rule.designText;
            }
        }
    }
    int GetActiveTabIndex() const override { return tab_; }
    std::u16string GetEditText(std::string_view name) const override {
        // The name must be one the constructor stored from the layouts; the lookup has no
        // fallback.
        return edits_.find(name)->second;
    }
    void SetEditText(std::string_view name, std::u16string_view text) override {
        edits_.find(name)->second = text;
    }
    void SetLabelCaption(std::string_view, std::u16string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }

private:
    int tab_;
    std::map<std::string, std::u16string, std::less<>> edits_;
};

void BM_CalculateCrc(benchmark::State& state) {
    // Built once outside the timed loop, so texts set in one iteration are still there in the
    // next.
    MemoryWindow window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CalculateCrc(window);
    }
}
BENCHMARK(BM_CalculateCrc)->ArgName("tab")->DenseRange(kSrdo1Tab, kSpeedTab);

} // namespace
