#pragma once

#include "settings/SettingsFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

// Shared by the settings and safe file tests: a fresh folder per test with a settings file's name
// in it, and a file's bytes read and written as they are.

namespace fs = std::filesystem;

inline void PrintTo(const SettingsValues& v, std::ostream* os) {
    *os << "{top " << v.top << ", left " << v.left << ", languageIndex " << v.languageIndex << "}";
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Each test gets a fresh, empty folder of its own, removed with its content afterwards, and the
/// name of a settings file in it that does not exist yet.
class SettingsFolder : public testing::Test {
protected:
    SettingsFolder() {
        std::random_device random;
        do {
            folder = fs::temp_directory_path() / ("kvx-settings-test-" + std::to_string(random()));
        } while (!fs::create_directory(folder));
        file = folder / "Zantor_CAN_KVX.ini";
    }

    ~SettingsFolder() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    fs::path file;
};
