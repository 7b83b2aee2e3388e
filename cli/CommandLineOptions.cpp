#include "CommandLineOptions.h"

#include <algorithm>

namespace {

constexpr std::size_t kHelpWidth = 80;
/// Where an option's text starts: after the longest heading, "  --concise FOLDER".
constexpr std::size_t kTextColumn = 21;

std::string Heading(const OptionDescription& option) {
    std::string heading = "  ";
    if (!option.shortSpelling.empty()) {
        heading += std::string(option.shortSpelling) + ", ";
    }
    heading += option.spelling;
    if (!option.value.empty()) {
        heading += " " + std::string(option.value);
    }
    return heading;
}

/// The text in lines of at most kHelpWidth columns, the first after the heading, the others
/// indented to kTextColumn.
std::string Wrapped(std::string heading, std::string_view text) {
    // A heading that reaches the text's column takes a line of its own.
    const bool ownLine = heading.size() >= kTextColumn;
    std::string lines = ownLine ? heading + "\n" : heading;
    std::size_t column = ownLine ? 0 : heading.size();
    while (!text.empty()) {
        const std::size_t wordEnd = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, wordEnd);
        text.remove_prefix(std::min(wordEnd + 1, text.size()));
        if (column > kTextColumn && column + 1 + word.size() > kHelpWidth) {
            lines += '\n';
            column = 0;
        }
        const std::size_t start = column <= kTextColumn ? kTextColumn : column + 1;
        lines.append(start - column, ' ');
        lines += word;
        column = start + word.size();
    }
    return lines + "\n";
}

} // namespace

const OptionDescription* FindOption(std::string_view spelling) {
    const auto found = std::ranges::find_if(kOptions, [spelling](const OptionDescription& option) {
        return option.spelling == spelling ||
               (!option.shortSpelling.empty() && option.shortSpelling == spelling);
    });
    return found == kOptions.end() ? nullptr : &*found;
}

std::string OptionsHelp() {
    std::string help = "Options:\n";
    for (const OptionDescription& option : kOptions) {
        help += Wrapped(Heading(option), option.help);
    }
    return help;
}
