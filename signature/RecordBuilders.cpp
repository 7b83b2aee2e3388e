/*
 * Builds a signature's record from a layout and a source of field values: the constants go in
 * first, then each field is fetched with ValueOf, tested and written by StoreFieldValue, and
 * reported through Stored. EditValues puts the window's edits behind that loop, so building a
 * record from the window can also rewrite edits. The functions at the end only choose the layout
 * by its tab.
 */
#include "RecordBuilders.h"

namespace {

/// The window's edits as the source of a record's values.
class EditValues : public FieldValueSource {
public:
    explicit EditValues(FieldAccess& fields) : fields_(fields) {}

    std::optional<std::int64_t> ValueOf(const FieldRule& rule) override {
        return ConvertField(rule, fields_.GetEditText(rule.edit));
    }
    void Stored(const FieldRule& rule, std::int64_t, bool accepted) override {
        if (!accepted) {
            fields_.SetEditText(rule.edit, rule.resetText);
        }
    }

private:
    FieldAccess& fields_;
};

} // namespace

void WriteRecordConstants(const SignatureLayout& layout, ParameterRecord& record) {
    for (const RecordConstant& constant : layout.constants) {
        WriteLittleEndian(record, constant.offset, constant.width, constant.value);
    }
}

std::optional<std::size_t> BuildRecord(const SignatureLayout& layout, FieldValueSource& values,
                                       ParameterRecord& record) {
    WriteRecordConstants(layout, record);
    for (const FieldRule& rule : layout.fields) {
        const std::optional<std::int64_t> value = values.ValueOf(rule);
        if (!value) {
            // The record keeps the constants and the fields stored so far, so after this return it
            // is not a finished one.
            return std::nullopt;
        }
        values.Stored(rule, *value, StoreFieldValue(rule, *value, record));
    }
    return layout.length;
}

std::size_t BuildRecord(FieldAccess& fields, const SignatureLayout& layout,
                        ParameterRecord& record) {
    EditValues values(fields);
    // The dereference holds because EditValues::ValueOf gives a number for every text, 0 for one
    // without digits, and so never stops the build.
    return *BuildRecord(layout, values, record);
}

std::size_t BuildSrdoRecord(FieldAccess& fields, int srdoNumber, ParameterRecord& record) {
    // Any number other than 1 selects SRDO 2.
    const int tab = srdoNumber == 1 ? kSrdo1Tab : kSrdo2Tab;
    return BuildRecord(fields, *FindLayoutByTab(tab), record);
}

std::size_t BuildPositionRecord(FieldAccess& fields, ParameterRecord& record) {
    return BuildRecord(fields, *FindLayoutByTab(kPositionTab), record);
}

std::size_t BuildSpeedRecord(FieldAccess& fields, ParameterRecord& record) {
    return BuildRecord(fields, *FindLayoutByTab(kSpeedTab), record);
}
