// SPDX-License-Identifier: BSD-3-Clause
// The Qt platform the player asks for, from the three environment variables it reads.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/qt/VOK_Application-qt.h"

namespace VOK_Tests {

namespace {

struct ChoiceCase {
  const char* QpaPlatform;  // null: unset
  const char* WaylandDisplay;
  const char* X11Display;
  const char* Chosen;  // empty: left to Qt; null: no display to open a window on
};

void PrintTo(const ChoiceCase& test, std::ostream* out) {
  const auto shown = [](const char* value) { return value == nullptr ? "unset" : value; };
  *out << "QT_QPA_PLATFORM=" << shown(test.QpaPlatform) << " WAYLAND_DISPLAY=" << shown(test.WaylandDisplay)
       << " DISPLAY=" << shown(test.X11Display);
}

class PlatformChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, FollowsTheUserThenPrefersX11WhereItCanPlaceWindows) {
  const ChoiceCase& test = GetParam();
  const std::optional<std::string> chosen =
      VOK_Qt::ChooseQtPlatform(test.QpaPlatform, test.WaylandDisplay, test.X11Display);
  if (test.Chosen == nullptr) {
    EXPECT_FALSE(chosen.has_value()) << "chose \"" << chosen.value_or("") << "\"";
  } else {
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, test.Chosen);
  }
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
                             // Nothing announced: no display, whatever Qt would try.
                             ChoiceCase{nullptr, nullptr, nullptr, nullptr}, ChoiceCase{"", "", "", nullptr},
                             // The user's choice stands, whatever is announced.
                             ChoiceCase{"wayland", "wayland-0", ":0", ""}, ChoiceCase{"xcb", nullptr, nullptr, ""},
                             ChoiceCase{"offscreen", "wayland-0", ":0", ""}));

struct MessageCase {
  const char* QpaPlatform;
  const char* WaylandDisplay;
  const char* X11Display;
  const char* Said;  // what the line names after the advice
};

class NoDisplayMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(NoDisplayMessageTest, AdvisesTheVariablesAndNamesWhatWasTried) {
  const MessageCase& test = GetParam();
  const std::string line = VOK_Qt::NoDisplayMessage(test.QpaPlatform, test.WaylandDisplay, test.X11Display);
  EXPECT_TRUE(line.starts_with(
      "vistrel: no display: set DISPLAY or WAYLAND_DISPLAY to a running X server or Wayland compositor"))
      << line;
  EXPECT_NE(line.find(std::string("(") + test.Said + ")"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplayMessageTest,
    ::testing::Values(MessageCase{nullptr, nullptr, nullptr, "neither is set"},
                      MessageCase{"", "", "", "neither is set"},
                      MessageCase{nullptr, nullptr, ":5", "cannot open a window with DISPLAY=:5"},
                      MessageCase{nullptr, "wayland-9", ":5",
                                  "cannot open a window with DISPLAY=:5 or WAYLAND_DISPLAY=wayland-9"},
                      MessageCase{nullptr, "wayland-9", "", "cannot open a window with WAYLAND_DISPLAY=wayland-9"},
                      // The user's platform is what failed.
                      MessageCase{"xcb", "wayland-9", ":5", "cannot open a window with QT_QPA_PLATFORM=xcb"}));

}  // namespace

}  // namespace VOK_Tests
