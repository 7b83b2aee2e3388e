#pragma once

#include "RecordSections.h"
#include "dcf/DcfNetwork.h"

#include <QDialog>
#include <filesystem>
#include <span>
#include <vector>

// A network in the window: several files or a folder opened at once, checked as one network, shown
// in DcfNetworkDialog and written as a commissioning record (DcfNetworkReport.cpp).

class QWidget;

/// A network as the window read it: each node's file with its text, and what the check found.
struct DcfNetworkContent {
    std::vector<std::filesystem::path> files;
    std::vector<DcfDocument> documents;
    std::vector<NetworkNode> nodes;
    std::vector<NetworkFinding> findings;

    /// Every file's signatures right and no fault in the network.
    bool Valid() const;
    int Faults() const;
    int FilesNotRight() const;
};

/// "1 node", "3 nodes".
QString NodesText(const DcfNetworkContent& network);

/// The signature's short name in the window's language: "SRDO 1", "position".
QString ShortSignatureName(const DcfSignatureCheck& check);

/// The numbers of the node's SRDOs in the direction, "1-3 5", or "-" for none.
QString SrdoNumbersQText(const NetworkNode& node, std::int64_t direction);

/// One line of a network's findings, and whether it tells a fault.
struct NetworkFindingLine {
    QString text;
    bool fault = false;
};

/// The network's findings, "Fault: …" and "Note: …", or that it has no fault.
std::vector<NetworkFindingLine> NetworkFindingItems(const DcfNetworkContent& network);
/// The same, as text alone.
QStringList NetworkFindingLines(const DcfNetworkContent& network);

/// Reads the files of the operands (a folder's configuration files in name order) and checks
/// them as a network, in the window's language. Raises Exception when a file cannot be read or is
/// no configuration file.
DcfNetworkContent ReadDcfNetwork(std::span<const std::filesystem::path> operands);

/// The network's summary, a row per node, and its findings, with its record at hand.
class DcfNetworkDialog : public QDialog {
    Q_OBJECT

public:
    DcfNetworkDialog(QWidget* parent, const DcfNetworkContent& network);

signals:
    void reportRequested();
};

/// Reads and checks the network and shows what it came to; "Save report…" asks where the record
/// goes and writes it. Raises Exception when a file cannot be read.
void ShowDcfNetwork(QWidget& parent, std::span<const std::filesystem::path> operands);

/// Writes the network's commissioning record as a PDF: the network page, which is signed (its
/// state, a row per node with its verdict and 13FEh, the findings, what the assessor fills in and
/// the blocks to sign by hand), then a page per node with its file, SHA-256, device, node and
/// signatures with what they cover. Raises Exception when the PDF cannot be written.
void WriteDcfNetworkReport(const std::filesystem::path& pdf, const DcfNetworkContent& network,
                           const RecordCircumstances& circumstances = {});
