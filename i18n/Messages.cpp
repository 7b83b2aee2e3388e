#include "Messages.h"

#include <array>
#include <cstddef>

namespace {

using Row = std::array<std::string_view, kLanguageCount>;

// A plain array: deducing a std::array's size from hundreds of rows takes a compiler past its
// template nesting limit.
constexpr Row kRows[] = {
#define KVX_MESSAGE(id, ...) Row{__VA_ARGS__},
#include "Messages.def"
#undef KVX_MESSAGE
};

/// A row that lacks a language's column leaves it empty.
constexpr bool EveryColumnGiven() {
    for (const Row& row : kRows) {
        for (const std::string_view text : row) {
            if (text.empty()) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EveryColumnGiven());

} // namespace

std::string_view Text(Message message, Language language) {
    return kRows[static_cast<std::size_t>(message)][static_cast<std::size_t>(LanguageOf(language))];
}

std::string Say(Message message, Language language, std::initializer_list<std::string_view> args) {
    const std::string_view text = Text(message, language);
    std::string said;
    said.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
        if (text[i] == '%' && n < args.size()) {
            said += args.begin()[n];
            ++i;
        } else {
            said += text[i];
        }
    }
    return said;
}
