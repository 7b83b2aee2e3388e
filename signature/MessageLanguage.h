#pragma once

#include <string>
#include <string_view>

/// The language of the messages the core makes: the command line speaks English, the window the
/// language chosen in it.
enum class MessageLanguage { English, German };

/// The words in the language; a message gives both side by side where it is made.
constexpr std::string_view InLanguage(MessageLanguage language, std::string_view english,
                                      std::string_view german) {
    return language == MessageLanguage::German ? german : english;
}
