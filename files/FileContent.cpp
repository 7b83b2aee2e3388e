/*
 * Holds file content as views: the constructor from a list drops empty pieces and sums the sizes,
 * Part cuts a range without copying bytes, and Joined makes the one copy.
 */
#include "FileContent.h"

#include <algorithm>

FileContent::FileContent(std::vector<std::string_view> pieces) : pieces_(std::move(pieces)) {
    std::erase_if(pieces_, [](std::string_view piece) { return piece.empty(); });
    for (const std::string_view piece : pieces_) {
        size_ += piece.size();
    }
}

FileContent FileContent::Part(std::size_t begin, std::size_t end) const {
    std::vector<std::string_view> part;
    std::size_t at = 0;
    for (const std::string_view piece : pieces_) {
        // Both ends become offsets inside this piece, equal where the range misses it: with pieces
        // of 4 and 6 bytes, Part(3, 6) takes [3, 4) and then [0, 2).
        const std::size_t from = std::clamp(begin, at, at + piece.size()) - at;
        const std::size_t to = std::clamp(end, at, at + piece.size()) - at;
        if (to > from) {
            part.push_back(piece.substr(from, to - from));
        }
        at += piece.size();
    }
    return FileContent(std::move(part));
}

std::string FileContent::Joined() const {
    std::string joined;
    joined.reserve(size_);
    for (const std::string_view piece : pieces_) {
        joined += piece;
    }
    return joined;
}
