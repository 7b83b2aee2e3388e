#include "DcfSigning.h"

namespace {

std::string Refusals(const DcfChecks& checks, MessageLanguage language) {
    std::string refusals;
    for (const DcfSignatureCheck& check : checks) {
        if (check.verdict == DcfVerdict::Refused || check.verdict == DcfVerdict::Incomplete) {
            if (!refusals.empty()) {
                refusals += '\n';
            }
            const bool refused = check.verdict == DcfVerdict::Refused;
            refusals.append(check.layout->name)
                .append(InLanguage(language, " is ", " ist "))
                .append(refused ? InLanguage(language, "refused", "abgelehnt")
                                : InLanguage(language, "incomplete", "unvollständig"))
                .append(": ")
                .append(check.message);
        }
    }
    return refusals;
}

/// The entry writes that store each computed signature of the checks.
std::vector<DcfEntryWrite> SignatureWrites(const DcfChecks& checks) {
    std::vector<DcfEntryWrite> writes;
    for (const DcfSignatureCheck& check : checks) {
        if (check.computed) {
            writes.push_back(
                {check.layout->stored, *check.computed, SignatureText(*check.computed)});
        }
    }
    return writes;
}

} // namespace

DcfSigning SignDcf(const DcfDocument& document, std::optional<int> nodeId,
                   MessageLanguage language) {
    DcfSigning signing;
    const DcfChecks checks = CheckDcf(document, nodeId, language);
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
    signing.changes = std::move(rewrite.changes);
    signing.outcome =
        signing.changes.empty() ? DcfSigning::Outcome::AlreadyCorrect : DcfSigning::Outcome::Signed;
    signing.text = std::move(rewrite.text);
    return signing;
}
