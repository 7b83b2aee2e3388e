#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256, which identifies a configuration file by its bytes in commissioning records and in the
// command line's outputs.

/// The SHA-256 digest of bytes fed piece by piece, so that a large file is hashed as it is read.
class Sha256 {
public:
    Sha256();

    void Feed(std::string_view bytes);
    /// The digest of everything fed, in lower-case hexadecimal; the object is used up.
    std::string HexDigest();

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

/// The SHA-256 digest of bytes in lower-case hexadecimal.
std::string Sha256Hex(std::string_view bytes);
