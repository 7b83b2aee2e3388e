#pragma once

#include "common/Exception.h"

#include <QString>
#include <exception>

// The error box: how the window shows an Exception, and ReportingExceptions, which the window's
// event handlers run in so that an error is shown and the program goes on.

class QWidget;

/// The caption of every error box: the program file's name up to its first full stop, every
/// character after the first in lower case.
QString ApplicationTitle();
/// The same caption for the program file at programPath.
QString ApplicationTitle(const QString& programPath);

/// The text an error box shows for a message: a "." is appended when the message is not empty and
/// its last character's code is above that of ".".
QString ErrorBoxText(const QString& message);

/// The standard error report: a modal box over the active window with an error icon, one OK
/// button, the application title as caption and the exception's message as text.
void ShowException(const Exception& error);

/// Runs an event handler; an exception that leaves it is shown by the standard error report, so
/// the event loop goes on. Returns false when the handler raised.
template <typename Handler> bool ReportingExceptions(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const Exception& error) {
        ShowException(error);
    } catch (const std::exception& error) {
        // The library's own words (out of memory, a file-system error) tell more than nothing.
        ShowException(Exception(error.what()));
    } catch (...) {
        // Carries no message at all.
        ShowException(Exception(""));
    }
    return false;
}
