#pragma once

#include <array>
#include <string>
#include <string_view>

// The command line's options as one table (CommandLineOptions.def): the parser recognises an
// option by it, and the help and the manual page list the options from it, so none of the three
// can know an option the others do not. The parser is our own rather than CLI11's: scripts rely on
// its messages and exit statuses word for word, and a library would word them its own way.

enum class OptionId {
#define KVX_OPTION(id, spelling, shortSpelling, value, help) id,
#include "CommandLineOptions.def"
#undef KVX_OPTION
};

struct OptionDescription {
    OptionId id;
    /// "--node-id", or "--" for the end of the options.
    std::string_view spelling;
    /// "-h" beside "--help"; empty for none.
    std::string_view shortSpelling;
    /// The name of the value the option takes ("N"); empty for a switch.
    std::string_view value;
    std::string_view help;
};

inline constexpr std::array kOptions = {
#define KVX_OPTION(id, spelling, shortSpelling, value, help)                                       \
    OptionDescription{OptionId::id, spelling, shortSpelling, value, help},
#include "CommandLineOptions.def"
#undef KVX_OPTION
};

/// The option spelt so, in its long or short spelling; nullptr for none.
const OptionDescription* FindOption(std::string_view spelling);

/// "Options:" and one entry per option, its text wrapped to 80 columns.
std::string OptionsHelp();
