// A second, deliberately naive implementation of the four signatures, written straight from the
// record tables: the C library converts, a bitwise loop computes the CRC. Generated inputs of
// every tab must give the same signature and the same corrected texts as the real calculation.

#include "FakeWindow.h"
#include "signature/CalculateCrc.h"

#include <cerrno>
#include <cwchar>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

struct ReferenceField {
    const char* edit;
    bool isUnsigned;
    std::function<bool(long long)> accepts;
    int offset;
    int width;
    long long defaultValue;
    const char* resetText;
};

struct ReferenceTab {
    int tab;
    std::vector<std::uint8_t> constantRecord; ///< the record with every field at zero
    std::vector<ReferenceField> fields;
};

bool Always(long long) {
    return true;
}

const std::vector<ReferenceTab>& ReferenceTabs() {
    static const std::vector<ReferenceTab> tabs = [] {
        auto srdo = [](int tab, const char* e0, const char* e1, const char* e2, const char* e3,
                       const char* e4, long long cob1, long long cob2, const char* r1,
                       const char* r2, std::vector<std::uint8_t> mapping) {
            std::vector<std::uint8_t> record(12, 0);
            record.insert(record.end(), mapping.begin(), mapping.end());
            return ReferenceTab{
                tab,
                record,
                {{e0, false, [](long long v) { return v == 0 || v == 1; }, 0, 1, 1, "0x01"},
                 {e1, false, [](long long v) { return v >= 10 && v <= 65535; }, 1, 2, 25, "0x19"},
                 {e2, false, [](long long v) { return v == 20; }, 3, 1, 20, "0x14"},
                 {e3, false, [](long long v) { return v >= 257 && v <= 383 && v % 2 != 0; }, 4, 4,
                  cob1, r1},
                 {e4, false, [](long long v) { return v >= 258 && v <= 384 && v % 2 == 0; }, 8, 4,
                  cob2, r2}}};
        };
        auto direction = [](long long v) { return v == 0 || v == 8; };
        return std::vector<ReferenceTab>{
            srdo(0, "Edit1", "Edit2", "Edit29", "Edit3", "Edit4", 0x101, 0x102, "0x101", "0x102",
                 {0x02, 0x01, 0x20, 0x01, 0x28, 0x61, 0x02, 0x20, 0x01, 0x29, 0x61}),
            srdo(1, "Edit21", "Edit22", "Edit30", "Edit23", "Edit24", 0x111, 0x112, "0x111",
                 "0x112", {0x02, 0x01, 0x10, 0x01, 0x26, 0x61, 0x02, 0x10, 0x01, 0x27, 0x61}),
            ReferenceTab{2,
                         {0x01, 0x01, 0, 0, 0x01, 0x01, 0, 0, 0, 0},
                         {{"Edit20", false, direction, 2, 2, 0, "0x00"},
                          {"Edit17", true, Always, 6, 4, 0, nullptr}}},
            ReferenceTab{
                3,
                {0x07, 0x01, 0, 0, 0x01, 0x01, 0, 0,    0, 0, 0x04,
                 0,    0x05, 0, 0, 0x06, 0,    0, 0x07, 0, 0},
                {{"Edit18", false, direction, 2, 2, 0, "0x0000"},
                 {"Edit19", true, Always, 6, 4, 0, nullptr},
                 {"Edit25", false, [](long long v) { return v == 2; }, 11, 1, 2, "0x02"},
                 {"Edit26", false, [](long long v) { return v == 100 || v == 200; }, 13, 2, 100,
                  "0x0064"},
                 {"Edit27", false, [](long long v) { return v == 1; }, 16, 2, 1, "0x0001"},
                 {"Edit28", false, [](long long v) { return v == 1; }, 19, 2, 1, "0x0001"}}},
        };
    }();
    return tabs;
}

long long LibraryConvert(const std::string& text, bool isUnsigned) {
    const std::wstring wide(text.begin(), text.end());
    errno = 0;
    const long long value = std::wcstoll(wide.c_str(), nullptr, text.starts_with("0x") ? 0 : 10);
    const bool overflow = errno == ERANGE;
    if (isUnsigned) {
        const unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
        return overflow || magnitude > 0xFFFFFFFFULL ? 0xFFFFFFFFLL
                                                     : static_cast<long long>(value & 0xFFFFFFFFLL);
    }
    return overflow || value < INT32_MIN || value > INT32_MAX ? 0 : value;
}

std::uint16_t BitwiseCrc(const std::vector<std::uint8_t>& bytes) {
    unsigned reg = 0;
    for (const std::uint8_t byte : bytes) {
        reg ^= static_cast<unsigned>(byte) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            reg = ((reg & 0x8000) ? (reg << 1) ^ 0x1021 : reg << 1) & 0xFFFF;
        }
    }
    return static_cast<std::uint16_t>(reg);
}

/// Returns the signature and updates texts the way the window would be left.
std::uint16_t ReferenceSignature(const ReferenceTab& tab,
                                 std::map<std::string, std::string>& texts) {
    std::vector<std::uint8_t> record = tab.constantRecord;
    for (const ReferenceField& field : tab.fields) {
        long long value = LibraryConvert(texts[field.edit], field.isUnsigned);
        if (!field.accepts(value)) {
            value = field.defaultValue;
            texts[field.edit] = field.resetText;
        }
        for (int i = 0; i < field.width; ++i) {
            record[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    return BitwiseCrc(record);
}

std::string GeneratedText(std::mt19937& random) {
    static const long long interesting[] = {
        0,   1,     2,     8,   9,          10,           20,           21,
        25,  100,   200,   256, 257,        258,          383,          384,
        385, 65535, 65536, -1,  0x7FFFFFFF, 0x80000000LL, 0xFFFFFFFFLL, 0x100000000LL};
    const long long base = interesting[random() % std::size(interesting)];
    const long long value = random() % 2 ? base : base + static_cast<long long>(random() % 7) - 3;
    char text[40];
    switch (random() % 6) {
    case 0:
        std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
        return value < 0 ? "-" + std::to_string(-value) : text;
    case 1:
        return " " + std::to_string(value);
    case 2:
        return std::to_string(value) + (random() % 2 ? "z" : " 5");
    case 3:
        return random() % 2 ? "" : "0X" + std::to_string(value);
    default:
        return std::to_string(value);
    }
}

TEST(ReferenceModel, AgreesOnGeneratedInputsOfEveryTab) {
    std::mt19937 random(4711);
    for (const ReferenceTab& tab : ReferenceTabs()) {
        for (int run = 0; run < 20000; ++run) {
            FakeWindow window(tab.tab);
            std::map<std::string, std::string> texts;
            for (const ReferenceField& field : tab.fields) {
                texts[field.edit] = GeneratedText(random);
                window.edits[field.edit] = U(texts[field.edit]);
            }
            const std::uint16_t expected = ReferenceSignature(tab, texts);
            CalculateCrc(window);
            char hex[8];
            char dec[8];
            std::snprintf(hex, sizeof hex, "0x%04X", expected);
            std::snprintf(dec, sizeof dec, "%5d", expected);
            ASSERT_EQ(window.labels["Label32"], U(hex)) << "tab " << tab.tab;
            ASSERT_EQ(window.labels["Label34"], U(dec)) << "tab " << tab.tab;
            for (const auto& [edit, text] : texts) {
                ASSERT_EQ(window.edits[edit], U(text)) << edit;
            }
        }
    }
}

} // namespace
