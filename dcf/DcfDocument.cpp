/*
 * Turns a text into sections and keys: the scanner reports section lines to the Builder, which
 * fills the document. The constructor does this in one go for a text held whole. PieceReader
 * spreads the same steps over calls, in the order Feed, Finish, FeedAgain if Finish returned true,
 * then Document. The Find methods search the result.
 */
#include "DcfDocument.h"

#include "DcfDocumentBuilder.h"
#include "DcfEntryBit.h"
#include "DcfKeys.h"
#include "DcfScanner.h"
#include "common/IniText.h"
#include "signature/SignatureLayouts.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

const DcfInterest& SignatureInterest() {
    static const DcfInterest interest = [] {
        DcfInterest kept;
        // Interest goes by index alone, so one entry of an object keeps the sections of all its
        // sub-indices.
        const auto keep = [&](const ObjectEntry& entry) { kept.objects.set(entry.index); };
        for (const SignatureLayout& layout : SignatureLayouts) {
            keep(layout.stored);
            for (const FieldRule& field : layout.fields) {
                keep(field.entry);
            }
            for (const RecordConstant& constant : layout.constants) {
                if (constant.mirrors) {
                    keep(*constant.mirrors);
                }
            }
        }
        // Whether the device takes its configuration as valid, which a record states.
        kept.objects.set(ObjectIndex::kSrdoConfigurationValid);
        kept.names.assign(kDescriptionSections.begin(), kDescriptionSections.end());
        kept.names.insert(kept.names.end(), kCommissioningSections.begin(),
                          kCommissioningSections.end());
        return kept;
    }();
    return interest;
}

DcfDocument::DcfDocument(std::string text, const DcfInterest& interest)
    : text_(std::make_shared<const std::string>(std::move(text))) {
    Builder builder(*this, interest);
    DcfScanner scanner(builder);
    scanner.Feed(*text_);
    scanner.Finish();
    builder.Finish(scanner.FirstLineEnd());
    if (builder.NeedsFirstLines()) {
        DcfScanner again(builder.FirstLines());
        again.Feed(*text_);
        again.Finish();
        builder.PlaceRepeats();
    }
}

const std::string& DcfDocument::Text() const {
    if (!text_) {
        throw std::logic_error("the document holds only the sections it keeps");
    }
    return *text_;
}

std::shared_ptr<const std::string> DcfDocument::SharedText() const {
    // Called for its exception when no text is held.
    Text();
    return text_;
}

const DcfSection* DcfDocument::FindSection(std::string_view name) const {
    const auto found = std::ranges::find_if(
        sections_, [name](const DcfSection& section) { return SameName(section.name, name); });
    return found == sections_.end() ? nullptr : &*found;
}

// Finds an entry in any spelling, [1301SUB01] as well as [1301sub1], which the search by name
// tells apart.
const DcfSection* DcfDocument::FindSection(const DcfSectionId& id) const {
    const auto found = byId_.find(EntryBit(id));
    return found == byId_.end() ? nullptr : &sections_[found->second];
}

const DcfKey* DcfDocument::FindKey(const DcfSection& section, std::string_view name) {
    const auto found = std::ranges::find_if(
        section.keys, [name](const DcfKey& key) { return SameName(key.name, name); });
    return found == section.keys.end() ? nullptr : &*found;
}

// The section must be an element of this document's Sections(), not a copy, since its address
// gives its place.
std::size_t DcfDocument::RepeatLine(const DcfSection& section) const {
    return repeatLines_[static_cast<std::size_t>(&section - sections_.data())];
}

const DcfKey* DcfDocument::RepeatOf(const DcfSection& section, const DcfKey& key) {
    return key.repeatIndex == 0 ? nullptr : &section.keys[key.repeatIndex];
}

class DcfDocument::PieceReader::Reading {
public:
    explicit Reading(const DcfInterest& interest) : builder(document, interest), scanner(builder) {}

    // Members are constructed in this order, which the references need: builder refers to
    // document, and scanner to builder.
    DcfDocument document;
    Builder builder;
    DcfScanner scanner;
    std::optional<DcfScanner> again;
};

DcfDocument::PieceReader::PieceReader(const DcfInterest& interest)
    : reading_(std::make_unique<Reading>(interest)) {}

DcfDocument::PieceReader::~PieceReader() = default;

void DcfDocument::PieceReader::Feed(std::string_view piece) {
    reading_->scanner.Feed(piece);
}

bool DcfDocument::PieceReader::Finish() {
    reading_->scanner.Finish();
    reading_->builder.Finish(reading_->scanner.FirstLineEnd());
    if (!reading_->builder.NeedsFirstLines()) {
        return false;
    }
    reading_->again.emplace(reading_->builder.FirstLines());
    return true;
}

void DcfDocument::PieceReader::FeedAgain(std::string_view piece) {
    reading_->again->Feed(piece);
}

DcfDocument DcfDocument::PieceReader::Document() {
    if (reading_->again) {
        reading_->again->Finish();
        reading_->builder.PlaceRepeats();
    }
    // Key values are views into the copied sections. Moving the deque leaves its strings where
    // they are, so the views stay valid. The reader has no document to give after this.
    return std::move(reading_->document);
}
