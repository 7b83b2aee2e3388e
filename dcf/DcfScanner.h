#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A master's configuration file for a whole machine runs to tens of megabytes, of which a
// signature needs a few sections. The scanner finds the section lines and counts the lines of the
// rest without reading them one by one, so that a file is checked at about the speed it is read.

/// A "[name]" line as the INI text rules read it (common/IniText.h).
struct DcfSectionLine {
    /// Without the blanks around it; valid during the call only.
    std::string_view name;
    /// Counted from 1.
    std::size_t number = 0;
    /// Where the "[" stands in the whole text.
    std::size_t offset = 0;
    /// The name was longer than kSectionNameMax and is cut there.
    bool cut = false;
    /// Bytes of this line that the sink already received as content of the section before it.
    std::size_t sentBefore = 0;
};

/// Receives the sections of a text, in file order.
class DcfScanSink {
public:
    virtual ~DcfScanSink() = default;
    /// A section line; true when the sink wants the section's bytes as content.
    virtual bool Section(const DcfSectionLine& line) = 0;
    /// The next bytes of a wanted section: from its "[" up to the "[" of the next section line.
    virtual void Content(std::string_view bytes) = 0;
};

/// Longer section names are not compared: no entry's or known section's name comes near.
inline constexpr std::size_t kSectionNameMax = 256;

/// Reads a text handed over in pieces of any size, 64 bytes at a time: lines end at "\n", "\r\n"
/// or a lone "\r", a UTF-8 byte-order mark before the first line is no part of it, and a line
/// whose first character that is not a blank is "[" and that holds a "]" is a section line.
class DcfScanner {
public:
    explicit DcfScanner(DcfScanSink& sink) : sink_(sink) {}

    void Feed(std::string_view piece);
    /// After the last piece.
    void Finish();

    /// "\r\n", "\n" or "\r" as the first line ends; empty while no line has ended.
    std::string_view FirstLineEnd() const;

    /// Where line feeds, carriage returns and "[" stand in 64 bytes: bit i for byte i.
    struct BlockMasks {
        std::uint64_t lineFeeds = 0;
        std::uint64_t returns = 0;
        std::uint64_t brackets = 0;
    };

private:
    /// Counts the block's lines, and reads it further where it holds a "[" or the first line end.
    void ScanBlock(std::string_view piece, std::size_t at, const BlockMasks& masks,
                   std::size_t length);
    void ReadBlockLines(std::string_view piece, std::size_t at, const BlockMasks& masks,
                        std::size_t length, std::uint64_t lineEnds, std::uint64_t afterReturns);
    /// Whether the "[" at piece[at], not at a line start, has only blanks before it on its line.
    bool OpensLineAfterBlanks(std::string_view piece, std::size_t at) const;
    /// Reads the section line whose "[" stands at piece[at] and that ends at lineEnd, or starts
    /// holding it when it runs on into the next piece (lineEnd is the piece's size).
    void ReadSectionLine(std::string_view piece, std::size_t at, std::size_t lineEnd,
                         std::size_t number);
    void ContinueSectionLine(std::string_view piece);
    void HoldSectionLine(std::string_view part);
    void EndSectionLine(std::string_view text, bool closedLater, DcfSectionLine line);
    void SendContent(std::string_view piece, std::size_t end);
    void NoteByteOrderMark(std::string_view piece);
    /// The line end at piece[at] is the text's first.
    void NoteFirstLineEnd(std::string_view piece, std::size_t at);
    void NoteLineTail(std::string_view piece);
    /// Where the first line starts: after a byte-order mark, if any.
    std::size_t FirstLineStart() const;

    DcfScanSink& sink_;
    /// Bytes fed before the current piece, and the line ends counted in them.
    std::size_t offset_ = 0;
    std::size_t lineEnds_ = 0;
    /// The last byte fed was "\r"; was "\r" or "\n", or nothing was fed yet.
    bool afterReturn_ = false;
    bool afterLineEnd_ = true;
    /// The line the last byte fed belongs to holds nothing but blanks so far; and so at the start
    /// of the current piece.
    bool blanksOnly_ = true;
    bool blanksBefore_ = true;
    /// How many of the text's first bytes match a byte-order mark.
    std::size_t markMatched_ = 0;
    /// A section line that runs on past the piece it started in: its first bytes, whether a "]"
    /// came after them, where it started, and how many of its bytes went out as content.
    bool inSectionLine_ = false;
    std::string held_;
    bool heldClosed_ = false;
    DcfSectionLine pending_;
    /// The current section's bytes go to the sink; from where in the piece they are not sent yet.
    bool wanted_ = false;
    std::size_t sentFrom_ = 0;
    /// The first line end: nothing yet, "\n", "\r\n", "\r", or a "\r" whose next byte is still
    /// to come.
    std::string_view firstLineEnd_;
    bool firstReturnOpen_ = false;
};
