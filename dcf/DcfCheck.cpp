/*
 * Judges the signatures a DCF stores against those computed from the parameters it gives, and
 * reports what in the file is ambiguous. CheckDcf settles the node-ID once, then runs
 * CheckSignature for each layout, where parameters, fixed entries and the stored signature gather
 * their faults in one DcfProblems before JudgeSignature decides. The node-ID comes from the caller
 * or from the commissioning sections. There NoNodeIdIn alone decides whether a section names one,
 * so the value taken, the reason given for its lack and the warnings agree.
 */
#include "DcfCheck.h"

#include "DcfEntries.h"
#include "DcfInteger.h"
#include "DcfKeys.h"
#include "DcfParameterCheck.h"
#include "common/IniText.h"
#include "common/PrintableText.h"
#include "signature/AcceptedValuesText.h"
#include "signature/ObjectDictionary.h"
#include "signature/RecordFromValues.h"

#include <algorithm>

namespace {

DcfParameter ParameterOf(const FieldRule& rule) {
    return {rule.entry, rule.name, rule.width, rule.accepted, rule.conversion};
}

/// Refuses the fixed entries the file gives otherwise; true where it gives one so.
bool CheckFixed(const DcfDocument& document, const SignatureLayout& layout,
                std::optional<int> nodeId, DcfProblems& problems) {
    // The list may already hold refusals of parameters, so only its growth tells whether a fixed
    // entry was refused.
    const std::size_t refusedBefore = problems.refused.size();
    for (const RecordConstant& constant : layout.constants) {
        // A constant that mirrors no entry has nothing in the file to be compared with.
        if (constant.mirrors) {
            CheckFixedEntry(document, *constant.mirrors, constant.value, nodeId, problems,
                            Message::NotThisDevice);
        }
    }
    return problems.refused.size() > refusedBefore;
}

// A field without a value counts as 0 rather than being left out, so the numbers keep the places
// of the layout's fields: 5, nothing, 7 becomes 5, 0, 7.
std::vector<std::int64_t> ComputedValues(const DcfSignatureCheck& check) {
    std::vector<std::int64_t> values;
    std::ranges::transform(check.values, std::back_inserter(values),
                           [](const auto& value) { return value.value_or(0); });
    return values;
}

DcfSignatureCheck CheckSignature(const DcfDocument& document, const SignatureLayout& layout,
                                 std::optional<int> nodeId, Language language) {
    DcfSignatureCheck check;
    check.name = layout.name;
    check.entry = layout.stored;
    check.layout = &layout;
    DcfProblems problems;
    problems.language = language;
    // A stored signature is downloaded whatever else the file gives, so it is always judged.
    if (!ConfiguresLayout(document, layout) && !StoresOwnValue(document, layout.stored)) {
        check.message = problems.Say(Message::NoParameterConfigured);
        return check;
    }
    for (const FieldRule& rule : layout.fields) {
        // One value is added per field, readable or not, so check.values runs parallel to
        // layout.fields.
        check.values.push_back(CheckDcfParameter(document, ParameterOf(rule), nodeId, problems));
    }
    check.otherDevice = CheckFixed(document, layout, nodeId, problems);
    std::string unreadable;
    ReadStoredSignature(document, layout.stored, nodeId, check, problems, unreadable);
    // The computation is handed over as a function, to be run only if JudgeSignature calls it. It
    // reads check.values, so the loop over the fields has to come first.
    JudgeSignature(
        problems, unreadable, [&] { return SignatureOfValues(layout, ComputedValues(check)); },
        check);
    return check;
}

/// The section's NodeID key; nullptr where it has none.
const DcfKey* NodeIdKeyIn(const DcfSection* section) {
    return section == nullptr ? nullptr : DcfDocument::FindKey(*section, kNodeIdKey);
}

/// Whether the value is a node-ID from 1 to 127.
std::optional<int> NodeIdValue(const DcfDocument& document, const DcfKey& key) {
    // No node-ID is passed for formulas, because this is the very value that would supply it.
    const DcfInteger id = ParseDcfInteger(document.Value(key), std::nullopt);
    // The range is tested on the parsed number before it is narrowed to int; 0 and 128 both give
    // nothing.
    if (id.error != DcfIntegerError::None || id.value < 1 || id.value > kNodeIdMax) {
        return std::nullopt;
    }
    return static_cast<int>(id.value);
}

/// Why the section names no node-ID; empty where it names one, or has no NodeID at all. Of a key
/// given twice the first counts where both give the same node-ID; two different ones would make
/// $NODEID formulas come out otherwise in readers that take the last. A section given twice may
/// name another in its repeat, which the reading does not keep: it names none.
std::string NoNodeIdIn(const DcfDocument& document, std::string_view sectionName,
                       Language language) {
    const DcfSection* section = document.FindSection(sectionName);
    const DcfKey* key = NodeIdKeyIn(section);
    if (key == nullptr) {
        return {};
    }
    const std::string name = "[" + std::string(sectionName) + "]";
    // RepeatLine gives 0 for a section that is not repeated, so any other number is the line of
    // the repeat.
    if (const std::size_t repeat = document.RepeatLine(*section)) {
        return GivenTwice(language, name, section->line, repeat);
    }
    const DcfKey* repeat = DcfDocument::RepeatOf(*section, *key);
    // The parsed values are compared, not the text. Two values that are both no node-ID count as
    // equal here and are refused by the next test instead, whereas a valid and an invalid one
    // differ.
    if (repeat != nullptr && NodeIdValue(document, *repeat) != NodeIdValue(document, *key)) {
        return Say(Message::DifferentValues, language,
                   {GivenTwice(language, name + " NodeID", key->line, repeat->line)});
    }
    if (!NodeIdValue(document, *key)) {
        return Say(Message::NotANodeId, language,
                   {name + " NodeID" + LineText(language, key->line),
                    PrintableText(document.Value(*key))});
    }
    return {};
}

/// The section's node-ID; nothing where it names none, or may name more than one.
std::optional<int> NodeIdIn(const DcfDocument& document, std::string_view sectionName) {
    const DcfKey* key = NodeIdKeyIn(document.FindSection(sectionName));
    // Only whether there is a reason matters here, so the language is arbitrary.
    if (key == nullptr || !NoNodeIdIn(document, sectionName, kEnglish).empty()) {
        return std::nullopt;
    }
    return NodeIdValue(document, *key);
}

/// Whether the repeat is of a section that gives the node-ID, or of its NodeID key, and leaves
/// the file without one.
bool LosesNodeId(const DcfDocument& document, const DcfRepeat& repeat) {
    const std::string_view name = repeat.name;
    const std::size_t slash = name.find('/');
    // A name with a slash is a repeated key, which matters only if that key is NodeID; one without
    // a slash is a repeated section.
    if (slash != std::string_view::npos && !SameName(name.substr(slash + 1), kNodeIdKey)) {
        return false;
    }
    return std::ranges::any_of(kCommissioningSections, [&](std::string_view section) {
        // NodeIdIn also gives nothing for a section that has no NodeID at all. The last condition
        // rules that out, since such a section had none to lose.
        return SameName(name.substr(0, slash), section) && !NodeIdIn(document, section) &&
               NodeIdKeyIn(document.FindSection(section)) != nullptr;
    });
}

} // namespace

// These words are the same in every language, unlike those of VerdictWords. The switch has no
// default, so that a compiler can warn when a new verdict lacks a case.
std::string_view VerdictName(DcfVerdict verdict) {
    switch (verdict) {
    case DcfVerdict::Ok:
        return "ok";
    case DcfVerdict::Mismatch:
        return "mismatch";
    case DcfVerdict::Absent:
        return "absent";
    case DcfVerdict::Refused:
        return "refused";
    case DcfVerdict::Incomplete:
        return "incomplete";
    case DcfVerdict::NotUsed:
        return "not-used";
    }
    return "absent";
}

std::string_view VerdictWords(DcfVerdict verdict, Language language) {
    switch (verdict) {
    case DcfVerdict::Ok:
        return Text(Message::VerdictOk, language);
    case DcfVerdict::Mismatch:
        return Text(Message::VerdictMismatch, language);
    case DcfVerdict::Refused:
        return Text(Message::VerdictRefused, language);
    case DcfVerdict::Incomplete:
        return Text(Message::VerdictIncomplete, language);
    case DcfVerdict::NotUsed:
        return Text(Message::VerdictNotUsed, language);
    // Absent shares the return after the switch, which also serves a value outside the
    // enumeration.
    case DcfVerdict::Absent:
        break;
    }
    return Text(Message::VerdictAbsent, language);
}

std::optional<int> DcfNodeId(const DcfDocument& document, std::optional<int> given) {
    // The caller's node-ID wins outright, and the file is then not consulted.
    if (given) {
        return given;
    }
    const std::optional<int> first = NodeIdIn(document, kCommissioningSections[0]);
    const std::optional<int> second = NodeIdIn(document, kCommissioningSections[1]);
    // Two sections that disagree give none rather than a preference: 5 and 7 yield nothing, while
    // 5 in either one alone yields 5.
    if (first && second && *first != *second) {
        return std::nullopt;
    }
    return first ? first : second;
}

// Meant for a document from which DcfNodeId has just taken none. When both sections name a
// node-ID, this reports that they differ without comparing them, so after a success the text would
// be wrong.
std::string WhyNoNodeId(const DcfDocument& document, Language language) {
    std::string reasons;
    for (const std::string_view section : kCommissioningSections) {
        const std::string reason = NoNodeIdIn(document, section, language);
        if (!reason.empty()) {
            reasons += (reasons.empty() ? "" : "; ") + reason;
        }
    }
    // A fault within a section is reported ahead of the general texts, and faults in both sections
    // are joined with "; ".
    if (!reasons.empty()) {
        return reasons;
    }
    if (NodeIdIn(document, kCommissioningSections[0]) &&
        NodeIdIn(document, kCommissioningSections[1])) {
        return Say(Message::NodeIdsDiffer, language,
                   {"[" + std::string(kCommissioningSections[0]) + "]",
                    "[" + std::string(kCommissioningSections[1]) + "]"});
    }
    return std::string(Text(Message::NoNodeIdNamed, language));
}

bool ConfiguresLayout(const DcfDocument& document, const SignatureLayout& layout) {
    return std::ranges::any_of(layout.fields, [&](const FieldRule& field) {
        // Shared fields do not count, so a file that describes only those leaves this layout
        // unconfigured.
        return !IsSharedField(field) && DescribesEntry(document, field.entry);
    });
}

// One known description section or one object section is enough; nothing is said about whether
// their contents are right.
bool IsDeviceConfiguration(const DcfDocument& document) {
    const auto describes = [&](std::string_view name) {
        return document.FindSection(name) != nullptr;
    };
    return std::ranges::any_of(kDescriptionSections, describes) || document.HasObjectSection();
}

std::vector<std::string> DcfWarnings(const DcfDocument& document) {
    std::vector<std::string> warnings;
    for (const DcfRepeat& repeat : document.Repeats()) {
        // "Section/Key" for a key.
        const std::size_t slash = repeat.name.find('/');
        // Appended piece by piece: GCC 12 at -O3 warns falsely about "[" + a temporary.
        std::string warning(1, '[');
        // Without a slash, substr(0, npos) is the whole name, so a repeated section prints as
        // "[Name]" and a repeated key as "[Name] Key".
        warning.append(PrintableText(repeat.name.substr(0, slash))).append("]");
        if (slash != std::string::npos) {
            warning.append(" ").append(PrintableText(repeat.name.substr(slash + 1)));
        }
        // The ending depends on LosesNodeId because "the first counts" would be untrue for a
        // NodeID repeated with another value: NodeIdIn then takes neither.
        warning.append(" is given twice (lines ")
            .append(std::to_string(repeat.firstLine))
            .append(" and ")
            .append(std::to_string(repeat.repeatLine))
            .append(LosesNodeId(document, repeat) ? "); no node-ID is taken from it"
                                                  : "); the first counts");
        warnings.push_back(std::move(warning));
    }
    // Repeats beyond those listed appear only as a number, in a single line.
    if (document.RepeatsNotListed() > 0) {
        warnings.push_back("and " + std::to_string(document.RepeatsNotListed()) +
                           " more sections or keys given twice");
    }
    if (document.NamesUnchecked()) {
        warnings.push_back("more sections with names that are not an entry's than are compared; "
                           "repeats among the later ones are not reported");
    }
    return warnings;
}

// A signature that is absent or not used counts as right, so a true result does not mean that one
// was found and matched. Mismatch, Refused and Incomplete make it false.
bool SignatureRight(const DcfSignatureCheck& check) {
    return check.verdict == DcfVerdict::Ok || check.verdict == DcfVerdict::Absent ||
           check.verdict == DcfVerdict::NotUsed;
}

bool SignaturesRight(std::span<const DcfSignatureCheck> checks) {
    // An empty span counts as right.
    return std::ranges::all_of(checks, SignatureRight);
}

DcfChecks CheckDcf(const DcfDocument& document, std::optional<int> nodeId, Language language) {
    // Settled once, so that all layouts are judged with the same node-ID. It may be empty, and is
    // passed on as such.
    const std::optional<int> id = DcfNodeId(document, nodeId);
    DcfChecks checks;
    for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
        // Result i belongs to SignatureLayouts[i], whatever its verdict.
        checks[i] = CheckSignature(document, SignatureLayouts[i], id, language);
    }
    return checks;
}
