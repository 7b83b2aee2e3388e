#pragma once

#include "FileContent.h"

#include <cstddef>
#include <optional>
#include <string_view>

// A file that may not be replaced is changed in place with one write inside one block, so that a
// crash leaves it either old or new. This works out that write; SafeFilePosix.cpp makes it.

/// The most a write in place changes: one page of the smallest size systems use, which the system
/// copies into the file whole or not at all, even when the program is killed meanwhile.
inline constexpr std::size_t kInPlaceBlock = 4096;

/// The bytes [begin, end) of a file's new content.
struct ByteStretch {
    std::size_t begin = 0;
    std::size_t end = 0;

    friend bool operator==(const ByteStretch&, const ByteStretch&) = default;
};

/// What one write must put into a file that holds old so that it holds content: the stretch of
/// content from its first differing byte to its last (to its end where it grows), empty where
/// nothing differs. Nothing where one write cannot make the change whole: the content is shorter
/// (the cut is a second step) or the stretch reaches into two blocks of kInPlaceBlock bytes.
std::optional<ByteStretch> InPlaceChange(const FileContent& content, std::string_view old);
