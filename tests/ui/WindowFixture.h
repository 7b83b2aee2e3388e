#pragma once

#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "platform/ToolkitLanguage.h"
#include "ui/CreateForm1.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Shared by the tests that drive the real window: a fresh TForm1 in English with a settings file
// of its own, typing into fields, and reading and closing the error box an action opens.

/// Every test starts and leaves in English: the language is a global that a window changes, and
/// so are Qt's own texts.
inline void ResetLanguageIndex() {
    LanguageIndex = kEnglish;
    UseToolkitLanguage(kEnglish);
}

/// A freshly started, shown and active main window.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        ResetLanguageIndex();
        ASSERT_TRUE(settingsFolder.isValid());
        window = CreateForm1(SettingsPath());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { ResetLanguageIndex(); }

    QString Hex() const { return window->Label32->text(); }
    QString Dec() const { return window->Label34->text(); }

    /// Gives the field the focus as a click would and replaces its text by typing.
    void TypeInto(QLineEdit* edit, const QString& text) {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    /// Each test's own settings file, in a fresh folder.
    std::filesystem::path SettingsPath() const {
        return settingsFolder.filePath("Zantor_CAN_KVX.ini").toStdString();
    }

    QTemporaryDir settingsFolder;
    std::unique_ptr<TForm1> window;
};

/// What an error box showed before the test closed it.
struct ShownErrorBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

/// Runs action; the error box it opens is read and closed with its OK button.
inline ShownErrorBox CatchErrorBox(const std::function<void()>& action) {
    ShownErrorBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen = {true, box->windowTitle(), box->text(), box->icon(),
                static_cast<int>(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    });
    action();
    QApplication::processEvents();
    return seen;
}
