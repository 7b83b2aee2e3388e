#include "RecordFromValues.h"

#include "CrcEngine.h"
#include "RecordBuilders.h"

namespace {

/// Numbers, one per field of the layout in its order, as the source of a record's values: each as
/// the field's conversion makes it of the number's text; a field without one is empty, so 0.
class NumberValues : public FieldValueSource {
public:
    NumberValues(const SignatureLayout& layout, std::span<const std::int64_t> values)
        : layout_(layout), values_(values) {}

    std::optional<std::int64_t> ValueOf(const FieldRule& rule) override {
        const auto place = static_cast<std::size_t>(&rule - layout_.fields.data());
        return place < values_.size() ? ConvertFieldNumber(rule, values_[place]) : 0;
    }
    void Stored(const FieldRule&, std::int64_t, bool) override {}

private:
    const SignatureLayout& layout_;
    std::span<const std::int64_t> values_;
};

} // namespace

std::size_t BuildRecordFromValues(const SignatureLayout& layout,
                                  std::span<const std::int64_t> values, ParameterRecord& record) {
    NumberValues source(layout, values);
    return *BuildRecord(layout, source, record);
}

std::uint16_t SignatureOfValues(const SignatureLayout& layout,
                                std::span<const std::int64_t> values) {
    ParameterRecord record{};
    const std::size_t length = BuildRecordFromValues(layout, values, record);
    return ComputeCrc(std::span<const std::uint8_t>(record.data(), length));
}
