#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The content a file write takes, as pieces rather than one string, so that a large file changed in
// a few places is never copied whole. The safe file writes (SafeFile.h) and the configuration file
// rewrite (dcf/DcfRewrite.h) use it.

/// The bytes a write gives a file, as pieces one after the other, so that a large file changed in
/// a few places is written from the text as it was read and the changes, never a second copy.
/// The pieces are views: what they point into must outlive the write.
class FileContent {
public:
    FileContent(std::string_view bytes) : pieces_{bytes}, size_(bytes.size()) {}
    FileContent(const std::string& bytes) : FileContent(std::string_view(bytes)) {}
    FileContent(const char* bytes) : FileContent(std::string_view(bytes)) {}
    explicit FileContent(std::vector<std::string_view> pieces);

    std::size_t Size() const noexcept { return size_; }
    std::span<const std::string_view> Pieces() const noexcept { return pieces_; }
    /// The bytes from begin up to end.
    FileContent Part(std::size_t begin, std::size_t end) const;
    /// The bytes in one string, for what must see them whole.
    std::string Joined() const;

private:
    std::vector<std::string_view> pieces_;
    std::size_t size_ = 0;
};
