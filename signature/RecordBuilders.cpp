#include "RecordBuilders.h"

void WriteRecordConstants(const SignatureLayout& layout, ParameterRecord& record) {
    for (const RecordConstant& constant : layout.constants) {
        WriteLittleEndian(record, constant.offset, constant.width, constant.value);
    }
}

std::size_t BuildRecord(FieldAccess& fields, const SignatureLayout& layout,
                        ParameterRecord& record) {
    WriteRecordConstants(layout, record);
    for (const FieldRule& rule : layout.fields) {
        ApplyFieldRule(fields, rule, record);
    }
    return layout.length;
}

std::size_t BuildSrdoRecord(FieldAccess& fields, int srdoNumber, ParameterRecord& record) {
    const int tab = srdoNumber == 1 ? kSrdo1Tab : kSrdo2Tab;
    return BuildRecord(fields, *FindLayoutByTab(tab), record);
}

std::size_t BuildPositionRecord(FieldAccess& fields, ParameterRecord& record) {
    return BuildRecord(fields, *FindLayoutByTab(kPositionTab), record);
}

std::size_t BuildSpeedRecord(FieldAccess& fields, ParameterRecord& record) {
    return BuildRecord(fields, *FindLayoutByTab(kSpeedTab), record);
}
