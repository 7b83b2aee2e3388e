/*
 * Checks the choice of Qt platform from the session's environment, and the argument list that
 * hands this choice to the toolkit.
 */
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

struct SessionCase {
    const char* name;
    // The cases fill it in this order: the user's own platform choice, the Wayland display, the
    // session type, the X display.
    SessionEnvironment session;
    // Empty means that no platform is forced, as when the user has already chosen one or no X
    // display exists.
    std::optional<std::string> platform;
};

TEST(PreferredPlatform, X11WhereverWaylandHasAnXServerBeside) {
    const SessionCase cases[] = {
        {"WaylandWithXwayland", {"", "wayland-0", "wayland", ":0"}, "xcb"},
        {"WaylandNamedOnlyBySessionType", {"", "", "wayland", ":0"}, "xcb"},
        {"WaylandNamedOnlyByItsDisplay", {"", "wayland-0", "", ":0"}, "xcb"},
        {"PureWayland", {"", "wayland-0", "wayland", ""}, std::nullopt},
        {"X11Session", {"", "", "x11", ":0"}, std::nullopt},
        {"UsersOwnChoice", {"wayland", "wayland-0", "wayland", ":0"}, std::nullopt},
        {"NoWindowSystem", {"", "", "", ""}, std::nullopt},
    };
    for (const SessionCase& c : cases) {
        EXPECT_EQ(PreferredPlatform(c.session), c.platform) << c.name;
    }
}

TEST(ToolkitArguments, ProgramNameThenThePlatform) {
    // As with argv, a null pointer follows the last argument and is not counted: one entry without
    // a platform, three with one.
    ToolkitArguments plain("kvx-crc", std::nullopt);
    ASSERT_EQ(plain.Count(), 1);
    EXPECT_STREQ(plain.Values()[0], "kvx-crc");
    EXPECT_EQ(plain.Values()[1], nullptr);

    ToolkitArguments onX11("kvx-crc", "xcb");
    ASSERT_EQ(onX11.Count(), 3);
    EXPECT_STREQ(onX11.Values()[1], "-platform");
    EXPECT_STREQ(onX11.Values()[2], "xcb");
    EXPECT_EQ(onX11.Values()[3], nullptr);
}

} // namespace
