// SPDX-License-Identifier: BSD-3-Clause
// The Qt platform the player asks for, from the three environment variables it reads.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/qt/VOK_Application-qt.h"

namespace VOK_Tests {

namespace {

struct ChoiceCase {
  const char* QpaPlatform;  // null: unset
  const char* WaylandDisplay;
  const char* X11Display;
  const char* Chosen;  // empty: left to Qt
};

void PrintTo(const ChoiceCase& test, std::ostream* out) {
  const auto shown = [](const char* value) { return value == nullptr ? "unset" : value; };
  *out << "QT_QPA_PLATFORM=" << shown(test.QpaPlatform) << " WAYLAND_DISPLAY=" << shown(test.WaylandDisplay)
       << " DISPLAY=" << shown(test.X11Display);
}

class PlatformChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, FollowsTheUserThenPrefersX11WhereItCanPlaceWindows) {
  const ChoiceCase& test = GetParam();
  EXPECT_EQ(ChooseQtPlatform(test.QpaPlatform, test.WaylandDisplay, test.X11Display), test.Chosen);
}

INSTANTIATE_TEST_SUITE_P(Environments, PlatformChoiceTest,
                         ::testing::Values(
                             // A Wayland session with XWayland (GNOME's, KDE's): X11, with Wayland behind it.
                             ChoiceCase{nullptr, "wayland-0", ":0", "xcb;wayland"},
                             // A Wayland compositor alone, and an X11 session.
                             ChoiceCase{nullptr, "wayland-0", nullptr, "wayland"},
                             ChoiceCase{nullptr, nullptr, ":1", "xcb"},
                             // Empty counts as unset.
                             ChoiceCase{"", "wayland-0", "", "wayland"}, ChoiceCase{nullptr, "", ":0", "xcb"},
                             // Nothing announced: Qt's own choice and its own message.
                             ChoiceCase{nullptr, nullptr, nullptr, ""}, ChoiceCase{"", "", "", ""},
                             // The user's choice stands, whatever is announced.
                             ChoiceCase{"wayland", "wayland-0", ":0", ""}, ChoiceCase{"xcb", nullptr, nullptr, ""},
                             ChoiceCase{"offscreen", "wayland-0", ":0", ""}));

}  // namespace

}  // namespace VOK_Tests
