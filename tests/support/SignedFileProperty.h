#pragma once

// What every signing that succeeds must hold, for the tests and the fuzzer alike: the signed
// file checks out with every signature it holds right, signing it again writes nothing, and
// every byte outside the values the signing names is as it was.

#include "dcf/DcfCheck.h"
#include "dcf/DcfProfile.h"
#include "dcf/DcfSigning.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace signed_file_property {

/// The lines of a text; CR, LF and CRLF all end one (a CRLF leaves an empty line between, in the
/// text before and after alike).
inline std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == '\n' || text[at] == '\r') {
            lines.push_back(text.substr(begin, at - begin));
            begin = at + 1;
        }
    }
    return lines;
}

/// Whether after is the line before with the change's old value, after the equals sign and its
/// blanks, replaced by its new one; an empty old value stands right there.
inline bool ValueReplaced(std::string_view before, std::string_view after,
                          const DcfChange& change) {
    const std::size_t equals = before.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::size_t value = before.find_first_not_of(" \t", equals + 1);
    const std::size_t at = change.before.empty() ? std::min(value, before.size())
                                                 : before.find(change.before, equals + 1);
    if (at == std::string_view::npos) {
        return false;
    }
    std::string expected(before);
    expected.replace(at, change.before.size(), change.after);
    return expected == after;
}

/// Every line of before is in after, in order: as it was, or with a value the signing names
/// replaced; the other lines of after are added ones, which only a change without a line has.
inline std::string OnlyNamedValuesChanged(std::string_view before, const DcfSigning& signing) {
    const auto old = Lines(before);
    const std::string after = signing.text.Joined();
    const auto now = Lines(after);
    bool addsLines = false;
    for (const DcfChange& change : signing.changes) {
        addsLines = addsLines || change.line == 0;
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        while (j < now.size() && now[j] != old[i]) {
            const bool named = std::ranges::any_of(signing.changes, [&](const DcfChange& change) {
                return change.line > 0 && ValueReplaced(old[i], now[j], change);
            });
            if (named) {
                break;
            }
            if (!addsLines) {
                return "line " + std::to_string(i + 1) + " changed, and no change names it";
            }
            ++j;
        }
        if (j == now.size()) {
            return "line " + std::to_string(i + 1) + " is gone";
        }
        ++j;
    }
    return {};
}

/// Empty when the signing holds the property; else what breaks it.
inline std::string Violation(std::string_view before, const DcfSigning& signing,
                             std::span<const DcfSignatureCheck> checksBefore,
                             std::optional<int> nodeId,
                             const DcfProfile& profile = SensorProfile()) {
    if (signing.outcome != DcfSigning::Outcome::Signed) {
        return signing.text.empty() || signing.text.Joined() == before
                   ? std::string()
                   : "a refused or needless signing changed the text";
    }
    const DcfDocument signedFile(signing.text.Joined(), profile.interest());
    const std::vector<DcfSignatureCheck> checks = profile.check(signedFile, nodeId, kEnglish);
    if (checks.size() != checksBefore.size()) {
        return "signing changed which signatures the file configures";
    }
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!SignatureRight(checks[i])) {
            return checks[i].name + " is " + std::string(VerdictName(checks[i].verdict)) +
                   " after signing: " + checks[i].message;
        }
        if (checksBefore[i].computed && checks[i].verdict != DcfVerdict::Ok) {
            return checks[i].name + " was computed but is not ok after signing";
        }
        if (checks[i].name != checksBefore[i].name || checks[i].values != checksBefore[i].values) {
            return "signing changed a parameter of " + checks[i].name;
        }
    }
    if (SignDcf(signedFile, nodeId, kEnglish, profile).outcome !=
        DcfSigning::Outcome::AlreadyCorrect) {
        return "signing the signed file changes it again";
    }
    return OnlyNamedValuesChanged(before, signing);
}

} // namespace signed_file_property
