#pragma once

#include <optional>
#include <string>
#include <vector>

// Choosing the window system at start: X11 rather than Wayland where both are at hand, so that the
// window keeps its stored place. app/main.cpp hands the choice to Qt; the close asks
// WindowPositionKnown before it stores the position.

/// What the session says about the window systems at hand.
struct SessionEnvironment {
    /// QT_QPA_PLATFORM: the user's own choice of the toolkit's platform.
    std::string chosenPlatform;
    /// WAYLAND_DISPLAY and XDG_SESSION_TYPE: a Wayland compositor runs the session.
    std::string waylandDisplay;
    std::string sessionType;
    /// DISPLAY: an X server, on a Wayland desktop usually Xwayland.
    std::string display;
};

SessionEnvironment CurrentSession();

/// The toolkit platform the window asks for, or nothing to leave the choice to the toolkit. A
/// Wayland session lets no program place its window or learn where it is, so where an X server
/// is at hand as well the window runs on X11 and keeps its stored place. The user's own choice
/// always wins.
std::optional<std::string> PreferredPlatform(const SessionEnvironment& session);

/// The arguments the toolkit is handed: the program's name and, where one is preferred, the
/// platform. They live as long as the application object that reads them.
class ToolkitArguments {
public:
    ToolkitArguments(const char* program, const std::optional<std::string>& platform);
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> values_;
    int count_ = 0;
};

/// Whether the window system reports where a window stands; Wayland never does.
bool WindowPositionKnown();
