/*
 * Checks SHA-256 against known digests and shows that feeding bytes piece by piece gives the
 * digest of the whole.
 */
#include "common/Sha256.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Sha256, KnownDigests) {
    // The third message has 56 bytes: with the padding byte and the eight-byte length it no longer
    // fits one 64-byte block, so a second is needed.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [bytes, digest] : cases) {
        EXPECT_EQ(Sha256Hex(bytes), digest) << bytes.size() << " bytes";
    }
}

/// Fed in pieces of any size, across block borders, the digest is that of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    // Sizes just below, at and above the 64-byte block, and one spanning several; substr shortens
    // the last piece.
    for (const std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 200u}) {
        Sha256 digest;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            digest.Feed(std::string_view(bytes).substr(at, piece));
        }
        EXPECT_EQ(digest.HexDigest(), Sha256Hex(bytes)) << piece;
    }
}

} // namespace
