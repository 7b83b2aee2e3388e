/*
 * Builds and refills the dialog that shows how the check of one configuration file came out. The
 * constructor lays out the widgets once and ends in ShowChecks, which also takes any later check
 * of the same file, so the tables, the next steps and the buttons' states follow one set of
 * checks. The write plan is worked out here from those checks and the profile, while signing and
 * saving are only announced as signals for the owner to carry out. Names are matched to checks by
 * position, so a later set of checks must keep the order and number of the first.
 */
#include "DcfResultsDialog.h"

#include "QtText.h"
#include "WindowCaptions.h"
#include "WindowTexts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfWritePlan.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/Messages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

/// The last column, where a refusal's reason stands.
constexpr int kReasonColumn = 5;

/// How a verdict is drawn: a colour and an icon of its own, and what to do next.
struct VerdictLook {
    QColor colour;
    QStyle::StandardPixmap icon;
    Message next;
};

VerdictLook LookOf(DcfVerdict verdict) {
    switch (verdict) {
    case DcfVerdict::Ok:
        return {QColor(0x1B, 0x7F, 0x3B), QStyle::SP_DialogApplyButton, Message::NextOk};
    case DcfVerdict::Mismatch:
        return {QColor(0xB0, 0x00, 0x20), QStyle::SP_MessageBoxCritical, Message::NextMismatch};
    case DcfVerdict::Absent:
        return {QColor(0x5F, 0x63, 0x68), QStyle::SP_MessageBoxInformation, Message::NextAbsent};
    case DcfVerdict::Refused:
        return {QColor(0xC2, 0x5E, 0x00), QStyle::SP_MessageBoxWarning, Message::NextRefused};
    case DcfVerdict::Incomplete:
        return {QColor(0x6A, 0x1B, 0x9A), QStyle::SP_MessageBoxQuestion, Message::NextIncomplete};
    case DcfVerdict::NotUsed:
        return {QColor(0x5F, 0x63, 0x68), QStyle::SP_MessageBoxInformation, Message::NextNotUsed};
    }
    // Reached only by a value that no case names. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point at a verdict added later.
    return {QColor(), QStyle::SP_MessageBoxInformation, Message::NextAbsent};
}

// The flags leave out editing, so a cell can be selected but not typed over. The item has no owner
// until setItem hands it to a table.
QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

/// One sentence for each verdict that occurs, in the verdicts' order.
QString NextSteps(std::span<const DcfSignatureCheck> checks) {
    QStringList steps;
    // This list, not the order of the checks, sets the order of the sentences: checks of Ok,
    // Mismatch, Ok give the Mismatch sentence and then a single Ok sentence. No checks give an
    // empty text.
    for (const DcfVerdict verdict :
         {DcfVerdict::Refused, DcfVerdict::Incomplete, DcfVerdict::Mismatch, DcfVerdict::Absent,
          DcfVerdict::NotUsed, DcfVerdict::Ok}) {
        if (std::ranges::any_of(checks,
                                [verdict](const auto& c) { return c.verdict == verdict; })) {
            steps << WindowText(LookOf(verdict).next);
        }
    }
    return steps.join('\n');
}

} // namespace

QString VerdictText(DcfVerdict verdict) {
    return QString::fromUtf8(VerdictWords(verdict, WindowLanguage()));
}

TabNames TabNamesOf(const WindowCaptions& captions) {
    TabNames tabs;
    // Index i means the same signature in the names and in SignatureLayouts; NamesOf relies on
    // that when it turns a layout's address into an index.
    for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
        tabs[i] = captions.Tab(SignatureLayouts[i].tab);
    }
    return tabs;
}

SignatureNames NamesOf(std::span<const DcfSignatureCheck> checks, const TabNames& tabNames) {
    SignatureNames names;
    for (const DcfSignatureCheck& check : checks) {
        // A layout must point into SignatureLayouts, so its distance from the start is its index:
        // the third layout gives 2 and is called tabNames[2]. A check without a layout is named by
        // its entry's subindex, so sub 3 becomes "SRDO 3".
        names.push_back(
            check.layout != nullptr
                ? tabNames[static_cast<std::size_t>(check.layout - SignatureLayouts.data())]
                : "SRDO " + QString::number(check.entry.sub));
    }
    return names;
}

// The checks are used only during the call, but the profile is kept as a reference and read again
// by fillPlan for each new check, so it must outlive the dialog.
DcfResultsDialog::DcfResultsDialog(QWidget* parent, const std::filesystem::path& path,
                                   std::span<const DcfSignatureCheck> checks, SignatureNames names,
                                   bool canSign, const DcfProfile& profile)
    : QDialog(parent), profile_(profile), names_(std::move(names)), plan_(new QTableWidget(this)),
      noPlan_(new QLabel(this)), table_(new QTableWidget(this)), next_(new QLabel(this)) {
    setWindowTitle(WindowText(Message::SummaryTitle));
    auto* layout = new QVBoxLayout(this);
    // Going through UTF-16 keeps characters of the path that a narrow Windows code page could not
    // hold.
    layout->addWidget(new QLabel(QString::fromStdU16String(path.u16string()), this));
    layout->addWidget(table_);
    next_->setObjectName("nextSteps");
    layout->addWidget(next_);
    layout->addWidget(new QLabel(WindowText(Message::ResultsKeys), this));
    planIntro_ =
        new QLabel(WindowText(Message::PlanTitle) + " — " + WindowText(Message::PlanBefore), this);
    layout->addWidget(planIntro_);
    plan_->setObjectName("writePlan");
    layout->addWidget(plan_);
    noPlan_->setObjectName("noPlan");
    noPlan_->setWordWrap(true);
    layout->addWidget(noPlan_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Buttons of the action role neither accept nor reject the dialog, so it stays open while a
    // receiver works; Close alone leads to reject. This button and the concise one are kept as
    // members because their enabled state follows the checks.
    sign_ = buttons->addButton(WindowText(Message::SignAndSave), QDialogButtonBox::ActionRole);
    sign_->setObjectName("signAndSave");
    QPushButton* report =
        buttons->addButton(WindowText(Message::SaveReport), QDialogButtonBox::ActionRole);
    report->setObjectName("saveReport");
    concise_ = buttons->addButton(WindowText(Message::SaveConcise), QDialogButtonBox::ActionRole);
    concise_->setObjectName("saveConcise");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(concise_, &QPushButton::clicked, this, &DcfResultsDialog::conciseRequested);
    connect(sign_, &QPushButton::clicked, this, &DcfResultsDialog::signRequested);
    connect(report, &QPushButton::clicked, this, &DcfResultsDialog::reportRequested);
    layout->addWidget(buttons);
    // Has to come after the buttons are made, since it enables or disables two of them.
    ShowChecks(checks, canSign);
    resize(900, 560);
}

void DcfResultsDialog::ShowChecks(std::span<const DcfSignatureCheck> checks, bool canSign) {
    fillTable(checks);
    next_->setText(NextSteps(checks));
    sign_->setEnabled(canSign);
    fillPlan(checks);
}

void DcfResultsDialog::fillPlan(std::span<const DcfSignatureCheck> checks) {
    const std::string refusal = PlanRefusal(checks, WindowLanguage());
    // The plan is asked for only when nothing refuses it. Otherwise the list stays empty, and its
    // being empty decides everything shown below.
    const std::vector<PlannedWrite> writes =
        refusal.empty() ? PlanWrites(checks, profile_) : std::vector<PlannedWrite>();
    const QStringList columns{"#", WindowText(Message::ColumnObject),
                              WindowText(Message::ColumnSize), WindowText(Message::ReportValue),
                              WindowText(Message::ColumnWhy)};
    plan_->setColumnCount(static_cast<int>(columns.size()));
    plan_->setHorizontalHeaderLabels(columns);
    // Shrinking the count removes the surplus rows of an earlier plan, and setItem deletes the
    // item it replaces, so nothing of that plan stays behind.
    plan_->setRowCount(static_cast<int>(writes.size()));
    for (int row = 0; row < plan_->rowCount(); ++row) {
        const PlannedWrite& write = writes[static_cast<std::size_t>(row)];
        plan_->setItem(row, 0, Item(QString::number(row + 1)));
        plan_->setItem(row, 1, Item(QString::fromStdString(EntryName(write.entry))));
        plan_->setItem(row, 2, Item(QString::fromStdString(SizeName(write.size))));
        plan_->setItem(row, 3, Item(QString::fromStdString(HexText(write.value))));
        plan_->setItem(row, 4, Item(QString::fromStdString(WriteWhy(write, WindowLanguage()))));
    }
    plan_->verticalHeader()->hide();
    plan_->resizeColumnsToContents();
    plan_->horizontalHeader()->setStretchLastSection(true);
    // Either the table with its introduction is visible or the label with the refusal, never both.
    // The concise button follows the same condition, as it saves this very plan.
    plan_->setVisible(!writes.empty());
    planIntro_->setVisible(!writes.empty());
    noPlan_->setText(WindowText(Message::PlanTitle) + ": " + QString::fromStdString(refusal));
    noPlan_->setVisible(writes.empty());
    concise_->setEnabled(!writes.empty());
}

void DcfResultsDialog::fillTable(std::span<const DcfSignatureCheck> checks) {
    const QStringList columns{
        WindowText(Message::ColumnTab),     WindowText(Message::ColumnObject),
        WindowText(Message::ColumnStored),  WindowText(Message::ColumnComputed),
        WindowText(Message::ColumnVerdict), WindowText(Message::ColumnReason)};
    table_->setColumnCount(static_cast<int>(columns.size()));
    table_->setHorizontalHeaderLabels(columns);
    table_->setRowCount(static_cast<int>(checks.size()));
    for (int row = 0; row < static_cast<int>(checks.size()); ++row) {
        const DcfSignatureCheck& check = checks[static_cast<std::size_t>(row)];
        const VerdictLook look = LookOf(check.verdict);
        // The names were given at construction, so there must be at least as many of them as
        // checks.
        table_->setItem(row, 0, Item(names_[static_cast<std::size_t>(row)]));
        table_->setItem(row, 1, Item(QString::fromStdString(EntryName(check.entry))));
        table_->setItem(row, 2, Item(SignatureOrNoneText(check.stored)));
        table_->setItem(row, 3, Item(SignatureOrNoneText(check.computed)));
        QTableWidgetItem* verdict = Item(VerdictText(check.verdict));
        verdict->setIcon(QApplication::style()->standardIcon(look.icon));
        // The text is white on the verdict's own colour, so the colours in LookOf have to stay
        // dark enough to read it.
        verdict->setForeground(Qt::white);
        verdict->setBackground(look.colour);
        table_->setItem(row, 4, verdict);
        table_->setItem(row, kReasonColumn, Item(QString::fromStdString(check.message)));
    }
    table_->verticalHeader()->hide();
    table_->resizeColumnsToContents();
    // The reason takes the room the other columns leave and wraps within it.
    table_->horizontalHeader()->setSectionResizeMode(kReasonColumn, QHeaderView::Stretch);
    // Rows grow with their content, since a long reason wraps over several lines in the stretched
    // column.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setWordWrap(true);
}
