#include "DcfSigning.h"

namespace {

std::string Refusals(const std::array<DcfSignatureCheck, 4>& checks) {
    std::string refusals;
    for (const DcfSignatureCheck& check : checks) {
        if (check.verdict == DcfVerdict::Refused || check.verdict == DcfVerdict::Incomplete) {
            if (!refusals.empty()) {
                refusals += '\n';
            }
            refusals.append(check.objects->layout->name)
                .append(" is ")
                .append(VerdictName(check.verdict))
                .append(": ")
                .append(check.message);
        }
    }
    return refusals;
}

} // namespace

std::vector<DcfEntryWrite> SignatureWrites(const std::array<DcfSignatureCheck, 4>& checks) {
    std::vector<DcfEntryWrite> writes;
    for (const DcfSignatureCheck& check : checks) {
        if (check.computed) {
            writes.push_back(
                {check.objects->stored, *check.computed, SignatureText(*check.computed)});
        }
    }
    return writes;
}

DcfSigning SignDcf(const DcfDocument& document, const std::array<DcfSignatureCheck, 4>& checks,
                   std::optional<int> nodeId) {
    DcfSigning signing;
    signing.message = Refusals(checks);
    if (!signing.message.empty()) {
        return signing;
    }
    const std::vector<DcfEntryWrite> writes = SignatureWrites(checks);
    DcfRewrite rewrite = RewriteEntries(document, writes, DcfNodeId(document, nodeId));
    if (rewrite.missingEntry) {
        signing.message = "the file has no entry " + EntryName(*rewrite.missingEntry) +
                          " for the signature; it is not added";
        return signing;
    }
    signing.changes = std::move(rewrite.changes);
    signing.outcome =
        signing.changes.empty() ? DcfSigning::Outcome::AlreadyCorrect : DcfSigning::Outcome::Signed;
    signing.text = std::move(rewrite.text);
    return signing;
}
