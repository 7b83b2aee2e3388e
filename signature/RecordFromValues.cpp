#include "RecordFromValues.h"

#include "CrcEngine.h"
#include "RecordBuilders.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The layout's edits holding the values' texts.
class ValueTexts : public FieldAccess {
public:
    ValueTexts(const SignatureLayout& layout, std::span<const std::int64_t> values) {
        for (std::size_t i = 0; i < layout.fields.size() && i < values.size(); ++i) {
            texts_.emplace_back(layout.fields[i].edit, TextOf(values[i]));
        }
    }

    std::u16string GetEditText(std::string_view editName) const override {
        const auto found = std::ranges::find(texts_, editName, &Edit::first);
        return found == texts_.end() ? std::u16string() : found->second;
    }
    void SetEditText(std::string_view, std::u16string_view) override {}

private:
    using Edit = std::pair<std::string_view, std::u16string>;

    /// Decimal, as a user could type it; a minus for a negative value.
    static std::u16string TextOf(std::int64_t value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }

    std::vector<Edit> texts_;
};

} // namespace

std::size_t BuildRecordFromValues(const SignatureLayout& layout,
                                  std::span<const std::int64_t> values, ParameterRecord& record) {
    ValueTexts fields(layout, values);
    return BuildRecord(fields, layout, record);
}

std::uint16_t SignatureOfValues(const SignatureLayout& layout,
                                std::span<const std::int64_t> values) {
    ParameterRecord record{};
    const std::size_t length = BuildRecordFromValues(layout, values, record);
    return ComputeCrc(std::span<const std::uint8_t>(record.data(), length));
}
