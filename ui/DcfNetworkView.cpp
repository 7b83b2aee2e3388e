#include "DcfNetworkView.h"

#include "DcfFileReading.h"
#include "DcfResultsDialog.h"
#include "RecordPdf.h"
#include "WindowTexts.h"
#include "common/Exception.h"
#include "dcf/DcfFile.h"
#include "platform/ErrorReport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString Verdicts(const NetworkNode& node) {
    QStringList verdicts;
    for (const DcfSignatureCheck& check : node.checks) {
        verdicts << QString::fromStdString(check.name) + " " + VerdictText(check.verdict);
    }
    return verdicts.join(", ");
}

QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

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
        table->setItem(row, 3, Item(SrdoNumbersText(node, Srdo::kTransmit)));
        table->setItem(row, 4, Item(SrdoNumbersText(node, Srdo::kReceive)));
        table->setItem(row, 5, Item(Verdicts(node)));
    }
    table->verticalHeader()->hide();
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

/// The files' signatures that are not right, then the network's findings.
QStringList FindingLines(const DcfNetworkContent& network) {
    QStringList lines;
    for (const NetworkNode& node : network.nodes) {
        for (const DcfSignatureCheck& check : node.checks) {
            if (!SignatureRight(check)) {
                lines << QString::fromStdString(
                    Say(Message::NetworkFileNotRight, WindowLanguage(),
                        {node.file, check.name, VerdictText(check.verdict).toStdString(),
                         check.message}));
            }
        }
    }
    return lines + NetworkFindingLines(network);
}

} // namespace

QString SrdoNumbersText(const NetworkNode& node, std::int64_t direction) {
    QStringList numbers;
    for (const int number : SrdoNumbers(node, direction)) {
        numbers << QString::number(number);
    }
    return numbers.isEmpty() ? "-" : numbers.join(' ');
}

QStringList NetworkFindingLines(const DcfNetworkContent& network) {
    QStringList lines;
    for (const NetworkFinding& finding : network.findings) {
        lines << WindowText(finding.Fault() ? Message::NetworkFault : Message::NetworkNote)
                     .arg(QString::fromStdString(finding.text));
    }
    if (network.Faults() == 0) {
        lines << WindowText(Message::NetworkNoFault);
    }
    return lines;
}

bool DcfNetworkContent::Valid() const {
    return Faults() == 0 && FilesNotRight() == 0;
}

int DcfNetworkContent::Faults() const {
    return static_cast<int>(std::ranges::count_if(findings, &NetworkFinding::Fault));
}

int DcfNetworkContent::FilesNotRight() const {
    return static_cast<int>(std::ranges::count_if(
        nodes, [](const NetworkNode& node) { return !SignaturesRight(node.checks); }));
}

DcfNetworkContent ReadDcfNetwork(std::span<const std::filesystem::path> operands) {
    DcfNetworkContent network;
    network.files = NetworkFiles(operands);
    if (network.files.empty()) {
        throw Exception(WindowText(Message::NetworkNoFiles).toStdString());
    }
    for (const std::filesystem::path& file : network.files) {
        network.documents.push_back(ReadConfigurationFile(file, NetworkInterest()).document);
    }
    for (std::size_t i = 0; i < network.files.size(); ++i) {
        const DcfDocument& document = network.documents[i];
        network.nodes.push_back(ReadNetworkNode(PathText(network.files[i].filename()).toStdString(),
                                                document, FittingProfile(document), std::nullopt,
                                                WindowLanguage()));
    }
    network.findings = CheckNetwork(network.nodes, WindowLanguage());
    return network;
}

DcfNetworkDialog::DcfNetworkDialog(QWidget* parent, const DcfNetworkContent& network)
    : QDialog(parent) {
    setWindowTitle(WindowText(Message::NetworkTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(WindowText(Message::NetworkNodes).arg(network.nodes.size()), this));
    layout->addWidget(NodeTable(this, network));
    layout->addWidget(new QLabel(WindowText(Message::NetworkFindings), this));
    auto* findings = new QListWidget(this);
    findings->setObjectName("networkFindings");
    findings->setWordWrap(true);
    findings->addItems(FindingLines(network));
    layout->addWidget(findings);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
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
    QObject::connect(&dialog, &DcfNetworkDialog::reportRequested, [&dialog, &network] {
        ReportingExceptions([&dialog, &network] {
            SaveRecordChosen(dialog, QString(), [&network](const std::filesystem::path& pdf) {
                WriteDcfNetworkReport(pdf, network);
            });
        });
    });
    dialog.exec();
}
