// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The class library's own rules, written once for every platform: what a progress bar's
// range and position become, how a hint breaks into lines, what a dialog's filter holds,
// where an auto-sized label goes, and what each of the layouts' colours is. Each platform
// only translates their results to its system (platform/qt/, platform/win32/), so the
// contract VOK_Forms.h states holds the same on both.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/VOK_FormsTypes.h"

// ----- Progress bar

struct TVOK_ProgressRange {
  std::int32_t Min = 0;
  std::int32_t Max = 100;
  friend bool operator==(const TVOK_ProgressRange&, const TVOK_ProgressRange&) = default;
};

// The range a progress bar takes for SetRange(Min, Max): as given when Max is above Min,
// else Min to Min + 1, and Min - 1 to Min where Min is the largest integer. A bar is never
// left with an empty range, so every position shows at one of its ends or between.
TVOK_ProgressRange VOK_ProgressRange(std::int32_t Min, std::int32_t Max);

// The position a progress bar shows for Position: the nearer end of the range for one
// outside it.
std::int32_t VOK_ProgressPosition(std::int32_t Position, const TVOK_ProgressRange& Range);

// ----- Hints

// The lines a tooltip shows for a hint. The layouts break lines with a carriage return
// alone; a line feed, alone or after the carriage return, breaks one too, so a hint
// written with CR LF shows no empty lines. An empty hint has no lines.
std::vector<std::string> VOK_HintLines(const std::string& Hint);

// ----- Open dialog

// One choice of an open dialog's file types: "Theora (*.ogv)" and its patterns "*.ogv".
struct TVOK_FileFilter {
  std::string Description;
  std::vector<std::string> Patterns;
  friend bool operator==(const TVOK_FileFilter&, const TVOK_FileFilter&) = default;
};

// The choices of a filter "Description|pattern|Description|pattern", patterns of one choice
// joined by ";" ("*.ogv;*.ogg"). A description with no pattern after it is dropped, as are
// empty patterns; a choice left with no pattern goes too.
std::vector<TVOK_FileFilter> VOK_FileFilters(const std::string& Filter);

// ----- Labels

// Where a label with AutoSize goes when its caption's extent is Text: it keeps its top and
// its left edge, or its right edge when it is right-justified.
TVOK_Rect VOK_AutoSizedBounds(const TVOK_Rect& Bounds, TVOK_Size Text, TVOK_Alignment Alignment);

// ----- Colours

struct TVOK_RGB {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const TVOK_RGB&, const TVOK_RGB&) = default;
};

// The system's colours the layouts name, which the user's theme sets.
enum class TVOK_SystemColor { ButtonFace, ButtonHighlight, WindowText };

// What a layout colour is: a fixed one, or one of the system's.
using TVOK_ColorValue = std::variant<TVOK_RGB, TVOK_SystemColor>;
TVOK_ColorValue VOK_ColorValue(TVOK_Color Color);

// ----- Timers

// The interval a window timer has before one is set, in milliseconds.
inline constexpr unsigned kWindowTimerDefaultInterval = 1000;
