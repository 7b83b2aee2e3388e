/*
 * Finds section lines and counts lines in a text that arrives in pieces, without walking every
 * line. Feed cuts each piece into 64-byte blocks, Classify turns a block into bit masks, and
 * ScanBlock counts the line ends from them, calling ReadBlockLines where a "[" or the first line
 * end needs a closer look. A section line goes through EndSectionLine to the sink, whose answer
 * decides whether the bytes from there on are sent to it. What a piece leaves undecided is kept in
 * members for the next one, so pieces must come in text order, with Finish after the last.
 */
#include "DcfScanner.h"

#include "common/IniText.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KVX_SCAN_WITH_SSE2 1
#endif

namespace {

constexpr std::size_t kBlockSize = 64;

/// Where the first line end at or after from stands, or the piece's size.
std::size_t LineEndFrom(std::string_view piece, std::size_t from) {
    // The start may equal the piece's size, which finds nothing and returns the size; a larger one
    // would be out of range.
    const auto end =
        std::find_if(piece.begin() + static_cast<std::ptrdiff_t>(from), piece.end(), IsLineEnd);
    return static_cast<std::size_t>(end - piece.begin());
}

/// Bits below bit.
constexpr std::uint64_t Below(std::size_t bit) {
    // Shifting a 64-bit value by 64 is undefined, so a full block gets all ones. Below(3) is
    // binary 111.
    return bit >= kBlockSize ? ~std::uint64_t{0} : (std::uint64_t{1} << bit) - 1;
}

/// The bits set. std::popcount becomes a library call where the processor's instruction may be
/// missing (plain x86-64); this is a handful of instructions inline.
constexpr std::size_t CountBits(std::uint64_t bits) {
    // Sums bits in pairs, then in fours, then in bytes; the multiplication adds all eight bytes
    // into the top one. The largest sum, 64, fits in that byte.
    bits -= bits >> 1 & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
}

#ifdef KVX_SCAN_WITH_SSE2
DcfScanner::BlockMasks Classify(const char* block) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i bracket = _mm_set1_epi8('[');
    DcfScanner::BlockMasks masks;
    for (std::size_t part = 0; part < kBlockSize / 16; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto bits = [&](__m128i wanted) {
            const auto found =
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
            // Widened before the shift, which reaches 48 for the last part and would be undefined
            // on 32 bits.
            return static_cast<std::uint64_t>(found) << (16 * part);
        };
        masks.lineFeeds |= bits(lineFeed);
        masks.returns |= bits(carriageReturn);
        masks.brackets |= bits(bracket);
    }
    return masks;
}
#else
DcfScanner::BlockMasks Classify(const char* block) {
    DcfScanner::BlockMasks masks;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        masks.lineFeeds |= static_cast<std::uint64_t>(block[i] == '\n') << i;
        masks.returns |= static_cast<std::uint64_t>(block[i] == '\r') << i;
        masks.brackets |= static_cast<std::uint64_t>(block[i] == '[') << i;
    }
    return masks;
}
#endif

} // namespace

// Most blocks hold neither a "[" nor the first line end: for them, this is all there is to do.
inline void DcfScanner::ScanBlock(std::string_view piece, std::size_t at, const BlockMasks& masks,
                                  std::size_t length) {
    // Bit i says that byte i - 1 is a "\r"; for bit 0 that byte lies in the block or piece before.
    // In "a\r\nb" the "\r" is bit 1 and the "\n" bit 2, which is masked out below, so the pair
    // counts as one line end.
    const std::uint64_t afterReturns =
        masks.returns << 1 | static_cast<std::uint64_t>(afterReturn_);
    // A "\r" ends its line; a "\n" does unless it completes a "\r\n".
    const std::uint64_t lineEnds = masks.returns | (masks.lineFeeds & ~afterReturns);
    if ((masks.brackets & Below(length)) != 0 || (firstLineEnd_.empty() && lineEnds != 0)) {
        ReadBlockLines(piece, at, masks, length, lineEnds, afterReturns);
    }
    // Added only after ReadBlockLines, which numbers its lines from the count before this block.
    lineEnds_ += CountBits(lineEnds);
    afterReturn_ = (masks.returns >> (length - 1) & 1) != 0;
    afterLineEnd_ = ((masks.returns | masks.lineFeeds) >> (length - 1) & 1) != 0;
}

void DcfScanner::ReadBlockLines(std::string_view piece, std::size_t at, const BlockMasks& masks,
                                std::size_t length, std::uint64_t lineEnds,
                                std::uint64_t afterReturns) {
    // A line starts after a whole line end, so the "\n" of a "\r\n" is not a start itself. For
    // "\r\n[" the shift gives bits 1 and 2, and removing the completion at bit 1 leaves the "[" at
    // bit 2.
    const std::uint64_t completions = masks.lineFeeds & afterReturns;
    const std::uint64_t lineStarts =
        ((lineEnds | completions) << 1 | static_cast<std::uint64_t>(afterLineEnd_)) & ~completions;
    if (firstLineEnd_.empty() && !firstReturnOpen_ && lineEnds != 0) {
        NoteFirstLineEnd(piece, at + static_cast<std::size_t>(std::countr_zero(lineEnds)));
    }
    // Clearing the lowest set bit each round visits the brackets from left to right, so the sink
    // gets the sections in file order.
    for (std::uint64_t brackets = masks.brackets & Below(length); brackets != 0;
         brackets &= brackets - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(brackets));
        if ((lineStarts >> bit & 1) == 0 && !OpensLineAfterBlanks(piece, at + bit)) {
            continue;
        }
        // The line most often ends in the same block.
        const std::uint64_t endsAfter =
            (masks.lineFeeds | masks.returns) & ~Below(bit + 1) & Below(length);
        const std::size_t lineEnd = endsAfter != 0
                                        ? at + static_cast<std::size_t>(std::countr_zero(endsAfter))
                                        : LineEndFrom(piece, at + length);
        // With 10 line ends before the block and 2 in it before the "[", the line is number 13.
        ReadSectionLine(piece, at + bit, lineEnd, lineEnds_ + CountBits(lineEnds & Below(bit)) + 1);
    }
}

void DcfScanner::Feed(std::string_view piece) {
    if (piece.empty()) {
        return;
    }
    NoteByteOrderMark(piece);
    // The piece before ended in the "\r" of the first line end; the first byte here tells whether
    // a "\n" belongs to it.
    if (firstReturnOpen_) {
        firstLineEnd_ = LineEndOf('\r', piece.front());
        firstReturnOpen_ = false;
    }
    sentFrom_ = 0;
    // Saved now because NoteLineTail overwrites blanksOnly_ at the end of the piece, while the
    // block scan still asks about its start.
    blanksBefore_ = blanksOnly_;
    // A line held over from the piece before must reach the sink ahead of the sections the block
    // scan finds here.
    if (inSectionLine_) {
        ContinueSectionLine(piece);
    }
    std::size_t at = 0;
    for (; at + kBlockSize <= piece.size(); at += kBlockSize) {
        ScanBlock(piece, at, Classify(piece.data() + at), kBlockSize);
    }
    if (at < piece.size()) {
        // Classify reads 64 bytes whatever is left, so the rest is copied out to keep it from
        // reading past the piece. The zeros after it match none of the three characters. A piece
        // of 150 bytes gives two full blocks and one of 22 bytes.
        char padded[kBlockSize] = {};
        std::memcpy(padded, piece.data() + at, piece.size() - at);
        ScanBlock(piece, at, Classify(padded), piece.size() - at);
    }
    if (wanted_) {
        SendContent(piece, piece.size());
    }
    // Must run before offset_ moves on, as it compares positions counted from the start of this
    // piece.
    NoteLineTail(piece);
    offset_ += piece.size();
}

void DcfScanner::Finish() {
    // A section line that ends with the text has no line end to complete it, so it is reported
    // here.
    if (inSectionLine_) {
        inSectionLine_ = false;
        EndSectionLine(held_, heldClosed_, pending_);
    }
    if (firstReturnOpen_) {
        firstLineEnd_ = LineEndOf('\r', '\0');
        firstReturnOpen_ = false;
    }
}

std::string_view DcfScanner::FirstLineEnd() const {
    return firstLineEnd_;
}

bool DcfScanner::OpensLineAfterBlanks(std::string_view piece, std::size_t at) const {
    std::size_t start = at;
    while (start > 0 && IsBlank(piece[start - 1])) {
        --start;
    }
    // Only blanks back to the start of the piece: the text before it decides.
    if (start == 0) {
        return blanksBefore_;
    }
    return IsLineEnd(piece[start - 1]) || offset_ + start == FirstLineStart();
}

void DcfScanner::ReadSectionLine(std::string_view piece, std::size_t at, std::size_t lineEnd,
                                 std::size_t number) {
    DcfSectionLine line;
    line.number = number;
    line.offset = offset_ + at;
    if (lineEnd < piece.size()) {
        if (wanted_) {
            SendContent(piece, at);
        }
        // The new section's content starts at its "[". Should the line turn out to be no section
        // line, wanted_ stays as it is and these bytes still go to the section before.
        sentFrom_ = at;
        EndSectionLine(piece.substr(at, lineEnd - at), false, line);
        return;
    }
    // Its bytes go out as content as any other, and the sink takes them back if it is one.
    inSectionLine_ = true;
    held_.clear();
    heldClosed_ = false;
    pending_ = line;
    HoldSectionLine(piece.substr(at));
    if (wanted_) {
        SendContent(piece, piece.size());
        pending_.sentBefore = piece.size() - at;
    }
}

void DcfScanner::ContinueSectionLine(std::string_view piece) {
    // A piece that starts with a line end adds nothing to the held line and completes it.
    const auto end = std::find_if(piece.begin(), piece.end(), IsLineEnd);
    const auto length = static_cast<std::size_t>(end - piece.begin());
    HoldSectionLine(piece.substr(0, length));
    if (wanted_) {
        SendContent(piece, length);
        pending_.sentBefore += length;
    }
    if (end != piece.end()) {
        inSectionLine_ = false;
        EndSectionLine(held_, heldClosed_, pending_);
        if (wanted_) {
            sentFrom_ = length;
        }
    }
}

void DcfScanner::HoldSectionLine(std::string_view part) {
    // "[" and the longest name compared, then "]".
    const std::size_t room = kSectionNameMax + 2 - std::min(held_.size(), kSectionNameMax + 2);
    // With 250 bytes held there is room for 8 more, and none once 258 are held, so memory stays
    // bounded however long the line is. A "]" past the kept bytes is only remembered in
    // heldClosed_.
    held_.append(part.substr(0, room));
    heldClosed_ =
        heldClosed_ || part.substr(std::min(room, part.size())).find(']') != std::string_view::npos;
}

void DcfScanner::EndSectionLine(std::string_view text, bool closedLater, DcfSectionLine line) {
    const auto name = SectionName(text);
    if (!name && !closedLater) {
        return;
    }
    // Held lines keep the "[", kSectionNameMax bytes and the "]": a longer name is cut however
    // the text came in pieces.
    line.cut = !name || text.find(']') - 1 > kSectionNameMax;
    if (!line.cut) {
        line.name = *name;
    }
    wanted_ = sink_.Section(line);
}

void DcfScanner::SendContent(std::string_view piece, std::size_t end) {
    if (end > sentFrom_) {
        sink_.Content(piece.substr(sentFrom_, end - sentFrom_));
    }
    sentFrom_ = end;
}

void DcfScanner::NoteByteOrderMark(std::string_view piece) {
    // The count grows only while each byte so far has matched, so a mark split over several pieces
    // is still recognised, and one wrong byte stops it for good.
    for (std::size_t at = offset_; at < kByteOrderMark.size() && at - offset_ < piece.size();
         ++at) {
        if (markMatched_ == at && piece[at - offset_] == kByteOrderMark[at]) {
            ++markMatched_;
        }
    }
}

void DcfScanner::NoteFirstLineEnd(std::string_view piece, std::size_t at) {
    // A "\r" at the piece's end may be the start of a "\r\n": the next piece tells.
    if (piece[at] == '\r' && at + 1 == piece.size()) {
        firstReturnOpen_ = true;
    } else {
        firstLineEnd_ = LineEndOf(piece[at], at + 1 < piece.size() ? piece[at + 1] : '\0');
    }
}

void DcfScanner::NoteLineTail(std::string_view piece) {
    std::size_t start = piece.size();
    while (start > 0 && IsBlank(piece[start - 1])) {
        --start;
    }
    // A piece of nothing but blanks leaves the answer as it was. After "abc\n  " it is true, after
    // "abc  " false.
    blanksOnly_ = start == 0 ? blanksBefore_
                             : IsLineEnd(piece[start - 1]) || offset_ + start == FirstLineStart();
}

std::size_t DcfScanner::FirstLineStart() const {
    // A partly matched mark counts as text of the first line.
    return markMatched_ == kByteOrderMark.size() ? kByteOrderMark.size() : 0;
}
