#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A start of the window without a usable display: instead of the toolkit's abort, one line on
// stderr says what is missing. app/main.cpp holds a StartFailureReport while the application
// object starts.

/// Watches the start of the application object. When the toolkit finds no window system to show
/// the window on (no display, no usable platform plugin) it would abort the process; instead one
/// line on stderr says what is missing and how to run the program without a screen, and the
/// process ends with status 1. Messages of a start that succeeds reach the previous handler.
class StartFailureReport {
public:
    StartFailureReport();
    StartFailureReport(const StartFailureReport&) = delete;
    StartFailureReport& operator=(const StartFailureReport&) = delete;
    /// Hands the messages gathered so far on to the previous handler.
    ~StartFailureReport();
};

/// The line printed for a start that failed, from the toolkit's messages until then and the
/// display named in the environment.
QString StartFailureLine(const QStringList& messages, const QString& display);
