/*
 * Turns a profile's checks of a document into a signed text, or into a message saying why nothing
 * may be written. SignDcf checks first, stops if any check is refused or incomplete, and only then
 * passes the computed signatures to RewriteEntries, which can still refuse. The result starts out
 * as Refused, so both early returns set just the message.
 */
#include "DcfSigning.h"

#include "signature/NumberText.h"

#include <algorithm>
#include <span>

namespace {

// Joins the reasons with line breaks and leaves none at the end. An empty result is what lets
// SignDcf go on.
std::string Refusals(std::span<const DcfSignatureCheck> checks, Language language) {
    std::string refusals;
    for (const DcfSignatureCheck& check : checks) {
        if (check.verdict == DcfVerdict::Refused || check.verdict == DcfVerdict::Incomplete) {
            if (!refusals.empty()) {
                refusals += '\n';
            }
            const bool refused = check.verdict == DcfVerdict::Refused;
            refusals.append(Say(refused ? Message::SignatureRefused : Message::SignatureIncomplete,
                                language, {check.name, check.message}));
        }
    }
    return refusals;
}

/// The entry writes that store each computed signature of the checks.
std::vector<DcfEntryWrite> SignatureWrites(std::span<const DcfSignatureCheck> checks) {
    std::vector<DcfEntryWrite> writes;
    for (const DcfSignatureCheck& check : checks) {
        if (check.computed) {
            writes.push_back({check.entry, *check.computed, SignatureText(*check.computed)});
        }
    }
    return writes;
}

} // namespace

DcfSigning SignDcf(const DcfDocument& document, std::optional<int> nodeId, Language language,
                   const DcfProfile& profile) {
    DcfSigning signing;
    const std::vector<DcfSignatureCheck> checks = profile.check(document, nodeId, language);
    signing.message = Refusals(checks, language);
    if (!signing.message.empty()) {
        return signing;
    }
    DcfRewrite rewrite =
        RewriteEntries(document, SignatureWrites(checks), DcfNodeId(document, nodeId), language);
    if (rewrite.refusedEntry) {
        signing.message = rewrite.refusal;
        return signing;
    }
    // Also true for an empty list of checks.
    signing.nothingToSign = std::ranges::none_of(
        checks, [](const DcfSignatureCheck& check) { return check.computed.has_value(); });
    // Moved before the outcome is chosen, because the choice reads signing.changes.
    signing.changes = std::move(rewrite.changes);
    signing.outcome =
        signing.changes.empty() ? DcfSigning::Outcome::AlreadyCorrect : DcfSigning::Outcome::Signed;
    signing.text = std::move(rewrite.text);
    return signing;
}
