#pragma once

#include "dcf/DcfCheck.h"
#include "dcf/DcfDocument.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>

// Shared by the configuration file tests: a rightly signed sensor file (kvx-node5.dcf), and helpers
// to change its text and check it.

/// The device configuration file of a sensor at node 5, written as configuration tools write it:
/// CRLF, comments, objects besides the sensor's, $NODEID formulas, a compact 13FF. Its four
/// signatures fit its parameters.
inline std::string SignedFile() {
    std::ifstream in(KVX_TEST_DATA_DIR "/kvx-node5.dcf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// text with its first from replaced by to; fails the test when from is not in it.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// An edit of a file's text: its first from replaced by to.
inline std::function<std::string(std::string)> Replacing(std::string from, std::string to) {
    return [from, to](std::string text) { return Replaced(std::move(text), from, to); };
}

/// text without the section "[name]" and its lines.
inline std::string WithoutSection(std::string text, std::string_view name) {
    const std::size_t begin = text.find("[" + std::string(name) + "]");
    EXPECT_NE(begin, std::string::npos) << name;
    if (begin == std::string::npos) {
        return text;
    }
    const std::size_t end = text.find("\r\n[", begin);
    return text.erase(begin, end == std::string::npos ? std::string::npos : end + 2 - begin);
}

inline DcfChecks Checked(std::string text, std::optional<int> nodeId = std::nullopt) {
    const DcfDocument document(std::move(text));
    return CheckDcf(document, nodeId);
}
