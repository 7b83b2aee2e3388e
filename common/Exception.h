#pragma once

#include <exception>
#include <string>
#include <utility>

// The one exception type for failures the user is to see. The window shows its message in an error
// box (platform/ErrorReport.h); kvx-crc --record prints it on stderr.

/// The program's own error: every failure that reaches the user is one of these (or derived),
/// shown by the standard error report with its message.
class Exception : public std::exception {
public:
    /// message: UTF-8 text, shown as it stands (the report adds the final full stop).
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
