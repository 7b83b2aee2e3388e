#include "StartFailureReport.h"

#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

/// What the toolkit said while the application object was being made. Where it was said is kept
/// as the toolkit's own string literals, which outlive the start.
struct GatheredMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<GatheredMessage> gathered;

QStringList GatheredTexts() {
    QStringList texts;
    for (const GatheredMessage& message : gathered) {
        texts << message.text;
    }
    return texts;
}

[[noreturn]] void ReportAndExit(const QString& fatalText) {
    QStringList messages = GatheredTexts();
    messages << fatalText;
    const QString line = StartFailureLine(messages, qEnvironmentVariable("DISPLAY"));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // The toolkit is half made: nothing of it may run again, not even its destructors.
    std::_Exit(EXIT_FAILURE);
}

void Gather(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        ReportAndExit(text);
    }
    gathered.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

/// The platform plugin a message names ("xcb" in 'Could not load the Qt platform plugin "xcb"').
QString PluginNamedIn(const QStringList& messages) {
    static const QRegularExpression plugin(R"(platform plugin "([^"]*)\")");
    for (const QString& message : messages) {
        const QRegularExpressionMatch match = plugin.match(message);
        if (match.hasMatch()) {
            return match.captured(1);
        }
    }
    return {};
}

QString WhatIsMissing(const QStringList& messages, const QString& display) {
    const bool unreachable =
        messages.filter("could not connect to display", Qt::CaseInsensitive).size() > 0;
    if (unreachable && display.isEmpty()) {
        return "there is no display (DISPLAY is not set)";
    }
    if (unreachable) {
        return "the display " + display + " cannot be reached";
    }
    const QString plugin = PluginNamedIn(messages);
    if (!plugin.isEmpty()) {
        return "the window system plugin \"" + plugin + "\" cannot be loaded";
    }
    return "no window system plugin can be started";
}

} // namespace

StartFailureReport::StartFailureReport() {
    gathered.clear();
    previousHandler = qInstallMessageHandler(Gather);
}

StartFailureReport::~StartFailureReport() {
    qInstallMessageHandler(previousHandler);
    for (const GatheredMessage& message : std::exchange(gathered, {})) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
}

QString StartFailureLine(const QStringList& messages, const QString& display) {
    return "kvx-crc: cannot open the window: " + WhatIsMissing(messages, display) +
           "; on a machine without a screen, \"xvfb-run kvx-crc\" runs it on a virtual screen";
}
