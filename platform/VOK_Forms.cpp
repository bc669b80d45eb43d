// SPDX-License-Identifier: BSD-3-Clause
// The class library's rules that hold on every platform (VOK_FormsRules.h), and the members
// of its classes that are the same on every platform given the native calls of their kind
// (VOK_FormsNative.h).
#include "platform/VOK_FormsRules.h"

#include <algorithm>
#include <limits>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsNative.h"

// Turns the property values of the controls into what their native side takes, and hands them
// over. The free functions work on their arguments alone; the class members find their native
// object through VOK_NativeOf and pass it the results. Bounds, client sizes and progress values
// are read back from the native object, while captions, the hint and the dialog's folder are also
// kept in fields as they were given.
TVOK_ProgressRange VOK_ProgressRange(std::int32_t Min, std::int32_t Max) {
  if (Max > Min) {
    return {Min, Max};
  }
  // An empty or reversed range is widened to one step above Min: 5 to 5 and 5 to 3 both become 5
  // to 6.
  if (Min < std::numeric_limits<std::int32_t>::max()) {
    return {Min, Min + 1};
  }
  // Min is the largest 32-bit value here, so Min + 1 would overflow; the step goes below it
  // instead.
  return {Min - 1, Min};
}

// std::clamp needs Min not above Max, which holds for every range that VOK_ProgressRange returns.
std::int32_t VOK_ProgressPosition(std::int32_t Position, const TVOK_ProgressRange& Range) {
  return std::clamp(Position, Range.Min, Range.Max);
}

// An empty hint gives no lines at all, but a break at the end gives a last empty one: "a\n"
// becomes "a" and "".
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
      // CR LF counts as one break, so the LF is skipped; without this "a\r\nb" would get an empty
      // line in the middle.
      if (c == '\r' && i + 1 < Hint.size() && Hint[i + 1] == '\n') {
        ++i;
      }
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

namespace {

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part.
// VOK_FileFilters relies on this to keep names and patterns in step.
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

// The text alternates names and pattern lists: "Video|*.ogv;*.ogg|All|*" gives "Video" with two
// patterns and "All" with one.
std::vector<TVOK_FileFilter> VOK_FileFilters(const std::string& Filter) {
  std::vector<TVOK_FileFilter> filters;
  if (Filter.empty()) {
    return filters;
  }
  const std::vector<std::string> parts = Split(Filter, '|');
  // Parts are taken in pairs, so a last name without patterns is dropped, as is the empty part
  // after a closing "|".
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TVOK_FileFilter filter{parts[i], {}};
    for (const std::string& pattern : Split(parts[i + 1], ';')) {
      if (!pattern.empty()) {
        filter.Patterns.push_back(pattern);
      }
    }
    // A pair whose list holds no pattern, such as "Video|;", adds no filter.
    if (!filter.Patterns.empty()) {
      filters.push_back(std::move(filter));
    }
  }
  return filters;
}

TVOK_Rect VOK_AutoSizedBounds(const TVOK_Rect& Bounds, TVOK_Size Text, TVOK_Alignment Alignment) {
  // Right-justified text keeps its right edge: with Left 10, Width 100 and a text 40 wide, the new
  // left is 70 and the edge stays at 110. Any other alignment keeps the left edge.
  const int left =
      Alignment == TVOK_Alignment::RightJustify ? Bounds.Left + Bounds.Width - Text.Width : Bounds.Left;
  return {left, Bounds.Top, Text.Width, Text.Height};
}

// Black and blue are fixed RGB values; the others name a system colour, which is not resolved
// here.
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
  // Reached by a value that matches no case; it is treated as the button face.
  return TVOK_SystemColor::ButtonFace;
}

// ---------------------------------------------------------------------------------------
// TVOK_Control

TVOK_Rect TVOK_Control::BoundsRect() const { return VOK_NativeOf<TVOK_ControlNative>(*FNative).Bounds(); }

void TVOK_Control::SetBounds(int Left, int Top, int Width, int Height) {
  VOK_NativeOf<TVOK_ControlNative>(*FNative).SetBounds({Left, Top, Width, Height});
}

void TVOK_Control::SetHint(const std::string& Hint) {
  FHint = Hint;
  VOK_NativeOf<TVOK_ControlNative>(*FNative).SetHintLines(VOK_HintLines(Hint));
}

// ---------------------------------------------------------------------------------------
// TVOK_Container

int TVOK_Container::ClientWidth() const { return VOK_NativeOf<TVOK_ContainerNative>(Native()).ClientSize().Width; }

int TVOK_Container::ClientHeight() const {
  return VOK_NativeOf<TVOK_ContainerNative>(Native()).ClientSize().Height;
}

// ---------------------------------------------------------------------------------------
// TVOK_Label

void TVOK_Label::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  VOK_NativeOf<TVOK_CaptionNative>(Native()).SetCaption(Caption);
}

// ---------------------------------------------------------------------------------------
// TVOK_ProgressBar

std::int32_t TVOK_ProgressBar::Min() const { return VOK_NativeOf<TVOK_ProgressBarNative>(Native()).Range().Min; }

std::int32_t TVOK_ProgressBar::Max() const { return VOK_NativeOf<TVOK_ProgressBarNative>(Native()).Range().Max; }

std::int32_t TVOK_ProgressBar::Position() const {
  return VOK_NativeOf<TVOK_ProgressBarNative>(Native()).Position();
}

// The position stays where it was, at the nearer end if the new range leaves it outside.
void TVOK_ProgressBar::SetRange(std::int32_t Min, std::int32_t Max) {
  TVOK_ProgressBarNative& native = VOK_NativeOf<TVOK_ProgressBarNative>(Native());
  // Read before the range changes, so that the old position is the one carried over. Going from 0
  // to 100 to 0 to 50, a position of 80 ends at 50 and one of 30 stays.
  const std::int32_t position = native.Position();
  const TVOK_ProgressRange range = VOK_ProgressRange(Min, Max);
  native.SetRange(range);
  native.SetPosition(VOK_ProgressPosition(position, range));
}

void TVOK_ProgressBar::SetPosition(std::int32_t Position) {
  TVOK_ProgressBarNative& native = VOK_NativeOf<TVOK_ProgressBarNative>(Native());
  // Clamped to the range in force now, so a caller who wants a position in a new range must call
  // SetRange first.
  native.SetPosition(VOK_ProgressPosition(Position, native.Range()));
}

// ---------------------------------------------------------------------------------------
// TVOK_Button

void TVOK_Button::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  VOK_NativeOf<TVOK_CaptionNative>(Native()).SetCaption(Caption);
}

// ---------------------------------------------------------------------------------------
// TVOK_Form

void TVOK_Form::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  VOK_NativeOf<TVOK_CaptionNative>(Native()).SetCaption(Caption);
}

// Going through Dispatch, an exception from OnCreate is shown as an error report instead of
// reaching the caller. The application object must exist by now, as the pointer is not checked.
void TVOK_Form::Created() { Application->Dispatch(OnCreate, this); }

// ---------------------------------------------------------------------------------------
// TVOK_OpenDialog

void TVOK_OpenDialog::SetFilter(const std::string& Filter) {
  // The filter text is parsed at once, and only the resulting list is passed on.
  VOK_NativeOf<TVOK_OpenDialogNative>(*FNative).SetFilters(VOK_FileFilters(Filter));
}

void TVOK_OpenDialog::SetInitialDir(const std::string& Folder) {
  FInitialDir = Folder;
  VOK_NativeOf<TVOK_OpenDialogNative>(*FNative).SetInitialDir(Folder);
}
