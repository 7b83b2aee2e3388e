// The four signatures against the reference model of tests/support: generated inputs of every tab
// must give the same signature and the same corrected texts as the real calculation.

#include "FakeWindow.h"
#include "signature/CalculateCrc.h"
#include "support/SignatureReference.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using reference::Tab;

/// Returns the signature and updates texts, keyed by edit, the way the window would be left.
std::uint16_t ReferenceSignature(const Tab& tab, std::map<std::string, std::string>& texts) {
    // Values are collected in the order of `tab.fields`, which is how `reference::Record` receives
    // them.
    std::vector<long long> stored;
    for (const reference::Field& field : tab.fields) {
        std::string& text = texts[std::string(field.edit)];
        const long long value = reference::WindowValue(field, reference::Utf16(text));
        // A refused value is replaced twice: the default goes into the record and the reset text
        // into the window. An accepted text is left exactly as typed, even when only part of it
        // was read.
        stored.push_back(field.accepts(value) ? value : field.defaultValue);
        if (!field.accepts(value)) {
            text = field.resetText;
        }
    }
    return reference::Crc16(reference::Record(tab, stored));
}

std::string GeneratedText(std::mt19937& random) {
    // The numbers lie at limits where acceptance or conversion may change, such as 256, 65535 and
    // the ends of the 32-bit types.
    static const long long interesting[] = {
        0,   1,     2,     8,   9,          10,           20,           21,
        25,  100,   200,   256, 257,        258,          383,          384,
        385, 65535, 65536, -1,  0x7FFFFFFF, 0x80000000LL, 0xFFFFFFFFLL, 0x100000000LL};
    const long long base = interesting[random() % std::size(interesting)];
    // Half of the draws move up to 3 away from the chosen number. The cast keeps the arithmetic
    // signed, so the offset can be negative.
    const long long value = random() % 2 ? base : base + static_cast<long long>(random() % 7) - 3;
    char text[40];
    switch (random() % 6) {
    case 0:
        std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
        // For a negative value the hexadecimal text is dropped and the decimal one returned, so -1
        // gives "-1" and not sixteen F digits.
        return value < 0 ? "-" + std::to_string(-value) : text;
    case 1:
        return " " + std::to_string(value);
    case 2:
        // Both endings stop the conversion after the number: "25z" and "25 5" read as 25.
        return std::to_string(value) + (random() % 2 ? "z" : " 5");
    case 3:
        // Either text converts to 0: the empty one has no digits, and a capital X is no prefix, so
        // reading stops after the 0.
        return random() % 2 ? "" : "0X" + std::to_string(value);
    default:
        return std::to_string(value);
    }
}

TEST(ReferenceModel, AgreesOnGeneratedInputsOfEveryTab) {
    std::mt19937 random(4711);
    for (const Tab& tab : reference::Tabs()) {
        for (int run = 0; run < 20000; ++run) {
            FakeWindow window(tab.index);
            std::map<std::string, std::string> texts;
            for (const reference::Field& field : tab.fields) {
                const std::string edit(field.edit);
                texts[edit] = GeneratedText(random);
                window.edits[edit] = U(texts[edit]);
            }
            // Must come after the edits are filled, because it overwrites `texts` with the
            // corrected texts. The window has to start from the uncorrected ones.
            const std::uint16_t expected = ReferenceSignature(tab, texts);
            CalculateCrc(window);
            char hex[8];
            char dec[8];
            std::snprintf(hex, sizeof hex, "0x%04X", expected);
            // The decimal label is padded with blanks to five places: signature 0x0201 is 513 and
            // shows as two blanks and 513.
            std::snprintf(dec, sizeof dec, "%5d", expected);
            ASSERT_EQ(window.labels["Label32"], U(hex)) << "tab " << tab.name;
            ASSERT_EQ(window.labels["Label34"], U(dec)) << "tab " << tab.name;
            // Covers accepted fields too, so a calculation that rewrote a valid text would fail
            // here.
            for (const auto& [edit, text] : texts) {
                ASSERT_EQ(window.edits[edit], U(text)) << edit;
            }
        }
    }
}

} // namespace
