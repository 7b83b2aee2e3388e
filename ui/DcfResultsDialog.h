#pragma once

#include "dcf/DcfCheck.h"

#include <QDialog>
#include <array>
#include <filesystem>

class QTableWidget;

/// The names of the signatures' tabs as the window shows them, in the layouts' order.
using TabNames = std::array<QString, kSignatureCount>;

/// What a configuration file's check came to, at a glance: each signature with its tab, object,
/// stored and computed value, its verdict in a colour and icon of its own and the reason of a
/// refusal, then what to do next for each verdict that occurs.
class DcfResultsDialog : public QDialog {
    Q_OBJECT

public:
    /// canSign: signing the file would write its signatures (the "Sign and save" button).
    DcfResultsDialog(QWidget* parent, const std::filesystem::path& path, const DcfChecks& checks,
                     const TabNames& tabNames, bool canSign);

    /// The results table, for a look from outside.
    const QTableWidget& Table() const { return *table_; }

    /// Accepted when "Sign and save" was chosen; a report asked for comes as reportRequested.
    static constexpr int kSignAndSave = QDialog::Accepted;

signals:
    void reportRequested();

private:
    void fillTable(const DcfChecks& checks, const TabNames& tabNames);

    QTableWidget* table_ = nullptr;
};

/// The verdict's word in the window's language.
QString VerdictText(DcfVerdict verdict);
