// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The values the class library's components take and give (VOK_Forms.h): points, sizes and
// rectangles in the layout's units, a form's placement and the rule that makes one, the
// layouts' colours, cursors and fonts, a label's alignment and layout, a form's border
// style, window state and modal result. The natives (VOK_FormsNative.h) and the rules
// (VOK_FormsRules.h) speak in them too, without the components themselves.

#include <functional>
#include <string>

struct TVOK_Point {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TVOK_Point&, const TVOK_Point&) = default;
};

struct TVOK_Size {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TVOK_Size&, const TVOK_Size&) = default;
};

struct TVOK_Rect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TVOK_Rect&, const TVOK_Rect&) = default;
};

// A form's normal placement: its outer top-left corner and its client size.
struct TVOK_Placement {
  TVOK_Point Position;
  TVOK_Size Client;
  friend bool operator==(const TVOK_Placement&, const TVOK_Placement&) = default;
};

// The system colours the layouts name, and the two fixed ones.
enum class TVOK_Color { Black, Blue, BtnFace, BtnHighlight, WindowText };

enum class TVOK_Cursor { Default, HandPoint };

// A control's font: a family name and a character height in pixels at 96 dots per inch,
// as the layouts give them (a negative height, the character height without the internal
// leading, as Windows takes it).
struct TVOK_Font {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  bool Bold = false;
  TVOK_Color Color = TVOK_Color::WindowText;
};

enum class TVOK_Alignment { LeftJustify, RightJustify };
enum class TVOK_TextLayout { Top, Center };

enum class TVOK_BorderStyle {
  Sizeable,    // a main window: caption, system menu, minimise and maximise boxes
  ToolWindow,  // a small caption that holds only a close box; not resizable
};

enum class TVOK_WindowState { Normal, Minimized, Maximized };

enum class TVOK_ModalResult { None, Cancel };

// What a form's normal placement becomes (TVOK_Form::FitNormalPlacement), made of its normal
// outer frame, its normal client size and the work area.
using TVOK_PlacementRule =
    std::function<TVOK_Placement(const TVOK_Rect& Bounds, TVOK_Size Client, const TVOK_Rect& WorkArea)>;
