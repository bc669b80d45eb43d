// SPDX-License-Identifier: BSD-3-Clause
// The player started where it has no display to open its window on: one line that says
// what to set and status 1, never Qt's abort, whether nothing is announced or what is
// announced cannot be reached.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace VOK_Tests {

namespace {

const std::string kAdvice =
    "vistrel: no display: set DISPLAY or WAYLAND_DISPLAY to a running X server or Wayland compositor";

struct EnvironmentCase {
  const char* Name;
  // The player's whole environment; RUNTIME stands for a runtime folder of the test's own,
  // where no compositor's socket is.
  std::string Environment;
  // Nothing but the line: Qt is not started when nothing is announced.
  bool OnlyTheLine;
};

void PrintTo(const EnvironmentCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::string LastLine(const std::string& Text) {
  const std::string text = !Text.empty() && Text.back() == '\n' ? Text.substr(0, Text.size() - 1) : Text;
  const auto end = text.rfind('\n');
  return end == std::string::npos ? text : text.substr(end + 1);
}

class NoDisplayTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(NoDisplayTest, PrintsWhatToSetAndExitsWithStatusOne) {
  const TempFolder folder("vistrel-no-display");
  std::string environment = GetParam().Environment;
  if (const auto at = environment.find("RUNTIME"); at != std::string::npos) {
    environment.replace(at, 7, Quoted(folder.Path().string()));
  }
  const ToolResult run =
      RunTool("/usr/bin/env", "-i " + environment + " " + Quoted(VISTREL_PLAYER), folder.Path());
  EXPECT_EQ(run.Status, 1) << run.Printed();
  EXPECT_TRUE(LastLine(run.Err).starts_with(kAdvice)) << run.Err;
  EXPECT_EQ(run.Out, "");
  if (GetParam().OnlyTheLine) {
    EXPECT_EQ(run.Err, LastLine(run.Err) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplayTest,
    ::testing::Values(
        EnvironmentCase{"NothingAnnounced", "", true},
        EnvironmentCase{"BothEmpty", "DISPLAY= WAYLAND_DISPLAY=", true},
        // Set, but no X server can be reached with it (it names none).
        EnvironmentCase{"X11DisplayUnreachable", "DISPLAY=no-display-here", false},
        EnvironmentCase{"WaylandSocketMissing", "XDG_RUNTIME_DIR=RUNTIME WAYLAND_DISPLAY=no-compositor-here",
                        false},
        EnvironmentCase{"NeitherReachable",
                        "XDG_RUNTIME_DIR=RUNTIME DISPLAY=no-display-here WAYLAND_DISPLAY=no-compositor-here",
                        false},
        // The platform the user named is the one that cannot start.
        EnvironmentCase{"UsersPlatformUnreachable", "QT_QPA_PLATFORM=xcb DISPLAY=no-display-here", false}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

}  // namespace VOK_Tests
