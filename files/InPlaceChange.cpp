#include "InPlaceChange.h"

#include <algorithm>
#include <span>

namespace {

/// The offset of the first byte where content and old differ; content's size where it is all the
/// beginning of old.
std::size_t FirstDifference(const FileContent& content, std::string_view old) {
    std::size_t at = 0;
    for (const std::string_view piece : content.Pieces()) {
        const std::string_view before = old.substr(std::min(at, old.size()), piece.size());
        const auto differs =
            std::mismatch(piece.begin(), piece.end(), before.begin(), before.end());
        if (differs.first != piece.end()) {
            return at + static_cast<std::size_t>(differs.first - piece.begin());
        }
        at += piece.size();
    }
    return at;
}

/// One past the last byte where content and old, of one size, differ; 0 where none does.
std::size_t EndOfDifference(const FileContent& content, std::string_view old) {
    std::size_t end = content.Size();
    const std::span<const std::string_view> pieces = content.Pieces();
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        const std::string_view before = old.substr(end - piece->size(), piece->size());
        const auto differs = std::mismatch(piece->rbegin(), piece->rend(), before.rbegin());
        if (differs.first != piece->rend()) {
            return end - static_cast<std::size_t>(differs.first - piece->rbegin());
        }
        end -= piece->size();
    }
    return 0;
}

} // namespace

std::optional<ByteStretch> InPlaceChange(const FileContent& content, std::string_view old) {
    if (content.Size() < old.size()) {
        return std::nullopt;
    }
    const std::size_t begin = FirstDifference(content, old);
    // Where the content grows, every byte after the first difference moves.
    const std::size_t end =
        content.Size() == old.size() ? EndOfDifference(content, old) : content.Size();
    if (begin >= end) {
        return ByteStretch{};
    }
    if (begin / kInPlaceBlock != (end - 1) / kInPlaceBlock) {
        return std::nullopt;
    }
    return ByteStretch{begin, end};
}
