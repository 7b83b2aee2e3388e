#pragma once

#include "Language.h"

#include <initializer_list>
#include <string>
#include <string_view>

// The program's messages in every language it speaks, one row each in Messages.def. %1, %2, ...
// in a text stand for what the caller fills in, so that each language keeps its own word order.

enum class Message {
#define KVX_MESSAGE(id, ...) id,
#include "Messages.def"
#undef KVX_MESSAGE
};

/// The message's text in the language, UTF-8, with its %n left as they are.
std::string_view Text(Message message, Language language);

/// The text with %1 to %9 replaced by the arguments; a %n without an argument stays.
std::string Say(Message message, Language language,
                std::initializer_list<std::string_view> args = {});
