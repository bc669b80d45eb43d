// SPDX-License-Identifier: BSD-3-Clause
// The class library's rules that hold on every platform, without a window: the progress
// bar's range and position, a hint's lines, an open dialog's filter, an auto-sized
// label's bounds and the layouts' colours.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/VOK_FormsRules.h"

namespace VOK_Tests {
namespace {

// Checks the shared rules as functions from values to values, each test running a table of inputs
// and expected results through one function. To cover a new case, add a row; the trace set in each
// loop tells which row failed. The tests share no state and can run in any order. The first two
// belong together: the range rule yields a minimum below its maximum, and the position rule is
// tested on ranges of that kind.
TEST(FormsRulesTest, AProgressRangeIsNeverEmpty) {
  const struct {
    std::int32_t Min, Max;
    TVOK_ProgressRange Expected;
  } cases[] = {
      {0, 100, {0, 100}},
      {0, 299, {0, 299}},
      {-5, 5, {-5, 5}},
      {0, 0, {0, 1}},
      {0, -1, {0, 1}},
      {5, 3, {5, 6}},
      {INT32_MIN, INT32_MIN, {INT32_MIN, INT32_MIN + 1}},
      {INT32_MIN, INT32_MAX, {INT32_MIN, INT32_MAX}},
      {INT32_MAX - 1, INT32_MAX, {INT32_MAX - 1, INT32_MAX}},
      // No room above the largest integer: the step goes below it.
      {INT32_MAX, INT32_MAX, {INT32_MAX - 1, INT32_MAX}},
      {INT32_MAX, 0, {INT32_MAX - 1, INT32_MAX}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Min) + ".." + std::to_string(c.Max));
    const TVOK_ProgressRange range = VOK_ProgressRange(c.Min, c.Max);
    EXPECT_EQ(range, c.Expected);
    EXPECT_LT(range.Min, range.Max);
  }
}

TEST(FormsRulesTest, APositionOutsideTheRangeShowsAtTheNearerEnd) {
  // The position is clamped to the range: 12 in 0..9 shows as 9, and -3 as 0. The range 5..6 is
  // what the range rule makes of 5..3, so a position of 9 ends at 6. The rows with the integer
  // limits would expose arithmetic that overflows.
  const struct {
    std::int32_t Position;
    TVOK_ProgressRange Range;
    std::int32_t Expected;
  } cases[] = {
      {40, {0, 100}, 40},
      {0, {0, 100}, 0},
      {100, {0, 100}, 100},
      {-3, {0, 9}, 0},
      {12, {0, 9}, 9},
      {9, {5, 6}, 6},
      {5, {10, 20}, 10},
      {INT32_MIN, {INT32_MIN, INT32_MAX}, INT32_MIN},
      {0, {INT32_MAX - 1, INT32_MAX}, INT32_MAX - 1},
      {INT32_MAX, {0, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Position) + " in " + std::to_string(c.Range.Min) + ".." +
                 std::to_string(c.Range.Max));
    EXPECT_EQ(VOK_ProgressPosition(c.Position, c.Range), c.Expected);
  }
}

TEST(FormsRulesTest, AHintBreaksIntoLinesAtEachLineEnd) {
  using Lines = std::vector<std::string>;
  // Each break adds a line, even an empty one: "a\n\rb" holds two breaks and gives three lines,
  // while CR LF counts once. The empty hint is the exception, with no line at all instead of one
  // empty line.
  const struct {
    // Traced in place of the hint, whose line ends would garble the failure message.
    const char* Name;
    std::string Hint;
    Lines Expected;
  } cases[] = {
      {"empty", "", {}},
      {"one line", "Filename: clip.ogv", {"Filename: clip.ogv"}},
      {"carriage returns", "a\rb\rc", {"a", "b", "c"}},
      {"CR LF is one break", "a\r\nb", {"a", "b"}},
      {"line feed alone", "a\nb", {"a", "b"}},
      {"LF CR is two", "a\n\rb", {"a", "", "b"}},
      {"trailing break", "a\r", {"a", ""}},
      {"only breaks", "\r\r", {"", "", ""}},
      {"CR LF at the end", "a\r\n", {"a", ""}},
      {"a lone break", "\n", {"", ""}},
      {"UTF-8 kept", "\xC3\xA9t\xC3\xA9\r\xE2\x80\x94", {"\xC3\xA9t\xC3\xA9", "\xE2\x80\x94"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(VOK_HintLines(c.Hint), c.Expected);
  }
}

TEST(FormsRulesTest, AFilterBecomesItsChoicesOfPatterns) {
  using Filters = std::vector<TVOK_FileFilter>;
  // The parts between bars are read in pairs, a name and its patterns, the latter split at
  // semicolons with empty ones dropped. A pair left without a pattern is no choice, but still
  // takes up its two parts: in "Empty||Videos|*.ogv" the second pair stays aligned and is the only
  // result. An empty name does not drop a pair.
  const struct {
    const char* Filter;
    Filters Expected;
  } cases[] = {
      {"", {}},
      {"Theora (*.ogv)|*.ogv", {{"Theora (*.ogv)", {"*.ogv"}}}},
      {"Videos|*.ogv;*.ogg|All files|*", {{"Videos", {"*.ogv", "*.ogg"}}, {"All files", {"*"}}}},
      {"Videos|*.ogv;;*.ogg;", {{"Videos", {"*.ogv", "*.ogg"}}}},
      {"No pattern", {}},
      {"Videos|*.ogv|Dangling", {{"Videos", {"*.ogv"}}}},
      {"Empty||Videos|*.ogv", {{"Videos", {"*.ogv"}}}},
      {"Only separators|;;", {}},
      {"|*.ogv", {{"", {"*.ogv"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    EXPECT_EQ(VOK_FileFilters(c.Filter), c.Expected);
  }
}

TEST(FormsRulesTest, AnAutoSizedLabelKeepsItsTopAndTheEdgeItIsJustifiedTo) {
  // The size becomes the text's and the top stays. Justified left, the left edge stays too;
  // justified right, Left + Width does: 100 + 5 is 105, so a text 60 wide starts at 45. The result
  // is not held at zero: 0 + 10 - 30 gives -20.
  const struct {
    TVOK_Rect Bounds;
    TVOK_Size Text;
    TVOK_Alignment Alignment;
    TVOK_Rect Expected;
  } cases[] = {
      {{10, 20, 5, 5}, {60, 13}, TVOK_Alignment::LeftJustify, {10, 20, 60, 13}},
      {{10, 20, 80, 30}, {12, 13}, TVOK_Alignment::LeftJustify, {10, 20, 12, 13}},
      {{100, 20, 5, 5}, {60, 13}, TVOK_Alignment::RightJustify, {45, 20, 60, 13}},
      {{1000, 26, 40, 10}, {52, 13}, TVOK_Alignment::RightJustify, {988, 26, 52, 13}},
      {{1000, 26, 40, 10}, {8, 13}, TVOK_Alignment::RightJustify, {1032, 26, 8, 13}},
      {{5, 6, 0, 0}, {0, 0}, TVOK_Alignment::RightJustify, {5, 6, 0, 0}},
      {{0, 0, 10, 10}, {30, 13}, TVOK_Alignment::RightJustify, {-20, 0, 30, 13}},
  };
  for (const auto& c : cases) {
    // Names the row by the values that decide the horizontal placement.
    SCOPED_TRACE(std::to_string(c.Bounds.Left) + "," + std::to_string(c.Bounds.Width) + " text " +
                 std::to_string(c.Text.Width));
    EXPECT_EQ(VOK_AutoSizedBounds(c.Bounds, c.Text, c.Alignment), c.Expected);
  }
}

TEST(FormsRulesTest, TheLayoutsColoursAreTwoFixedOnesAndThreeOfTheSystems) {
  // The system's colours are compared by name and not by channel values, which depend on the
  // user's desktop settings. Only black and blue have fixed channels.
  const struct {
    TVOK_Color Color;
    TVOK_ColorValue Expected;
  } cases[] = {
      {TVOK_Color::Black, TVOK_RGB{0, 0, 0}},
      {TVOK_Color::Blue, TVOK_RGB{0, 0, 255}},
      {TVOK_Color::BtnFace, TVOK_SystemColor::ButtonFace},
      {TVOK_Color::BtnHighlight, TVOK_SystemColor::ButtonHighlight},
      {TVOK_Color::WindowText, TVOK_SystemColor::WindowText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Color));
    EXPECT_EQ(VOK_ColorValue(c.Color), c.Expected);
  }
}

}  // namespace
}  // namespace VOK_Tests
