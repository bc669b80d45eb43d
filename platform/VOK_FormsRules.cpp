// SPDX-License-Identifier: BSD-3-Clause
// The class library's rules that hold on every platform, which the members of its classes
// (VOK_Forms.cpp) apply before they call the platform's natives.
#include "platform/VOK_FormsRules.h"

#include <algorithm>
#include <limits>

// Turns what callers hand to components into values a platform can show directly. The functions
// are pure: they share no state and depend only on their arguments. A progress range is made
// first, and positions are then clamped into it. Hint and filter texts are cut into lists, while
// label bounds and colours are computed directly.
TVOK_ProgressRange VOK_ProgressRange(std::int32_t Min, std::int32_t Max) {
  if (Max > Min) {
    return {Min, Max};
  }
  if (Min < std::numeric_limits<std::int32_t>::max()) {
    return {Min, Min + 1};
  }
  // Min is the largest integer here, so Min + 1 would overflow; the range grows downwards instead.
  return {Min - 1, Min};
}

// std::clamp requires Min not above Max, which any range from VOK_ProgressRange satisfies.
std::int32_t VOK_ProgressPosition(std::int32_t Position, const TVOK_ProgressRange& Range) {
  return std::clamp(Position, Range.Min, Range.Max);
}

std::vector<std::string> VOK_HintLines(const std::string& Hint) {
  std::vector<std::string> lines;
  if (Hint.empty()) {
    return lines;
  }
  std::string line;
  for (std::size_t i = 0; i < Hint.size(); ++i) {
    const char c = Hint[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < Hint.size() && Hint[i + 1] == '\n') {
        ++i;
      }
    } else {
      line += c;
    }
  }
  // The text after the last break counts even when empty: "a\r" gives "a" and "".
  lines.push_back(line);
  return lines;
}

namespace {

// Keeps empty parts, so "a||b" split at '|' gives "a", "", "b", and the pairing by position in
// VOK_FileFilters stays aligned.
std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = Text.find(Separator, start);
    parts.push_back(Text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) {
      return parts;
    }
    start = end + 1;
  }
}

}  // namespace

std::vector<TVOK_FileFilter> VOK_FileFilters(const std::string& Filter) {
  std::vector<TVOK_FileFilter> filters;
  if (Filter.empty()) {
    return filters;
  }
  const std::vector<std::string> parts = Split(Filter, '|');
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TVOK_FileFilter filter{parts[i], {}};
    for (const std::string& pattern : Split(parts[i + 1], ';')) {
      if (!pattern.empty()) {
        filter.Patterns.push_back(pattern);
      }
    }
    if (!filter.Patterns.empty()) {
      filters.push_back(std::move(filter));
    }
  }
  return filters;
}

TVOK_Rect VOK_AutoSizedBounds(const TVOK_Rect& Bounds, TVOK_Size Text, TVOK_Alignment Alignment) {
  // Right-justified with Left 10, Width 100 and a text 60 wide: left becomes 50, and the right
  // edge stays at 110.
  const int left =
      Alignment == TVOK_Alignment::RightJustify ? Bounds.Left + Bounds.Width - Text.Width : Bounds.Left;
  return {left, Bounds.Top, Text.Width, Text.Height};
}

TVOK_ColorValue VOK_ColorValue(TVOK_Color Color) {
  switch (Color) {
    case TVOK_Color::Black:
      return TVOK_RGB{0, 0, 0};
    case TVOK_Color::Blue:
      return TVOK_RGB{0, 0, 255};
    case TVOK_Color::BtnFace:
      return TVOK_SystemColor::ButtonFace;
    case TVOK_Color::BtnHighlight:
      return TVOK_SystemColor::ButtonHighlight;
    case TVOK_Color::WindowText:
      return TVOK_SystemColor::WindowText;
  }
  return TVOK_SystemColor::ButtonFace;
}
