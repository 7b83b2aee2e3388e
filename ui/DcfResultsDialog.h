#pragma once

#include "dcf/DcfCheck.h"
#include "dcf/DcfProfile.h"

#include <QDialog>
#include <array>
#include <filesystem>
#include <span>
#include <vector>

// The dialog that shows a configuration file's check: each signature's verdict, the write plan, and
// buttons to sign, save a record or save a concise DCF. Also the names signatures go by in the
// window and in the records.

class QLabel;
class WindowCaptions;
class QPushButton;
class QTableWidget;

/// The names of the signatures' tabs as the window shows them, in the layouts' order.
using TabNames = std::array<QString, kSignatureCount>;

/// The tabs' names as the window describes them, without a window.
TabNames TabNamesOf(const WindowCaptions& captions);

/// What each signature of a check is called where the window and the record show it.
using SignatureNames = std::vector<QString>;

/// The sensor's signatures by the tab that computes each, any other device's SRDOs as "SRDO n".
SignatureNames NamesOf(std::span<const DcfSignatureCheck> checks, const TabNames& tabNames);

/// What a configuration file's check came to, at a glance: each signature with its tab, object,
/// stored and computed value, its verdict in a colour and icon of its own and the reason of a
/// refusal, then what to do next for each verdict that occurs.
class DcfResultsDialog : public QDialog {
    Q_OBJECT

public:
    /// canSign: signing the file would write its signatures (the "Sign and save" button). The
    /// profile checked the file, and plans its writes.
    DcfResultsDialog(QWidget* parent, const std::filesystem::path& path,
                     std::span<const DcfSignatureCheck> checks, SignatureNames names, bool canSign,
                     const DcfProfile& profile);

    /// The results table, for a look from outside.
    const QTableWidget& Table() const { return *table_; }

    /// Shows a new check of the file, as after signing it, and its write plan or why it has none.
    void ShowChecks(std::span<const DcfSignatureCheck> checks, bool canSign);

    /// The write plan, for a look from outside.
    const QTableWidget& Plan() const { return *plan_; }

signals:
    /// "Sign and save" was chosen; the dialog stays open for the new results.
    void signRequested();
    void reportRequested();
    /// "Save concise DCF…" was chosen: the plan is to be saved for a master.
    void conciseRequested();

private:
    void fillTable(std::span<const DcfSignatureCheck> checks);
    void fillPlan(std::span<const DcfSignatureCheck> checks);

    const DcfProfile& profile_;
    SignatureNames names_;
    QLabel* planIntro_ = nullptr;
    QTableWidget* plan_ = nullptr;
    QLabel* noPlan_ = nullptr;
    QPushButton* concise_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* next_ = nullptr;
    QPushButton* sign_ = nullptr;
};

/// The verdict's word in the window's language.
QString VerdictText(DcfVerdict verdict);
