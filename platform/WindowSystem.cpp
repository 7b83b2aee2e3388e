/*
 * Decides which Qt platform to ask for and packs the answer as program arguments. CurrentSession
 * takes a snapshot of the environment, PreferredPlatform judges that snapshot alone, and
 * ToolkitArguments gives the result the shape of argc and argv. WindowPositionKnown instead asks
 * Qt which platform is in use.
 */
#include "WindowSystem.h"

#include <QGuiApplication>

namespace {

constexpr const char* kX11Platform = "xcb";

std::string Environment(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

bool IsWaylandSession(const SessionEnvironment& session) {
    return !session.waylandDisplay.empty() || session.sessionType == "wayland";
}

} // namespace

SessionEnvironment CurrentSession() {
    return {.chosenPlatform = Environment("QT_QPA_PLATFORM"),
            .waylandDisplay = Environment("WAYLAND_DISPLAY"),
            .sessionType = Environment("XDG_SESSION_TYPE"),
            .display = Environment("DISPLAY")};
}

std::optional<std::string> PreferredPlatform(const SessionEnvironment& session) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // With sessionType "wayland", display ":0" and no chosen platform the answer is "xcb"; with an
    // empty display it is nothing.
    if (session.chosenPlatform.empty() && IsWaylandSession(session) && !session.display.empty()) {
        return kX11Platform;
    }
#else
    (void)session;
#endif
    return std::nullopt;
}

ToolkitArguments::ToolkitArguments(const char* program,
                                   const std::optional<std::string>& platform) {
    texts_.emplace_back(program);
    if (platform) {
        texts_.emplace_back("-platform");
        texts_.push_back(*platform);
    }
    // Pointers are taken only once texts_ is complete, since a growing vector may move its strings
    // and leave earlier pointers dangling.
    for (std::string& text : texts_) {
        values_.push_back(text.data());
    }
    count_ = static_cast<int>(texts_.size());
    // The closing null is not counted, as in argv: with a platform the count is 3 while values_
    // holds 4 entries.
    values_.push_back(nullptr);
}

bool WindowPositionKnown() {
    return !QGuiApplication::platformName().startsWith("wayland");
}
