#pragma once

#include "ui/DcfResultsDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Shared by the tests that drive the window's dialogs: each modal dialog that comes up answered by
// a handler of the test's, in order, with the texts it showed kept.

/// The results table, a line a row, its cells between " | ".
inline QString TableText(const QTableWidget& table) {
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            cells << table.item(row, column)->text();
        }
        rows << cells.join(" | ");
    }
    return rows.join('\n');
}

/// Answers the modal dialogs that come up, one handler each, in order; the texts of the message
/// boxes they met are kept.
class ModalAnswers {
public:
    using Handler = std::function<void(QWidget*)>;

    explicit ModalAnswers(std::deque<Handler> handlers) : handlers_(std::move(handlers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(10);
    }

    bool AllAnswered() const { return handlers_.empty(); }
    QStringList texts;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_ || handlers_.empty()) {
            return;
        }
        last_ = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
        } else if (auto* results = qobject_cast<DcfResultsDialog*>(modal)) {
            texts << TableText(results->Table());
        } else if (auto* lines = modal->findChild<QPlainTextEdit*>()) {
            texts << lines->toPlainText();
        }
        Handler handler = std::move(handlers_.front());
        handlers_.pop_front();
        handler(modal);
    }

    std::deque<Handler> handlers_;
    QTimer timer_;
    /// Cleared when that box is gone: the next box may be made at the same address.
    QPointer<QWidget> last_;
};

/// Closes a box with its OK, or a dialog as its Close button does.
inline void Dismiss(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box != nullptr && box->button(QMessageBox::Ok) != nullptr) {
        box->button(QMessageBox::Ok)->click();
    } else {
        qobject_cast<QDialog*>(modal)->reject();
    }
}

inline ModalAnswers::Handler Press(QMessageBox::StandardButton button) {
    return [button](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(button)->click(); };
}

/// Runs action, answering its dialogs; returns the texts they showed. The window is active again
/// afterwards, as on a desktop once the last box has gone.
inline QStringList Answering(QWidget& window, std::deque<ModalAnswers::Handler> handlers,
                             const std::function<void()>& action) {
    const ModalAnswers answers(std::move(handlers));
    action();
    EXPECT_TRUE(QTest::qWaitFor([&answers] { return answers.AllAnswered(); }));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return answers.texts;
}
