/*
 * Turns files and folders into one checked network and shows it in a dialog that can save its
 * record. ReadDcfNetwork lists the files, reads each, makes a node of it and checks the nodes
 * together once all are read; the table, the findings list and the text helpers then only read the
 * resulting DcfNetworkContent. ShowDcfNetwork holds that content for as long as the dialog runs,
 * so the record is written from what the user sees, without reading the files again.
 */
#include "DcfNetworkView.h"

#include "DcfFileReading.h"
#include "DcfResultsDialog.h"
#include "RecordPdf.h"
#include "WindowTexts.h"
#include "common/Exception.h"
#include "dcf/DcfFile.h"
#include "i18n/ParameterNames.h"
#include "platform/ErrorReport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// Lists each signature with its verdict, right or not, whereas NodeVerdict in the record names
// only those that are not right.
QString Verdicts(const NetworkNode& node) {
    QStringList verdicts;
    for (const DcfSignatureCheck& check : node.checks) {
        verdicts << ShortSignatureName(check) + " " + VerdictText(check.verdict);
    }
    return verdicts.join(", ");
}

/// What is not right shows in the colour of a fault.
const QColor kFaultColour(0xB0, 0x00, 0x20);

// The flags leave out ItemIsEditable, so the user can select a cell but not change it. The table
// owns the item once setItem has taken it.
QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Row n shows network.nodes[n]. The column numbers in the loop follow the order of the headings,
// so a heading that is moved or added needs its setItem call changed too.
QTableWidget* NodeTable(QWidget* parent, const DcfNetworkContent& network) {
    const QStringList columns{
        WindowText(Message::ColumnNodeId),   WindowText(Message::ColumnFile),
        WindowText(Message::ColumnProfile),  WindowText(Message::ColumnSends),
        WindowText(Message::ColumnReceives), WindowText(Message::ColumnSignatures)};
    auto* table = new QTableWidget(static_cast<int>(network.nodes.size()),
                                   static_cast<int>(columns.size()), parent);
    table->setObjectName("networkNodes");
    table->setHorizontalHeaderLabels(columns);
    for (int row = 0; row < table->rowCount(); ++row) {
        const NetworkNode& node = network.nodes[static_cast<std::size_t>(row)];
        table->setItem(row, 0, Item(node.nodeId ? QString::number(*node.nodeId) : "?"));
        table->setItem(row, 1, Item(QString::fromStdString(node.file)));
        table->setItem(row, 2, Item(QString::fromUtf8(node.profile->name)));
        table->setItem(row, 3, Item(SrdoNumbersQText(node, Srdo::kTransmit)));
        table->setItem(row, 4, Item(SrdoNumbersQText(node, Srdo::kReceive)));
        table->setItem(row, 5, Item(Verdicts(node)));
        // Colouring comes after the row's six setItem calls, because item() returns null for a
        // cell that has not been set.
        if (!SignaturesRight(node.checks)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                table->item(row, column)->setForeground(kFaultColour);
            }
        }
    }
    table->verticalHeader()->hide();
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

/// The files' signatures that are not right, then the network's findings, faults in colour.
void AddFindings(QListWidget& list, const DcfNetworkContent& network) {
    // Giving the list as parent both appends the item and makes the list its owner, so nothing has
    // to be added or deleted here.
    const auto add = [&list](const QString& text, bool fault) {
        auto* item = new QListWidgetItem(text, &list);
        if (fault) {
            item->setForeground(kFaultColour);
        }
    };
    for (const NetworkNode& node : network.nodes) {
        for (const DcfSignatureCheck& check : node.checks) {
            if (!SignatureRight(check)) {
                // The message takes its values by position: file, signature, verdict, then the
                // check's own message.
                add(QString::fromStdString(
                        Say(Message::NetworkFileNotRight, WindowLanguage(),
                            {node.file, ShortSignatureName(check).toStdString(),
                             VerdictText(check.verdict).toStdString(), check.message})),
                    true);
            }
        }
    }
    for (const NetworkFindingLine& line : NetworkFindingItems(network)) {
        add(line.text, line.fault);
    }
}

/// The network's files; raises Exception where a folder cannot be listed, a file is given twice
/// or there is none.
NetworkFileList ListedFiles(std::span<const std::filesystem::path> operands) {
    // A problem takes precedence over any files that were listed. With a folderProblem the text
    // names the folder and why it cannot be read; with FileProblem::None the problem is a file
    // given twice, and path and again are its two mentions.
    NetworkFileList listed = NetworkFiles(operands);
    if (const std::optional<NetworkFilesProblem>& problem = listed.problem) {
        const QString text =
            problem->folderProblem != FileProblem::None
                ? WindowText(Message::CannotRead)
                      .arg(PathText(problem->path), FileProblemText(problem->folderProblem))
                : WindowText(Message::NetworkSameFile)
                      .arg(PathText(problem->path), PathText(problem->again));
        throw Exception(text.toStdString());
    }
    // A listing can be free of problems and still be empty; an empty network must not go on to be
    // checked and shown.
    if (listed.files.empty()) {
        throw Exception(WindowText(Message::NetworkNoFiles).toStdString());
    }
    return listed;
}

} // namespace

// Keeps the order of network.findings and puts the "no fault" line last when Faults() is 0. Two
// notes and no fault therefore give three lines, and the result is never empty for a network
// without faults.
std::vector<NetworkFindingLine> NetworkFindingItems(const DcfNetworkContent& network) {
    std::vector<NetworkFindingLine> lines;
    for (const NetworkFinding& finding : network.findings) {
        // Fault() chooses both the wording and the flag, so the colour in the dialog agrees with
        // the text.
        lines.push_back({WindowText(finding.Fault() ? Message::NetworkFault : Message::NetworkNote)
                             .arg(QString::fromStdString(finding.text)),
                         finding.Fault()});
    }
    if (network.Faults() == 0) {
        lines.push_back({WindowText(Message::NetworkNoFault), false});
    }
    return lines;
}

QStringList NetworkFindingLines(const DcfNetworkContent& network) {
    QStringList lines;
    for (const NetworkFindingLine& line : NetworkFindingItems(network)) {
        lines << line.text;
    }
    return lines;
}

QString NodesText(const DcfNetworkContent& network) {
    return CountedText(static_cast<qsizetype>(network.nodes.size()), Message::NetworkOneNode,
                       Message::NetworkNodes);
}

// For an entry of kSrdoSignatures the subindex is the SRDO's number, so sub 3 gives "SRDO 3";
// other signatures take their name from ParameterName.
QString ShortSignatureName(const DcfSignatureCheck& check) {
    if (check.entry.index == ObjectIndex::kSrdoSignatures) {
        return "SRDO " + QString::number(check.entry.sub);
    }
    return QString::fromUtf8(ParameterName(check.name, WindowLanguage()));
}

QString SrdoNumbersQText(const NetworkNode& node, std::int64_t direction) {
    return QString::fromStdString(SrdoNumbersText(node, direction));
}

// Tallied afresh from nodes and findings at each call instead of being stored, so it follows every
// change to the two vectors.
bool DcfNetworkContent::Valid() const {
    return TallyNetwork(nodes, findings).Right();
}

int DcfNetworkContent::Faults() const {
    return TallyNetwork(nodes, findings).faults;
}

int DcfNetworkContent::FilesNotRight() const {
    return TallyNetwork(nodes, findings).filesNotRight;
}

// The findings come in three groups: the notes from listing, then the files passed over while
// reading, then what CheckNetwork finds. An exception from any file ends the whole read, so no
// partial network is returned.
DcfNetworkContent ReadDcfNetwork(std::span<const std::filesystem::path> operands) {
    DcfNetworkContent network;
    const NetworkFileList listed = ListedFiles(operands);
    const auto name = [](const std::filesystem::path& path) {
        return PathText(path.filename()).toStdString();
    };
    for (const NetworkFileNote& note : listed.notes) {
        network.findings.push_back(
            PassedOverFinding(name(note.path), note.message, WindowLanguage()));
    }
    for (const NetworkFile& file : listed.files) {
        DcfDocument document = ReadConfigurationFile(file.path, NetworkInterest()).document;
        // Only a file found through a folder may be passed over. One that the user named directly
        // becomes a node even if ConfiguresNode says no. The continue comes before the three
        // push_backs, so nodes, files and documents stay parallel.
        if (file.inFolder && !ConfiguresNode(document)) {
            network.findings.push_back(
                PassedOverFinding(name(file.path), Message::NetworkPassedOver, WindowLanguage()));
            continue;
        }
        // The node has to be read before the document is moved into the network below, since the
        // move leaves the local document without its content.
        network.nodes.push_back(ReadNetworkNode(name(file.path), document, FittingProfile(document),
                                                std::nullopt, WindowLanguage()));
        network.files.push_back(file.path);
        network.documents.push_back(std::move(document));
    }
    // Runs after the loop because it compares the nodes with one another and so needs all of them.
    std::ranges::move(CheckNetwork(network.nodes, WindowLanguage()),
                      std::back_inserter(network.findings));
    return network;
}

// The widgets get their own texts here and the dialog keeps no reference to the network. It cannot
// write the record itself, so its button only emits reportRequested for the caller to handle.
DcfNetworkDialog::DcfNetworkDialog(QWidget* parent, const DcfNetworkContent& network)
    : QDialog(parent) {
    setWindowTitle(WindowText(Message::NetworkTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(NodesText(network), this));
    layout->addWidget(NodeTable(this, network));
    layout->addWidget(new QLabel(WindowText(Message::NetworkFindings), this));
    auto* findings = new QListWidget(this);
    findings->setObjectName("networkFindings");
    findings->setWordWrap(true);
    AddFindings(*findings, network);
    layout->addWidget(findings);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A button with ActionRole neither accepts nor rejects the dialog, so it stays open after the
    // record is saved.
    QPushButton* report =
        buttons->addButton(WindowText(Message::SaveReport), QDialogButtonBox::ActionRole);
    report->setObjectName("saveReport");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(report, &QPushButton::clicked, this, &DcfNetworkDialog::reportRequested);
    layout->addWidget(buttons);
    resize(960, 480);
}

void ShowDcfNetwork(QWidget& parent, std::span<const std::filesystem::path> operands) {
    const DcfNetworkContent network = ReadDcfNetwork(operands);
    DcfNetworkDialog dialog(&parent, network);
    // Capturing by reference works because exec() returns only when the dialog is closed, and
    // network, declared first, outlives the dialog.
    QObject::connect(&dialog, &DcfNetworkDialog::reportRequested, [&dialog, &network] {
        // An exception must not pass from a slot into Qt's event loop, so the saving runs inside
        // ReportingExceptions.
        ReportingExceptions([&dialog, &network] {
            SaveRecordChosen(dialog, "network", [&network](const std::filesystem::path& pdf) {
                WriteDcfNetworkReport(pdf, network);
            });
        });
    });
    dialog.exec();
}
