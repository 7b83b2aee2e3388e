#pragma once

// A second, deliberately plain model of the SRDOs of any CANopen Safety device: the record of one
// SRDO laid out byte by byte from the published object layout (direction, SCT, SRVT, COB-ID 1,
// COB-ID 2, mapping count, then sub-index and value of each mapping entry, little-endian), its
// signature by the bitwise CRC of SignatureReference.h, and a device configuration file that
// configures a set of SRDOs. It includes none of the program's headers.

#include "SignatureReference.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace srdo_reference {

struct Srdo {
    int number = 1;
    unsigned direction = 1;
    unsigned refreshTime = 25;
    unsigned validationTime = 20;
    std::uint32_t cobId1 = 0x101;
    std::uint32_t cobId2 = 0x102;
    std::vector<std::uint32_t> mapping;
};

inline void Put(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline std::vector<std::uint8_t> Record(const Srdo& srdo) {
    std::vector<std::uint8_t> bytes;
    Put(bytes, srdo.direction, 1);
    Put(bytes, srdo.refreshTime, 2);
    Put(bytes, srdo.validationTime, 1);
    Put(bytes, srdo.cobId1, 4);
    Put(bytes, srdo.cobId2, 4);
    Put(bytes, static_cast<std::uint32_t>(srdo.mapping.size()), 1);
    for (std::size_t i = 0; i < srdo.mapping.size(); ++i) {
        Put(bytes, static_cast<std::uint32_t>(i + 1), 1);
        Put(bytes, srdo.mapping[i], 4);
    }
    return bytes;
}

inline std::uint16_t Signature(const Srdo& srdo) {
    return reference::Crc16(Record(srdo));
}

/// "0x" and four upper-case hexadecimal digits.
inline std::string Hex4(std::uint16_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}

/// "1301sub5"
inline std::string EntrySection(unsigned index, unsigned sub) {
    static const char digits[] = "0123456789ABCDEF";
    std::string name;
    for (int shift = 12; shift >= 0; shift -= 4) {
        name += digits[(index >> shift) & 0xF];
    }
    name += "sub";
    if (sub >= 16) {
        name += digits[sub >> 4];
    }
    name += digits[sub & 0xF];
    return name;
}

inline std::string Variable(const std::string& section, const std::string& type,
                            std::uint64_t value) {
    return "[" + section + "]\r\nDataType=" + type +
           "\r\nAccessType=rw\r\nParameterValue=" + std::to_string(value) + "\r\n\r\n";
}

/// Where a file keeps the SRDOs' signatures.
enum class Signatures {
    None,    ///< 13FF described, no signature stored
    OwnSubs, ///< each in its own section "13FFsubN", with the signature the model computes
    Compact, ///< CompactSubObj, each in "13FFValue", with the signature the model computes
};

/// A configuration file of a device whose SRDOs are the given ones; 13FE with valid where given.
inline std::string DcfText(std::span<const Srdo> srdos, Signatures signatures,
                           std::optional<unsigned> valid = std::nullopt) {
    std::string text = "[FileInfo]\r\nFileName=device.dcf\r\n\r\n[DeviceComissioning]\r\n"
                       "NodeID=7\r\n\r\n";
    for (const Srdo& srdo : srdos) {
        const unsigned communication = 0x1300 + srdo.number;
        const unsigned mapping = 0x1380 + srdo.number;
        text += Variable(EntrySection(communication, 1), "0x0005", srdo.direction);
        text += Variable(EntrySection(communication, 2), "0x0006", srdo.refreshTime);
        text += Variable(EntrySection(communication, 3), "0x0005", srdo.validationTime);
        text += Variable(EntrySection(communication, 4), "0x0005", 254);
        text += Variable(EntrySection(communication, 5), "0x0007", srdo.cobId1);
        text += Variable(EntrySection(communication, 6), "0x0007", srdo.cobId2);
        text += Variable(EntrySection(mapping, 0), "0x0005", srdo.mapping.size());
        for (std::size_t i = 0; i < srdo.mapping.size(); ++i) {
            text += Variable(EntrySection(mapping, static_cast<unsigned>(i + 1)), "0x0007",
                             srdo.mapping[i]);
        }
    }
    if (valid) {
        text += "[13FE]\r\nObjectType=0x7\r\nDataType=0x0005\r\nAccessType=rw\r\n"
                "ParameterValue=" +
                std::to_string(*valid) + "\r\n\r\n";
    }
    if (signatures == Signatures::Compact) {
        text += "[13FF]\r\nObjectType=0x8\r\nDataType=0x0006\r\nAccessType=rw\r\n"
                "CompactSubObj=64\r\n\r\n[13FFValue]\r\nNrOfEntries=" +
                std::to_string(srdos.size()) + "\r\n";
        for (const Srdo& srdo : srdos) {
            text += std::to_string(srdo.number) + "=" + Hex4(Signature(srdo)) + "\r\n";
        }
        return text;
    }
    text += "[13FF]\r\nObjectType=0x8\r\nSubNumber=65\r\n\r\n";
    for (const Srdo& srdo : srdos) {
        text += "[" + EntrySection(0x13FF, static_cast<unsigned>(srdo.number)) +
                "]\r\nDataType=0x0006\r\nAccessType=rw\r\n";
        if (signatures == Signatures::OwnSubs) {
            text += "ParameterValue=" + Hex4(Signature(srdo)) + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

} // namespace srdo_reference
