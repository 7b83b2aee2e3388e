/*
 * Turns a command-line name into its display text by a linear search through a fixed table that
 * pairs each name with a Message, whose text is then fetched for the language.
 */
#include "ParameterNames.h"

#include "Messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, Message>, 14> kNames{{
    {"position", Message::SignaturePosition},
    {"speed", Message::SignatureSpeed},
    {"direction", Message::ParameterDirection},
    {"refresh-time", Message::ParameterRefreshTime},
    {"srvt", Message::ParameterSrvt},
    {"cob-id1", Message::ParameterCobId1},
    {"cob-id2", Message::ParameterCobId2},
    {"mapping-count", Message::ParameterMappingCount},
    {"mapping", Message::ParameterMapping},
    {"preset", Message::ParameterPreset},
    {"speed-source", Message::ParameterSpeedSource},
    {"integration-time", Message::ParameterIntegrationTime},
    {"multiplier", Message::ParameterMultiplier},
    {"divisor", Message::ParameterDivisor},
}};

} // namespace

std::string_view ParameterName(std::string_view name, Language language) {
    const auto* found =
        std::ranges::find(kNames, name, &std::pair<std::string_view, Message>::first);
    // An unlisted name comes back as the caller's own view, so that result is valid only as long
    // as the characters passed in.
    return found == kNames.end() ? name : Text(found->second, language);
}
