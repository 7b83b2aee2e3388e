#pragma once

// What a configuration file's document says, as one text to compare: the line end, whether it
// has an object's section, every kept section with its keys, values, lines and repeats, and
// every repeat the reading noted.

#include "dcf/DcfDocument.h"

#include <string>
#include <string_view>

namespace dcf_document_summary {

inline std::string SummaryOf(const DcfDocument& document) {
    std::string text = std::string(document.LineEnd()) + (document.HasObjectSection() ? "O" : "-");
    for (const DcfSection& section : document.Sections()) {
        text += "\n[" + section.name + "]@" + std::to_string(section.line) + " repeat " +
                std::to_string(document.RepeatLine(section)) + (section.cut ? " cut" : "");
        for (const DcfKey& key : section.keys) {
            text += "\n  " + key.name + "=" + std::string(key.value) + "@" +
                    std::to_string(key.line) + (DcfDocument::RepeatOf(section, key) ? "+" : "");
        }
    }
    for (const DcfRepeat& repeat : document.Repeats()) {
        text += "\nrepeat " + repeat.name + " " + std::to_string(repeat.firstLine) + " " +
                std::to_string(repeat.repeatLine);
    }
    return text + "\nnot listed " + std::to_string(document.RepeatsNotListed()) +
           (document.NamesUnchecked() ? " unchecked" : "");
}

/// The text read in pieces of pieceSize bytes, and read again where the reading asks.
inline DcfDocument ReadInPieces(std::string_view text, std::size_t pieceSize,
                                const DcfInterest& interest = SignatureInterest()) {
    DcfDocument::PieceReader reader(interest);
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        reader.Feed(text.substr(at, pieceSize));
    }
    if (reader.Finish()) {
        for (std::size_t at = 0; at < text.size(); at += pieceSize) {
            reader.FeedAgain(text.substr(at, pieceSize));
        }
    }
    return reader.Document();
}

} // namespace dcf_document_summary
