/*
 * Checks that reading a file in pieces gives the same result as reading it whole, wherever the
 * pieces are split. The scanner's section lines, collected by a sink, are compared with those of
 * the line-by-line INI reader on random texts, and documents are compared through their summaries.
 * Two further tests fix the limit on the length of section names and how repeated sections are
 * reported.
 */
#include "dcf/DcfScanner.h"

#include "common/IniText.h"
#include "dcf/DcfDocument.h"
#include "support/DcfDocumentSummary.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using dcf_document_summary::ReadInPieces;
using dcf_document_summary::SummaryOf;

/// A section line as found: name, line number, where its "[" stands.
using Found = std::tuple<std::string, std::size_t, std::size_t>;

/// The section lines found, and how the first line ends.
class Recorder : public DcfScanSink {
public:
    // The name is copied, so the record does not depend on the scanner's memory after the call. A
    // cut name is recorded as "<cut>", the mark ReadLineByLine uses too, so the comparison does
    // not depend on how much of it was kept.
    bool Section(const DcfSectionLine& line) override {
        found.emplace_back(line.cut ? "<cut>" : std::string(line.name), line.number, line.offset);
        return false;
    }
    void Content(std::string_view) override {}

    std::vector<Found> found;
};

// Feeds the text in pieces of pieceSize, the last one shorter where the text does not divide
// evenly. Finish has to follow the last piece, as a last line without a line end is complete only
// then.
std::pair<std::vector<Found>, std::string_view> Scanned(std::string_view text,
                                                        std::size_t pieceSize) {
    Recorder recorder;
    DcfScanner scanner(recorder);
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        scanner.Feed(text.substr(at, pieceSize));
    }
    scanner.Finish();
    return {recorder.found, scanner.FirstLineEnd()};
}

/// The section lines as the INI text reader reads them, line by line.
std::vector<Found> ReadLineByLine(std::string_view text) {
    std::vector<Found> found;
    for (const IniLine& line : IniLines(text)) {
        if (line.kind == IniLineKind::Section) {
            const std::size_t offset =
                static_cast<std::size_t>(line.text.data() - text.data()) + line.text.find('[');
            found.emplace_back(line.name.size() > kSectionNameMax ? "<cut>"
                                                                  : std::string(line.name),
                               line.number, offset);
        }
    }
    return found;
}

/// Texts made of the characters that matter to lines and sections, in every piece size.
TEST(DcfScanner, RandomTextsInPieces_SameLinesAsLineByLine) {
    // The NUL is given with its length, since a string_view made from the bare literal would end
    // before it and be empty.
    const std::string_view parts[] = {
        "[", "]", " ", "\t", "\r",           "\n",         "\r\n",
        "a", "1", "=", ";",  "\xEF\xBB\xBF", "[1301sub1]", std::string_view("\0", 1)};
    // The seed is fixed and the numbers are taken with %, not through a standard distribution,
    // whose results differ between libraries. A failing text therefore comes up again on the next
    // run.
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t length = random() % 300;
        while (text.size() < length) {
            text += parts[random() % std::size(parts)];
        }
        const auto expected = std::pair(ReadLineByLine(text), IniLineEnd(text, ""));
        // Size 1 splits every CRLF and byte order mark, 63 to 65 lie around a power of two, and
        // 1000 takes each text whole, as none grows beyond 308 bytes.
        for (const std::size_t pieceSize : {1, 2, 5, 63, 64, 65, 1000}) {
            ASSERT_EQ(Scanned(text, pieceSize), expected)
                << "piece size " << pieceSize << ", text: " << testing::PrintToString(text);
        }
    }
}

TEST(DcfScanner, LongNames_CutAtTheLimit) {
    const std::string longest(kSectionNameMax, 'x');
    // A name at the limit, one a character longer, and one that never closes its bracket: the
    // third is no section, so two are found.
    const std::string text = "[" + longest + "]\n[" + longest + "y]\n[" + longest + "yy\n";
    for (const std::size_t pieceSize : {1, 100, 4096}) {
        const std::vector<Found> found = Scanned(text, pieceSize).first;
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(std::get<0>(found[0]), longest);
        EXPECT_EQ(std::get<0>(found[1]), "<cut>");
    }
}

TEST(DcfDocument, ReadInPieces_SameAsWhole) {
    const std::string texts[] = {
        "\xEF\xBB\xBF[FileInfo]\r\nFileName=a.dcf ; x\r\n[2000]\r\n[1301sub1]\r\nParameterValue=1"
        "\r\nParameterValue=2\r\n  [2000]\r\n[1301SUB01]\r\n[DeviceComissioning]\rNodeID=5\r",
        "[13FF]\nCompactSubObj=2\n[13FFValue]\n1=0x10\n01=0x11\n[13ffvalue]\n[Other]\n[other]\n"
        "[2000sub1]\n[2000SUB1]\n[2000sub1]\nParameterValue=[1301]\n",
        "[1301sub1\n[1301sub2] tail\nk=[1301sub3]\n\t [1301sub4]\nk=1\n[1301sub4]",
    };
    for (const std::string& text : texts) {
        const std::string whole = SummaryOf(DcfDocument(text));
        for (const std::size_t pieceSize : {1, 2, 3, 7, 64, 65, 4096}) {
            EXPECT_EQ(SummaryOf(ReadInPieces(text, pieceSize)), whole)
                << "piece size " << pieceSize << "\n"
                << text;
        }
    }
}

TEST(DcfDocument, SectionsNotKept_RepeatsNamedWithBothLines) {
    const DcfDocument document("[2000]\n"      // 1
                               "k=1\n"         // 2
                               "k=2\n"         // 3: a key of a section no signature reads
                               "[Comments]\n"  // 4
                               "[2000sub1]\n"  // 5
                               "[2000SUB01]\n" // 6
                               "[comments]\n"  // 7
                               "[2000]\n");    // 8
    const std::vector<DcfRepeat> repeats = {
        {"2000SUB01", 5, 6}, {"comments", 4, 7}, {"2000", 1, 8}};
    EXPECT_EQ(document.Repeats(), repeats);
    EXPECT_TRUE(document.Sections().empty());
    EXPECT_TRUE(document.HasObjectSection());
}

} // namespace
