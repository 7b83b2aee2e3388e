#pragma once

// What every signature's check does with the file, whatever the record: read one entry's value,
// judge it by its data type and the values it may take, read the stored signature, and come to a
// verdict. The checks of the sensor's signatures and of any device's SRDOs are made of these.

#include "DcfCheck.h"
#include "DcfEntries.h"
#include "signature/FieldRule.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// How one entry came out of the file.
struct DcfEntryReading {
    enum class Outcome {
        Value,
        Missing,
        NeedsNodeId,
        Unreadable,
        /// The file describes the entry in a way that cannot be relied on.
        Faulty,
    } outcome = Outcome::Missing;
    std::int64_t value = 0;
    /// "1301sub5, line 12", for messages.
    std::string where;
    DcfEntry entry;
};

DcfEntryReading ReadDcfEntry(const DcfDocument& document, const ObjectEntry& id,
                             std::optional<int> nodeId, Language language);

/// One parameter of a record as a check judges it.
struct DcfParameter {
    ObjectEntry entry;
    /// The parameter's name in messages.
    std::string_view name;
    /// Bytes in the record: the range of an entry whose DataType the file does not give.
    std::size_t width;
    AcceptedValues accepted;
    Conversion conversion = Conversion::Signed;
};

/// Problems of one signature, sorted by how they decide the verdict.
struct DcfProblems {
    std::vector<std::string> refused;
    std::vector<std::string> incomplete;
    Language language = kEnglish;

    void Refuse(std::string text) { refused.push_back(std::move(text)); }
    void Lack(std::string text) { incomplete.push_back(std::move(text)); }
    std::string Say(Message message, std::initializer_list<std::string_view> args = {}) const {
        return ::Say(message, language, args);
    }
};

/// The parameter's value wherever the file gives a number, accepted or not; what is wrong with
/// it goes to the problems.
std::optional<std::int64_t> CheckDcfParameter(const DcfDocument& document,
                                              const DcfParameter& parameter,
                                              std::optional<int> nodeId, DcfProblems& problems);

/// Refuses another value than the fixed one where the file gives the entry; the reason's %1 is
/// where and what ("1301sub4, line 9: 255 (0xFF)"), %2 the fixed value. A file without the entry
/// leaves the device's own.
void CheckFixedEntry(const DcfDocument& document, const ObjectEntry& id, std::int64_t fixed,
                     std::optional<int> nodeId, DcfProblems& problems, Message reason);

/// Reads the stored signature into the check. A text that is no 16-bit number is a signature the
/// device would not accept: it differs from every computed one, and unreadable says so.
void ReadStoredSignature(const DcfDocument& document, const ObjectEntry& stored,
                         std::optional<int> nodeId, DcfSignatureCheck& check, DcfProblems& problems,
                         std::string& unreadable);

/// The verdict: refused or incomplete by the problems, else the signature computed and compared
/// with the stored one.
void JudgeSignature(const DcfProblems& problems, const std::string& unreadable,
                    const std::function<std::uint16_t()>& compute, DcfSignatureCheck& check);

/// Whether the file gives the entry a value, or a description that cannot be relied on.
bool DescribesEntry(const DcfDocument& document, const ObjectEntry& entry);

/// Whether the file gives the entry a value of its own (not one a compact array shares among its
/// sub-entries), or a description that cannot be relied on: where it is a signature, a master
/// downloads it.
bool StoresOwnValue(const DcfDocument& document, const ObjectEntry& entry);
