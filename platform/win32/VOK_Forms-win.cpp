// SPDX-License-Identifier: BSD-3-Clause
// The class library on Win32: forms and controls are windows of the system's classes
// (STATIC, BUTTON, the common controls' progress bar and tooltips) or of our own (forms,
// panels, the OpenGL panel, the image), the menu is a menu bar, the timer a window
// timer, the dialog GetOpenFileNameA. Layout units are pixels at 96 dots per inch; every
// length is scaled to the window's DPI on its way to the system and back on its way out.
#include "platform/VOK_Forms.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <wincodec.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/VOK_ScreenFit.h"
#include "platform/win32/VOK_Forms-win.h"

namespace {

// Name of the window property that holds a window's TVOK_Native pointer. VOK_ControlWindowProc
// sets it for the library's own classes and MakeChild for the system's classes, so
// VOK_NativeOfWindow can find the object behind either kind.
constexpr char kNativeProperty[] = "VistrelNative";
constexpr int kToolTipMaxWidth = 2000;  // device pixels; lets the tooltip break at line ends

// Null while there is no application object, so callers test the result before they use it.
TVOK_Application::TNative* ApplicationNative() {
  return Application != nullptr ? &Application->Native() : nullptr;
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// Runs a handler of a component through the application's handler policy, unless the
// component's form is being taken down.
void Fire(const TVOK_NotifyEvent& Event, TVOK_Object* Sender, const TVOK_Native* Native) {
  // An event is dropped when there is no application, no handler, or the form's Control is null.
  // Both destructors clear Control first, so messages sent while windows are being destroyed don't
  // reach handlers. A null Native skips the form test.
  if (Application == nullptr || !Event ||
      (Native != nullptr && Native->Form != nullptr && Native->Form->Control == nullptr)) {
    return;
  }
  Application->Dispatch(Event, Sender);
}

// ----- Colours and fonts

COLORREF ColorValue(TVOK_Color Color) {
  // The system colours are asked for on each call and not stored, so a change of the system's
  // colours shows at the next painting.
  switch (Color) {
    case TVOK_Color::Black:
      return RGB(0, 0, 0);
    case TVOK_Color::Blue:
      return RGB(0, 0, 255);
    case TVOK_Color::BtnFace:
      return GetSysColor(COLOR_BTNFACE);
    case TVOK_Color::BtnHighlight:
      return GetSysColor(COLOR_BTNHIGHLIGHT);
    case TVOK_Color::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
  }
  return RGB(0, 0, 0);
}

// The brushes returned are stock or system brushes, so nobody has to delete them. Blue has no
// brush of its own and comes back as the DC brush, which paints in whatever colour the DC holds;
// callers therefore go through PaintBrush, which sets that colour.
HBRUSH ColorBrush(TVOK_Color Color) {
  switch (Color) {
    case TVOK_Color::Black:
      return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    case TVOK_Color::Blue:
      return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    case TVOK_Color::BtnFace:
      return GetSysColorBrush(COLOR_BTNFACE);
    case TVOK_Color::BtnHighlight:
      return GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    case TVOK_Color::WindowText:
      return GetSysColorBrush(COLOR_WINDOWTEXT);
  }
  return GetSysColorBrush(COLOR_BTNFACE);
}

// The colour a control shows: its own, or its parent's while it has none of its own.
TVOK_Color EffectiveColor(const TVOK_Native& Native) {
  const TVOK_Native* native = &Native;
  // The walk ends at the first ancestor with a colour of its own. Forms and panels are created
  // with ParentColor off, so a label on a panel takes the panel's colour and doesn't look past it
  // to the form.
  while (native->ParentColor && native->Parent != nullptr) {
    native = native->Parent;
  }
  return native->Color;
}

// A brush of the colour for painting into DC (the DC brush stands in for the colours
// without a system brush).
HBRUSH PaintBrush(HDC DC, TVOK_Color Color) {
  const HBRUSH brush = ColorBrush(Color);
  // A stock object has one handle for the whole process, so comparing handles is enough to tell
  // the DC brush apart.
  if (brush == GetStockObject(DC_BRUSH)) {
    SetDCBrushColor(DC, ColorValue(Color));
  }
  return brush;
}

void ApplyFont(TVOK_Native& Native) {
  if (Native.Handle == nullptr) {
    return;
  }
  const UINT dpi = VOK_WindowDpi(Native.Handle);
  // The height is in layout units and scaled here: -12 at 144 dpi becomes -18. Scaling keeps the
  // sign, which matters because a negative height means character height to CreateFontA and a
  // positive one means cell height.
  const HFONT font =
      CreateFontA(VOK_ScaleToDevice(Native.Font.Height, dpi), 0, 0, 0, Native.Font.Bold ? FW_BOLD : FW_NORMAL,
                  FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, Native.Font.Name.c_str());
  // The control lets go of the font it had before that font is deleted.
  SendMessageA(Native.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  Native.FontHandle.Reset(font);
}

// ----- Geometry

UINT Dpi(const TVOK_Native& Native) { return VOK_WindowDpi(Native.Handle); }

int ToDevice(const TVOK_Native& Native, int Value) { return VOK_ScaleToDevice(Value, Dpi(Native)); }
int ToLayout(const TVOK_Native& Native, int Value) { return VOK_ScaleToLayout(Value, Dpi(Native)); }

RECT FrameOf(const TVOK_Native& Form) {
  // An empty rectangle goes in, so what comes out is the frame alone, with left and top negative.
  // A result of {-8, -31, 8, 8} means 16 pixels more in width and 39 more in height than the
  // client area.
  RECT frame{0, 0, 0, 0};
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(Form.Handle, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(Form.Handle, GWL_EXSTYLE));
  const BOOL menu = GetMenu(Form.Handle) != nullptr;
  const TVOK_Application::TNative* application = ApplicationNative();
  // The DPI-aware function is used where the system offers it, since the plain one measures the
  // frame without regard to this window's own DPI.
  if (application != nullptr && application->AdjustWindowRectExForDpi != nullptr) {
    application->AdjustWindowRectExForDpi(&frame, style, menu, exStyle, Dpi(Form));
  } else {
    AdjustWindowRectEx(&frame, style, menu, exStyle);
  }
  return frame;
}

// Gives a form an outer top-left corner (device pixels, screen) and a client size
// (device pixels); the frame is measured again after the move, since a menu bar may take
// another line at the new width.
void PlaceForm(const TVOK_Native& Form, int Left, int Top, int ClientWidth, int ClientHeight, UINT Flags) {
  const RECT frame = FrameOf(Form);
  int width = ClientWidth + (frame.right - frame.left);
  int height = ClientHeight + (frame.bottom - frame.top);
  SetWindowPos(Form.Handle, nullptr, Left, Top, width, height, Flags | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(Form.Handle, &client);
  // The frame calculation counts a menu bar as one line. If 400 x 300 is wanted and the bar wraps
  // onto a second line of 20 pixels, the client height comes out as 280, and the missing 20 is
  // added in a second call. An empty client area, as in a minimised window, gives nothing to
  // correct by.
  if ((client.right != ClientWidth || client.bottom != ClientHeight) && client.right > 0 && client.bottom > 0) {
    width += ClientWidth - client.right;
    height += ClientHeight - client.bottom;
    SetWindowPos(Form.Handle, nullptr, Left, Top, width, height, Flags | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// rcNormalPosition of a window without WS_EX_TOOLWINDOW is relative to the work area of
// its monitor: the offset that turns it into screen coordinates.
POINT WorkspaceOffset(HWND Window) {
  // Tool windows keep their normal position in screen coordinates already, so they need no offset.
  if ((GetWindowLongPtrA(Window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) {
    return POINT{0, 0};
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return POINT{0, 0};
  }
  // With a task bar 40 pixels high along the top edge this is {0, 40}; with one along the bottom
  // it is {0, 0}, since the work area then starts where the monitor does.
  return POINT{monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
}

// Bits are not carried along: a label that moves as its text changes draws itself anew.
void ApplyBounds(const TVOK_Native& Native) {
  // Bounds stays in layout units and is the master copy. Device values are worked out from it each
  // time, so rounding doesn't build up over repeated changes of DPI.
  SetWindowPos(Native.Handle, nullptr, ToDevice(Native, Native.Bounds.Left), ToDevice(Native, Native.Bounds.Top),
               ToDevice(Native, Native.Bounds.Width), ToDevice(Native, Native.Bounds.Height),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// A label with AutoSize takes the size of its caption in its font; a right-justified one
// keeps its right edge.
void AutoSizeLabel(TVOK_Native& Native, const std::string& Caption) {
  if (!Native.AutoSize || Native.Handle == nullptr) {
    return;
  }
  HDC dc = GetDC(Native.Handle);
  // A DC from GetDC starts with the system's default font, not with the one sent by WM_SETFONT, so
  // the label's font has to be selected before measuring. It is deselected again before the DC is
  // released, because a font still selected in a DC can't be deleted properly.
  const HGDIOBJ before = SelectObject(dc, Native.FontHandle.Get());
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, Caption.c_str(), static_cast<int>(Caption.size()), &extent);
  TEXTMETRICA metrics{};
  // The height comes from the font and not from the text, so an empty caption still leaves a label
  // one line high.
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(Native.Handle, dc);
  // Rounded up, so that the scaled size holds the whole text again.
  const int dpi = static_cast<int>(Dpi(Native));
  // A text 97 pixels wide at 144 dpi gives (9312 + 143) / 144 = 65, which scales back to 98 and
  // holds it. Cutting off the fraction would give 64, which scales back to 96 and clips the last
  // pixel.
  const int width = (extent.cx * 96 + dpi - 1) / dpi;
  const int height = (metrics.tmHeight * 96 + dpi - 1) / dpi;
  if (Native.Alignment == TVOK_Alignment::RightJustify) {
    // This must run while Bounds still has the old width. With left 50, old width 100 and new
    // width 80, left becomes 70 and the right edge stays at 150.
    Native.Bounds.Left += Native.Bounds.Width - width;
  }
  Native.Bounds.Width = width;
  Native.Bounds.Height = height;
  ApplyBounds(Native);
}

// ----- Tooltips

// The hint a control shows: its own, or the nearest one up its parents.
std::string EffectiveHint(const TVOK_Native& Native) {
  // Control is null while a component is being built or taken down; such a level is passed over
  // and the search goes on with its parent.
  for (const TVOK_Native* native = &Native; native != nullptr; native = native->Parent) {
    if (native->Control != nullptr && !native->Control->Hint().empty()) {
      return native->Control->Hint();
    }
  }
  return std::string();
}

// A tooltip stays up for the application's hint hide pause.
void KeepHintHidePause(const TVOK_Native& Form) {
  if (Form.ToolTip != nullptr && Application != nullptr) {
    // The tooltip control reads the time as a signed 16-bit number, hence the clamp: a pause of
    // 60000 is sent as 32767 and does not wrap to a negative value.
    SendMessageA(Form.ToolTip, TTM_SETDELAYTIME, TTDT_AUTOPOP,
                 MAKELPARAM(std::clamp(Application->HintHidePause(), 0, 32767), 0));
  }
}

void SetTool(const TVOK_Native& Form, const TVOK_Native& Tool) {
  if (Form.ToolTip == nullptr || Tool.Handle == nullptr) {
    return;
  }
  TTTOOLINFOA info{};
  // The pair hwnd and uId identifies a tool. ~TVOK_Control builds the same pair to remove it, so
  // the two places must change together.
  info.cbSize = sizeof info;
  // With TTF_SUBCLASS the tooltip watches the mouse messages of the window itself, so the message
  // loop has nothing to relay.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = Tool.Parent != nullptr ? Tool.Parent->Handle : Tool.Handle;
  info.uId = reinterpret_cast<UINT_PTR>(Tool.Handle);
  // The old tool is removed first, whether there was one or not, which makes this function fit for
  // repeated calls. If the hint has become empty, the tool simply stays removed.
  SendMessageA(Form.ToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  KeepHintHidePause(Form);
  std::string text = VOK_ToolTipText(EffectiveHint(Tool));
  if (!text.empty()) {
    info.lpszText = text.data();
    SendMessageA(Form.ToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  }
}

// The whole subtree is gone through because a control without a hint shows that of an ancestor:
// changing a panel's hint also changes the text of the controls on it.
void RefreshToolsBelow(const TVOK_Native& Form, const TVOK_Native& Native) {
  SetTool(Form, Native);
  for (const TVOK_Native* child : Native.Children) {
    RefreshToolsBelow(Form, *child);
  }
}

void RefreshTools(const TVOK_Native& Native) {
  if (Native.Form != nullptr) {
    RefreshToolsBelow(*Native.Form, Native);
  }
}

// ----- Creation

std::unique_ptr<TVOK_Native> MakeChild(TVOK_NativeKind Kind, TVOK_Container& Parent, const char* ClassName,
                                       DWORD Style, DWORD ExStyle = 0) {
  // The new object has no Control yet. The TVOK_Control constructor fills it in, and until then
  // events of the window are dropped.
  auto native = std::make_unique<TVOK_Native>(Kind);
  TVOK_Native& parent = Parent.Native();
  native->Parent = &parent;
  native->Form = parent.Form;
  // The font is copied, so a later change at the parent reaches this control only through
  // FollowParentFont.
  native->Font = parent.Font;
  // The window starts with no size and gets one through its bounds. The last argument is the
  // object's address, which VOK_ControlWindowProc picks up in WM_NCCREATE; the system's own
  // classes do nothing with it, which is why the property is also set below.
  native->Handle = CreateWindowExA(ExStyle, ClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0,
                                   0, 0, parent.Handle, nullptr, Instance(), native.get());
  SetPropA(native->Handle, kNativeProperty, native.get());
  ApplyFont(*native);
  // Children holds plain pointers. The object belongs to the control that receives the returned
  // pointer, and ~TVOK_Control takes it off this list.
  parent.Children.push_back(native.get());
  return native;
}

// ----- Window procedure

void ControlCommand(TVOK_Native& Control, WORD Notification) {
  if (Control.Control == nullptr) {
    return;
  }
  // Notification codes have a meaning only within their window class, so the kind of control is
  // tested together with the code.
  if ((Control.Kind == TVOK_NativeKind::Button && Notification == BN_CLICKED) ||
      (Control.Kind == TVOK_NativeKind::Label && Notification == STN_CLICKED)) {
    Fire(Control.Control->OnClick, Control.Control, &Control);
  }
}

void Command(TVOK_Native& Native, WPARAM WParam, LPARAM LParam) {
  // A non-zero LParam is the window of the control that sent the notification. Zero means a menu
  // choice or a key turned into a command, and then the low word of WParam is the id.
  if (LParam != 0) {
    TVOK_Native* control = VOK_NativeOfWindow(reinterpret_cast<HWND>(LParam));
    if (control != nullptr) {
      ControlCommand(*control, HIWORD(WParam));
    }
    return;
  }
  const UINT id = LOWORD(WParam);
  if (id == IDOK) {
    // Enter in a tool window: the focused push button is pressed.
    TVOK_Native* focused = VOK_NativeOfWindow(GetFocus());
    if (focused != nullptr && focused->Kind == TVOK_NativeKind::Button && focused->Form == Native.Form) {
      ControlCommand(*focused, BN_CLICKED);
    }
    return;
  }
  if (id == IDCANCEL || Native.Form == nullptr) {
    return;  // Esc: no button is the cancel button
  }
  // Items enter themselves in this table when created and leave it when destroyed, so an id
  // without an entry is ignored.
  const auto item = Native.Form->MenuItems.find(id);
  if (item != Native.Form->MenuItems.end()) {
    Fire(item->second->OnClick, item->second, Native.Form);
  }
}

void PaintImage(const TVOK_Native& Native, HDC DC) {
  if (Native.Picture.empty()) {
    return;
  }
  // The picture's premultiplied pixels over the colour behind it.
  const COLORREF back = ColorValue(EffectiveColor(Native));
  const std::uint32_t backR = GetRValue(back), backG = GetGValue(back), backB = GetBValue(back);
  // The blend is made afresh at each painting and Picture is left as loaded, so a change of the
  // colour behind shows without loading the picture again.
  std::vector<std::uint32_t> composed(Native.Picture.size());
  std::transform(Native.Picture.begin(), Native.Picture.end(), composed.begin(), [&](std::uint32_t pixel) {
    // The colour channels are already multiplied by alpha, so only the background is weighted.
    // With alpha 128, red 64 and a background red of 240 the inverse is 127, the background gives
    // (240 * 127 + 127) / 255 = 120, and the result is 184.
    const std::uint32_t inverse = 255 - (pixel >> 24);
    const std::uint32_t b = (pixel & 0xFF) + (backB * inverse + 127) / 255;
    const std::uint32_t g = ((pixel >> 8) & 0xFF) + (backG * inverse + 127) / 255;
    const std::uint32_t r = ((pixel >> 16) & 0xFF) + (backR * inverse + 127) / 255;
    // Each channel is capped at 255 so that a sum that is too large can't spill into the next
    // channel's bits.
    return std::min<std::uint32_t>(b, 255) | std::min<std::uint32_t>(g, 255) << 8 |
           std::min<std::uint32_t>(r, 255) << 16;
  });
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = Native.PictureWidth;
  info.bmiHeader.biHeight = -Native.PictureHeight;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int width = ToDevice(Native, Native.PictureWidth);
  if (width != Native.PictureWidth) {
    SetStretchBltMode(DC, HALFTONE);  // scaled for the screen: smoothed, not pixel-doubled
    // HALFTONE needs the brush origin set after the mode is chosen, otherwise the brush pattern
    // may be misaligned.
    SetBrushOrgEx(DC, 0, 0, nullptr);
  }
  StretchDIBits(DC, 0, 0, width, ToDevice(Native, Native.PictureHeight), 0, 0, Native.PictureWidth,
                Native.PictureHeight, composed.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// A form's DPI changed (moved to another monitor, or the setting changed): its controls
// and fonts are laid out again at the new scale, then it takes the size the system offers.
void RescaleBelow(TVOK_Native& Native) {
  for (TVOK_Native* child : Native.Children) {
    // The font comes first because AutoSizeLabel measures with it. Bounds itself doesn't change
    // with the DPI; ApplyBounds only turns it into new device pixels.
    ApplyFont(*child);
    ApplyBounds(*child);
    if (child->Kind == TVOK_NativeKind::Label && child->Control != nullptr) {
      AutoSizeLabel(*child, static_cast<TVOK_Label*>(child->Control)->Caption());
    }
    RescaleBelow(*child);
  }
}

// Returns true when the message is dealt with and Result is the answer. On false the caller goes
// on to ContainerMessage and in the end to the default procedure, so a case may act on a message
// and still let it pass.
bool FormMessage(TVOK_Native& Native, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  switch (Message) {
    case WM_SIZE:
      // Minimising leaves no client area to lay out, so it raises no OnResize. Control is still
      // null for the WM_SIZE messages sent while the window is being created.
      if (WParam != SIZE_MINIMIZED && Native.Control != nullptr) {
        auto* form = static_cast<TVOK_Form*>(Native.Control);
        Fire(form->OnResize, form, &Native);
      }
      return false;
    case WM_CLOSE:
      // The message is kept from the default procedure, which would destroy the window. A modal
      // form only gets its result here and ShowModal hides it; another form is hidden at once, and
      // hiding the main form this way also ends the program's message loop.
      if (Native.InModalLoop) {
        Native.ModalResult = TVOK_ModalResult::Cancel;
      } else {
        ShowWindow(Native.Handle, SW_HIDE);
        const TVOK_Application::TNative* application = ApplicationNative();
        if (application != nullptr && application->MainForm == &Native) {
          PostQuitMessage(0);
        }
      }
      Result = 0;
      return true;
    case WM_TIMER: {
      // KillTimer does not take back a WM_TIMER already in the queue, so a tick can arrive after
      // its timer object is gone. It then finds no entry and is dropped.
      const auto timer = Native.Timers.find(WParam);
      if (timer != Native.Timers.end() && Application != nullptr && Native.Control != nullptr) {
        Application->DispatchTimer(timer->second->OnTimer, timer->second);
      }
      Result = 0;
      return true;
    }
    case WM_ACTIVATE:
      if (LOWORD(WParam) != WA_INACTIVE) {
        // The first control that takes the focus gets it back when the form is activated.
        HWND first = GetNextDlgTabItem(Native.Handle, nullptr, FALSE);
        if (first != nullptr) {
          HWND focus = GetFocus();
          // Focus that already lies inside the form is left where it is. The message counts as
          // handled either way, because the default procedure would put the focus on the form
          // window itself.
          if (focus == nullptr || (focus != first && !IsChild(Native.Handle, focus))) {
            SetFocus(first);
          }
          Result = 0;
          return true;
        }
      }
      return false;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      // No tooltip over an open menu.
      if (Native.ToolTip != nullptr) {
        // A tooltip on screen is taken down and the control switched off on entering the menu; the
        // comparison gives FALSE there and TRUE on leaving, which switches it on again.
        SendMessageA(Native.ToolTip, TTM_POP, 0, 0);
        SendMessageA(Native.ToolTip, TTM_ACTIVATE, Message == WM_EXITMENULOOP, 0);
      }
      return false;
    case WM_DPICHANGED: {
      // The controls go first so that OnResize, raised by the SetWindowPos below, already finds
      // them at the new scale.
      RescaleBelow(Native);
      const auto* suggested = reinterpret_cast<const RECT*>(LParam);
      SetWindowPos(Native.Handle, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      Result = 0;
      return true;
    }
    default:
      return false;
  }
}

bool ContainerMessage(TVOK_Native& Native, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  switch (Message) {
    case WM_COMMAND:
      Command(Native, WParam, LParam);
      Result = 0;
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels and buttons ask their parent for colours, so this runs in the form or panel and
      // LParam names the control. The brush returned fills the background; the text is drawn
      // transparently so that no box of another colour shows behind it.
      const TVOK_Native* control = VOK_NativeOfWindow(reinterpret_cast<HWND>(LParam));
      const auto dc = reinterpret_cast<HDC>(WParam);
      if (control == nullptr) {
        return false;
      }
      SetTextColor(dc, ColorValue(control->Font.Color));
      SetBkMode(dc, TRANSPARENT);
      Result = reinterpret_cast<LRESULT>(PaintBrush(dc, EffectiveColor(*control)));
      return true;
    }
    case WM_NOTIFY:
      // The tooltip notifies the window given as the tool's hwnd, which is the parent, so any
      // container may receive this. Setting the pause here lets a changed HintHidePause take
      // effect without registering the tools again.
      if (reinterpret_cast<const NMHDR*>(LParam)->code == TTN_SHOW && Native.Form != nullptr) {
        KeepHintHidePause(*Native.Form);
      }
      return false;
    case WM_SETCURSOR: {
      const TVOK_Native* control = VOK_NativeOfWindow(reinterpret_cast<HWND>(WParam));
      // The default procedure of a child window passes WM_SETCURSOR to its parent first, and
      // WParam tells which window the mouse is over. Answering TRUE stops the child from setting
      // its own cursor afterwards.
      if (LOWORD(LParam) == HTCLIENT && control != nullptr && control->Cursor == TVOK_Cursor::HandPoint) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        Result = TRUE;
        return true;
      }
      return false;
    }
    case WM_ERASEBKGND: {
      if (Native.Kind == TVOK_NativeKind::OpenGLPanel) {
        return false;
      }
      RECT client{};
      GetClientRect(Native.Handle, &client);
      const auto dc = reinterpret_cast<HDC>(WParam);
      FillRect(dc, &client, PaintBrush(dc, EffectiveColor(Native)));
      Result = 1;
      return true;
    }
    default:
      return false;
  }
}

bool ClickMessage(TVOK_Native& Native, UINT Message, LPARAM LParam) {
  switch (Message) {
    case WM_LBUTTONDOWN:
      Native.LeftButtonDown = true;
      // With the mouse captured, the button's release arrives here even if it happens outside the
      // window, so the pressed state can't be left hanging.
      SetCapture(Native.Handle);
      return true;
    case WM_LBUTTONUP: {
      // The flag is read before the capture is released, because ReleaseCapture sends
      // WM_CAPTURECHANGED at once and that case clears it.
      const bool wasDown = Native.LeftButtonDown;
      Native.LeftButtonDown = false;
      if (GetCapture() == Native.Handle) {
        ReleaseCapture();
      }
      RECT client{};
      GetClientRect(Native.Handle, &client);
      // The coordinates are signed 16-bit values. While the mouse is captured they can be
      // negative: 5 pixels left of the window arrives as 65531 and must be read as -5 for the test
      // below.
      const POINT point{static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))};
      if (wasDown && PtInRect(&client, point) && Native.Control != nullptr) {
        // The handler runs last, after the capture is given back, so it may open a modal form
        // without this window still holding the mouse.
        Fire(Native.Control->OnClick, Native.Control, &Native);
      }
      return true;
    }
    case WM_CAPTURECHANGED:
      // Another window has taken the mouse, so a release that comes later no longer counts as a
      // click.
      Native.LeftButtonDown = false;
      return false;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers of the sibling

UINT VOK_WindowDpi(HWND Window) {
  const TVOK_Application::TNative* application = ApplicationNative();
  // At 96 dpi the scaling functions return their value unchanged, so layout units equal pixels
  // when there is no window, no application or no system function to ask.
  if (Window == nullptr || application == nullptr || application->GetDpiForWindow == nullptr) {
    return 96;
  }
  const UINT dpi = application->GetDpiForWindow(Window);
  return dpi != 0 ? dpi : 96;
}

// MulDiv rounds to the nearest whole number and doesn't overflow in between. At 120 dpi a length
// of 10 becomes 13, and 13 goes back to 10.
int VOK_ScaleToDevice(int Value, UINT Dpi) { return Dpi == 96 ? Value : MulDiv(Value, static_cast<int>(Dpi), 96); }

// At more than 96 dpi several pixel values share one layout value, so a device length may not
// survive the trip: at 144 dpi 10 pixels become 7 units, and these become 11 pixels. Code that
// must keep a pixel value exactly doesn't send it through here.
int VOK_ScaleToLayout(int Value, UINT Dpi) { return Dpi == 96 ? Value : MulDiv(Value, 96, static_cast<int>(Dpi)); }

std::string VOK_ToolTipText(const std::string& Hint) {
  std::string text;
  text.reserve(Hint.size() + 8);
  for (std::size_t i = 0; i < Hint.size(); ++i) {
    text += Hint[i];
    // A carriage return on its own gets a line feed after it, also at the very end of the text:
    // "a\rb" becomes "a\r\nb". Existing pairs and single line feeds pass unchanged.
    if (Hint[i] == '\r' && (i + 1 == Hint.size() || Hint[i + 1] != '\n')) {
      text += '\n';
    }
  }
  return text;
}

TVOK_Native* VOK_NativeOfWindow(HWND Window) {
  // Windows that don't carry the property, such as those of the system, give null, so callers have
  // to test for it.
  return Window != nullptr ? static_cast<TVOK_Native*>(GetPropA(Window, kNativeProperty)) : nullptr;
}

LRESULT CALLBACK VOK_ControlWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(LParam);
    auto* native = static_cast<TVOK_Native*>(create->lpCreateParams);
    if (native != nullptr) {
      // The handle is stored before CreateWindowExA returns, because messages such as WM_SIZE
      // already arrive during creation. MakeForm relies on this and doesn't use the function's
      // return value. Messages earlier than WM_NCCREATE find no property and go to the default
      // procedure.
      native->Handle = Window;
      SetPropA(Window, kNativeProperty, native);
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
  }
  TVOK_Native* native = VOK_NativeOfWindow(Window);
  if (Message == WM_NCDESTROY) {
    RemovePropA(Window, kNativeProperty);
    if (native != nullptr) {
      // This is the last message of a window. The object outlives it, and a null Handle tells the
      // rest of the code that the window is gone; the modal loop ends on it too.
      native->Handle = nullptr;
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
  }
  if (native == nullptr) {
    return DefWindowProcA(Window, Message, WParam, LParam);
  }
  LRESULT result = 0;
  if (native->Kind == TVOK_NativeKind::Form && FormMessage(*native, Message, WParam, LParam, result)) {
    return result;
  }
  if (ContainerMessage(*native, Message, WParam, LParam, result)) {
    return result;
  }
  switch (native->Kind) {
    case TVOK_NativeKind::OpenGLPanel:
      // This case doesn't call BeginPaint, so the window has to be validated by hand or WM_PAINT
      // would keep coming. It is done before the handler runs, so a handler that invalidates the
      // panel does get another painting.
      if (Message == WM_PAINT) {
        // OpenGL draws the panel; the request is taken and handed to OnPaint.
        ValidateRect(Window, nullptr);
        if (native->Control != nullptr) {
          auto* panel = static_cast<TVOK_OpenGLPanel*>(native->Control);
          Fire(panel->OnPaint, panel, native);
        }
        return 0;
      }
      if (ClickMessage(*native, Message, LParam)) {
        return 0;
      }
      break;
    case TVOK_NativeKind::Panel:
      if (ClickMessage(*native, Message, LParam)) {
        return 0;
      }
      break;
    case TVOK_NativeKind::Image:
      if (Message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(Window, &paint);
        PaintImage(*native, dc);
        EndPaint(Window, &paint);
        return 0;
      }
      if (ClickMessage(*native, Message, LParam)) {
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

// ---------------------------------------------------------------------------------------
// Controls

TVOK_Control::TVOK_Control(std::unique_ptr<TVOK_Native> Native) : FNative(std::move(Native)) {
  // From here on events of the window can reach their handlers. A new child is then registered as
  // a tool, since it may show a hint inherited from its parent; a form does this in its own
  // constructor.
  FNative->Control = this;
  if (FNative->Kind != TVOK_NativeKind::Form) {
    RefreshTools(*FNative);
  }
}

TVOK_Control::~TVOK_Control() {
  TVOK_Native& native = *FNative;
  // Cleared first, so that whatever the steps below set off finds no control to report to.
  native.Control = nullptr;
  if (native.Parent != nullptr) {
    auto& siblings = native.Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &native), siblings.end());
  }
  // ~TVOK_Form has already destroyed a form's window and cleared the handle, so for a form this
  // block is skipped. The same goes for children whose form went first.
  if (native.Handle != nullptr) {
    if (native.Form != nullptr && native.Form->ToolTip != nullptr && native.Form != &native) {
      TTTOOLINFOA info{};
      info.cbSize = sizeof info;
      info.hwnd = native.Parent != nullptr ? native.Parent->Handle : native.Handle;
      info.uId = reinterpret_cast<UINT_PTR>(native.Handle);
      SendMessageA(native.Form->ToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    // The property goes before the window does, so the messages of the destruction fall through to
    // the default procedure.
    RemovePropA(native.Handle, kNativeProperty);
    DestroyWindow(native.Handle);
    native.Handle = nullptr;
  }
}

TVOK_Rect TVOK_Control::BoundsRect() const {
  // A child answers with the layout bounds it was given. A form is asked for its real window
  // instead, since the user can move and size it; its result is the outer rectangle in screen
  // coordinates.
  if (FNative->Kind != TVOK_NativeKind::Form) {
    return FNative->Bounds;
  }
  RECT outer{};
  GetWindowRect(FNative->Handle, &outer);
  const UINT dpi = Dpi(*FNative);
  return TVOK_Rect{VOK_ScaleToLayout(outer.left, dpi), VOK_ScaleToLayout(outer.top, dpi),
                   VOK_ScaleToLayout(outer.right - outer.left, dpi),
                   VOK_ScaleToLayout(outer.bottom - outer.top, dpi)};
}

void TVOK_Control::SetBounds(int Left, int Top, int Width, int Height) {
  TVOK_Native& native = *FNative;
  if (native.Kind == TVOK_NativeKind::Form) {
    SetWindowPos(native.Handle, nullptr, ToDevice(native, Left), ToDevice(native, Top), ToDevice(native, Width),
                 ToDevice(native, Height), SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  native.Bounds = TVOK_Rect{Left, Top, Width, Height};
  ApplyBounds(native);
  // An auto-sized label takes only the position from the caller. For right-justified text the
  // given rectangle sets the right edge: left 10 and width 100 with a text 60 wide ends up at left
  // 50.
  if (native.Kind == TVOK_NativeKind::Label) {
    AutoSizeLabel(native, static_cast<TVOK_Label*>(this)->Caption());
  } else if (native.Kind == TVOK_NativeKind::Image && !native.Picture.empty()) {
    // An image with a picture keeps the picture's size whatever was asked for, one layout unit for
    // each picture pixel.
    native.Bounds.Width = native.PictureWidth;
    native.Bounds.Height = native.PictureHeight;
    ApplyBounds(native);
  }
}

// This reads the control's own style bit. IsWindowVisible would also depend on the parents and
// report false for each control on a hidden form.
bool TVOK_Control::Visible() const { return (GetWindowLongPtrA(FNative->Handle, GWL_STYLE) & WS_VISIBLE) != 0; }

void TVOK_Control::SetVisible(bool Visible) {
  // Showing a form has to go through Show, which does the first-time centring and applies the
  // state stored while it was hidden. Other controls are shown without being activated.
  if (FNative->Kind == TVOK_NativeKind::Form && Visible) {
    static_cast<TVOK_Form*>(this)->Show();
    return;
  }
  ShowWindow(FNative->Handle, Visible ? SW_SHOWNA : SW_HIDE);
}

void TVOK_Control::SetHint(const std::string& Hint) {
  FHint = Hint;
  RefreshTools(*FNative);
}

namespace {

void FollowParentFont(TVOK_Native& Native) {
  for (TVOK_Native* child : Native.Children) {
    // A child with a font of its own ends the descent, and the controls below it keep following
    // that child.
    if (child->ParentFont) {
      child->Font = Native.Font;
      ApplyFont(*child);
      if (child->Kind == TVOK_NativeKind::Label && child->Control != nullptr) {
        AutoSizeLabel(*child, static_cast<TVOK_Label*>(child->Control)->Caption());
      }
      FollowParentFont(*child);
    }
  }
}

}  // namespace

void TVOK_Control::SetFont(const TVOK_Font& Font) {
  TVOK_Native& native = *FNative;
  native.Font = Font;
  native.ParentFont = false;
  // A form has no text of its own to draw in this font; it only keeps the font for its children,
  // so no system font is created for it. A label is measured again only after ApplyFont, because
  // the measuring uses the new font.
  if (native.Kind != TVOK_NativeKind::Form) {
    ApplyFont(native);
  }
  if (native.Kind == TVOK_NativeKind::Label) {
    AutoSizeLabel(native, static_cast<TVOK_Label*>(this)->Caption());
  }
  FollowParentFont(native);
  InvalidateRect(native.Handle, nullptr, TRUE);
}

void TVOK_Control::SetColor(TVOK_Color Color) {
  FNative->Color = Color;
  FNative->ParentColor = false;
  // The children are redrawn as well, since those with ParentColor show this colour as their own
  // background.
  RedrawWindow(FNative->Handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TVOK_Control::SetCursor(TVOK_Cursor Cursor) { FNative->Cursor = Cursor; }

int TVOK_Container::ClientWidth() const {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  // A client rectangle starts at 0, 0, so its right edge is the width. It is scaled back to layout
  // units.
  return ToLayout(Native(), client.right);
}

int TVOK_Container::ClientHeight() const {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  return ToLayout(Native(), client.bottom);
}

// WS_EX_CONTROLPARENT lets the Tab key reach the controls on the panel; without it keyboard
// navigation would treat the panel as one item.
TVOK_Panel::TVOK_Panel(TVOK_Container& Parent)
    : TVOK_Container(
          MakeChild(TVOK_NativeKind::Panel, Parent, kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) {
  Native().ParentColor = false;
  Native().Color = TVOK_Color::BtnFace;
}

TVOK_OpenGLPanel::TVOK_OpenGLPanel(TVOK_Container& Parent)
    : TVOK_Container(MakeChild(TVOK_NativeKind::OpenGLPanel, Parent, kOpenGLPanelClass, WS_CLIPCHILDREN)) {
  Native().ParentColor = false;
  Native().Color = TVOK_Color::Black;
}

// Device pixels, not scaled back, which is the unit an OpenGL viewport is given in. At 144 dpi a
// panel 800 pixels wide has a PixelWidth of 800 but a ClientWidth of 533.
int TVOK_OpenGLPanel::PixelWidth() const {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  return client.right;
}

int TVOK_OpenGLPanel::PixelHeight() const {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  return client.bottom;
}

namespace {

DWORD LabelStyle(const TVOK_Native& Native) {
  // Without SS_NOTIFY a static control lets the mouse pass through and reports no clicks, so
  // OnClick would stay silent. SS_NOPREFIX makes an ampersand in the caption show as it is.
  DWORD style = SS_NOTIFY | SS_NOPREFIX;
  style |= Native.Alignment == TVOK_Alignment::RightJustify ? SS_RIGHT : SS_LEFTNOWORDWRAP;
  if (Native.Layout == TVOK_TextLayout::Center) {
    style |= SS_CENTERIMAGE;
  }
  return style;
}

void ApplyLabelStyle(const TVOK_Native& Native) {
  const LONG_PTR style = GetWindowLongPtrA(Native.Handle, GWL_STYLE);
  // The low bits of the style hold the text type as a number, not as separate flags, so the old
  // type must be cleared as a whole before the new one goes in. The bits outside the mask, such as
  // WS_VISIBLE, are kept.
  constexpr LONG_PTR kTextStyles = SS_TYPEMASK | SS_CENTERIMAGE | SS_NOTIFY | SS_NOPREFIX;
  SetWindowLongPtrA(Native.Handle, GWL_STYLE, (style & ~kTextStyles) | static_cast<LONG_PTR>(LabelStyle(Native)));
  InvalidateRect(Native.Handle, nullptr, TRUE);
}

}  // namespace

TVOK_Label::TVOK_Label(TVOK_Container& Parent)
    : TVOK_Control(
          MakeChild(TVOK_NativeKind::Label, Parent, "STATIC", SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP)) {
  AutoSizeLabel(Native(), FCaption);
}

void TVOK_Label::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  SetWindowTextA(Native().Handle, Caption.c_str());
  AutoSizeLabel(Native(), FCaption);
}

void TVOK_Label::SetAlignment(TVOK_Alignment Alignment) {
  Native().Alignment = Alignment;
  ApplyLabelStyle(Native());
}

void TVOK_Label::SetLayout(TVOK_TextLayout Layout) {
  Native().Layout = Layout;
  ApplyLabelStyle(Native());
}

void TVOK_Label::SetAutoSize(bool AutoSize) {
  Native().AutoSize = AutoSize;
  AutoSizeLabel(Native(), FCaption);
}

TVOK_ProgressBar::TVOK_ProgressBar(TVOK_Container& Parent)
    : TVOK_Control(MakeChild(TVOK_NativeKind::ProgressBar, Parent, PROGRESS_CLASSA, PBS_SMOOTH)) {
  SendMessageA(Native().Handle, PBM_SETRANGE32, 0, 100);
}

std::int32_t TVOK_ProgressBar::Min() const {
  return static_cast<std::int32_t>(SendMessageA(Native().Handle, PBM_GETRANGE, TRUE, 0));
}

std::int32_t TVOK_ProgressBar::Max() const {
  return static_cast<std::int32_t>(SendMessageA(Native().Handle, PBM_GETRANGE, FALSE, 0));
}

std::int32_t TVOK_ProgressBar::Position() const {
  return static_cast<std::int32_t>(SendMessageA(Native().Handle, PBM_GETPOS, 0, 0));
}

void TVOK_ProgressBar::SetRange(std::int32_t Min, std::int32_t Max) {
  // An empty or reversed range is widened to one step: 5 to 5 becomes 5 to 6. At INT32_MAX adding
  // one would overflow, so there both ends stay equal.
  if (Max <= Min) {
    Max = Min == INT32_MAX ? Min : Min + 1;
  }
  // The position is read before the range changes, because the control may move it to fit the new
  // limits, and is then set again within them.
  const std::int32_t position = Position();
  SendMessageA(Native().Handle, PBM_SETRANGE32, static_cast<WPARAM>(Min), static_cast<LPARAM>(Max));
  SetPosition(position);
}

void TVOK_ProgressBar::SetPosition(std::int32_t Position) {
  // The clamp needs Min not to exceed Max, which SetRange ensures.
  SendMessageA(Native().Handle, PBM_SETPOS, static_cast<WPARAM>(std::clamp(Position, Min(), Max())), 0);
}

TVOK_Bevel::TVOK_Bevel(TVOK_Container& Parent)
    : TVOK_Control(MakeChild(TVOK_NativeKind::Bevel, Parent, "STATIC", SS_ETCHEDHORZ)) {}

namespace {

// Releases a COM interface when it goes.
template <typename TInterface>
class TComPtr {
public:
  TComPtr() = default;
  ~TComPtr() {
    if (FPointer != nullptr) {
      FPointer->Release();
    }
  }
  // Each object owns one reference; a copy would release the same reference twice.
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  // Hands out the slot for a creation function to fill. It doesn't release a pointer already held,
  // so it is meant for an object that is still empty.
  TInterface** Out() { return &FPointer; }
  TInterface* operator->() const { return FPointer; }
  TInterface* Get() const { return FPointer; }

private:
  TInterface* FPointer = nullptr;
};

// Decodes a picture file held in memory into premultiplied BGRA, top row first.
bool DecodePicture(const BYTE* Data, DWORD Size, std::vector<std::uint32_t>& Pixels, UINT& Width, UINT& Height) {
  TComPtr<IWICImagingFactory> factory;
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  TComPtr<IWICFormatConverter> converter;
  // The steps run in order and stop at the first failure, so each one may use the interface the
  // step before it produced, and the TComPtr objects release what was obtained. The stream reads
  // Data in place, so the memory must stay valid until this function returns. COM must already be
  // initialised on the thread, or the first step fails.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.Out()))) ||
      FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(Data), Size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                   0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&Width, &Height)) || Width == 0 || Height == 0 || Width > 16384 ||
      Height > 16384) {
    return false;
  }
  // The limit of 16384 on each side keeps the byte count within 16384 * 16384 * 4 = 1073741824,
  // which fits the 32-bit arguments of CopyPixels. One row takes Width * 4 bytes without padding.
  Pixels.assign(static_cast<std::size_t>(Width) * Height, 0);
  return SUCCEEDED(converter->CopyPixels(nullptr, Width * 4, static_cast<UINT>(Pixels.size() * 4),
                                         reinterpret_cast<BYTE*>(Pixels.data())));
}

}  // namespace

TVOK_Image::TVOK_Image(TVOK_Container& Parent)
    : TVOK_Control(MakeChild(TVOK_NativeKind::Image, Parent, kImageClass, 0)) {}

bool TVOK_Image::LoadPicture(const std::string& Name) {
  TVOK_Native& native = Native();
  HRSRC resource = FindResourceA(nullptr, Name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = resource != nullptr ? LoadResource(nullptr, resource) : nullptr;
  // The memory belongs to the loaded module and stays valid while the program runs, so there is
  // nothing to free.
  const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  std::vector<std::uint32_t> pixels;
  UINT width = 0, height = 0;
  // The new picture is decoded into local variables, so a missing resource or a failed decoding
  // leaves the picture shown so far and its size untouched.
  if (data == nullptr || !DecodePicture(data, SizeofResource(nullptr, resource), pixels, width, height)) {
    return false;
  }
  native.Picture = std::move(pixels);
  native.PictureWidth = static_cast<int>(width);
  native.PictureHeight = static_cast<int>(height);
  native.Bounds.Width = native.PictureWidth;
  native.Bounds.Height = native.PictureHeight;
  ApplyBounds(native);
  // No erasing is asked for, because PaintImage blends the picture with the colour behind it and
  // covers the whole area.
  InvalidateRect(native.Handle, nullptr, FALSE);
  return true;
}

TVOK_Button::TVOK_Button(TVOK_Container& Parent)
    : TVOK_Control(MakeChild(TVOK_NativeKind::Button, Parent, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP)) {}

void TVOK_Button::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  SetWindowTextA(Native().Handle, Caption.c_str());
}

// The double colon picks the system function; without it the method would call itself by name.
void TVOK_Button::SetFocus() { ::SetFocus(Native().Handle); }

bool TVOK_Button::Focused() const { return GetFocus() == Native().Handle; }

void TVOK_Button::Click() { Fire(OnClick, this, &Native()); }

// ---------------------------------------------------------------------------------------
// Forms

namespace {

std::unique_ptr<TVOK_Native> MakeForm(TVOK_BorderStyle BorderStyle) {
  auto native = std::make_unique<TVOK_Native>(TVOK_NativeKind::Form);
  // A form is its own Form. MakeChild copies this pointer from parent to child, so each control
  // reaches its form directly, however deep it lies.
  native->Form = native.get();
  native->BorderStyle = BorderStyle;
  native->ParentColor = false;
  native->ParentFont = false;
  native->Color = TVOK_Color::BtnFace;
  TVOK_Application::TNative* application = ApplicationNative();
  const bool sizeable = BorderStyle == TVOK_BorderStyle::Sizeable;
  const DWORD style = (sizeable ? WS_OVERLAPPEDWINDOW : WS_CAPTION | WS_SYSMENU) | WS_CLIPCHILDREN;
  const DWORD exStyle = sizeable ? 0 : WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
  // A form made while a main form exists is owned by it: it stays over it and goes with it.
  HWND owner =
      application != nullptr && application->MainForm != nullptr ? application->MainForm->Handle : nullptr;
  CreateWindowExA(exStyle, sizeable ? kSizeableFormClass : kToolWindowClass, "", style, CW_USEDEFAULT,
                  CW_USEDEFAULT, 320, 240, owner, nullptr, Instance(), native.get());
  native->ToolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                    WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, native->Handle, nullptr, Instance(), nullptr);
  SendMessageA(native->ToolTip, TTM_SETMAXTIPWIDTH, 0, kToolTipMaxWidth);
  if (application != nullptr) {
    application->Forms.push_back(native.get());
    // The first form created becomes the main form. Closing it ends the program, and forms made
    // after it get it as their owner.
    if (application->MainForm == nullptr) {
      application->MainForm = native.get();
    }
  }
  return native;
}

bool IsNormal(HWND Window) { return !IsZoomed(Window) && !IsIconic(Window); }

void ForgetWindows(TVOK_Native& Native) {
  // Destroying the form's window has destroyed the windows below it, but the control objects may
  // live on. With these pointers cleared, their destructors touch neither a dead window nor the
  // form's lists.
  for (TVOK_Native* child : Native.Children) {
    child->Handle = nullptr;
    child->Parent = nullptr;
    child->Form = nullptr;
    ForgetWindows(*child);
  }
  Native.Children.clear();
}

}  // namespace

TVOK_Form::TVOK_Form(TVOK_BorderStyle BorderStyle) : TVOK_Container(MakeForm(BorderStyle)) {
  SetTool(Native(), Native());
}

TVOK_Form::~TVOK_Form() {
  TVOK_Native& native = Native();
  // Cleared before anything else, so that Fire holds back the events that taking the form down
  // would raise.
  native.Control = nullptr;
  TVOK_Application::TNative* application = ApplicationNative();
  if (application != nullptr) {
    auto& forms = application->Forms;
    forms.erase(std::remove(forms.begin(), forms.end(), &native), forms.end());
    if (application->MainForm == &native) {
      application->MainForm = nullptr;
    }
  }
  // The timers are stopped while the window handle is still valid. Each timer object may outlive
  // the form, so its Form pointer is cleared and its destructor and ArmTimer then do nothing.
  for (auto& [id, timer] : native.Timers) {
    KillTimer(native.Handle, id);
    timer->Native().Form = nullptr;
  }
  native.Timers.clear();
  native.MenuItems.clear();
  if (native.ToolTip != nullptr) {
    DestroyWindow(native.ToolTip);
    native.ToolTip = nullptr;
  }
  if (native.Handle != nullptr) {
    HWND window = native.Handle;
    RemovePropA(window, kNativeProperty);
    // The handle is cleared before the window is destroyed, so ~TVOK_Control, which runs after
    // this, doesn't destroy it a second time.
    native.Handle = nullptr;
    DestroyWindow(window);
  }
  ForgetWindows(native);
}

void TVOK_Form::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  SetWindowTextA(Native().Handle, Caption.c_str());
}

void TVOK_Form::SetLeft(int Left) {
  RECT outer{};
  GetWindowRect(Native().Handle, &outer);
  // The other coordinate is passed on in the device pixels just read. Sending it through layout
  // units could shift the form by a pixel at each call. SetTop works the same way.
  SetWindowPos(Native().Handle, nullptr, ToDevice(Native(), Left), outer.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVOK_Form::SetTop(int Top) {
  RECT outer{};
  GetWindowRect(Native().Handle, &outer);
  SetWindowPos(Native().Handle, nullptr, outer.left, ToDevice(Native(), Top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVOK_Form::SetClientWidth(int Width) {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  // The height is handed back in pixels as read, so setting the width doesn't change it by
  // rounding. SWP_NOMOVE makes the two zeros meaningless.
  PlaceForm(Native(), 0, 0, ToDevice(Native(), Width), client.bottom, SWP_NOMOVE);
}

void TVOK_Form::SetClientHeight(int Height) {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  PlaceForm(Native(), 0, 0, client.right, ToDevice(Native(), Height), SWP_NOMOVE);
}

TVOK_WindowState TVOK_Form::WindowState() const {
  HWND window = Native().Handle;
  if (IsZoomed(window)) {
    return TVOK_WindowState::Maximized;
  }
  if (IsIconic(window)) {
    return TVOK_WindowState::Minimized;
  }
  // A hidden form that is neither maximised nor minimised answers with the state it will take when
  // shown, so a caller reads back what SetWindowState stored.
  return IsWindowVisible(window) ? TVOK_WindowState::Normal : Native().HiddenState;
}

void TVOK_Form::SetWindowState(TVOK_WindowState State) {
  TVOK_Native& native = Native();
  if (!IsWindowVisible(native.Handle)) {
    // A hidden form takes the state when it is shown.
    native.HiddenState = State;
    if (State == TVOK_WindowState::Normal && !IsNormal(native.Handle)) {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof placement;
      GetWindowPlacement(native.Handle, &placement);
      // SetWindowPlacement also applies the show command, and the one just read would bring the
      // hidden window onto the screen.
      placement.showCmd = SW_HIDE;
      SetWindowPlacement(native.Handle, &placement);
    }
    return;
  }
  switch (State) {
    case TVOK_WindowState::Normal:
      if (!IsNormal(native.Handle)) {
        ShowWindow(native.Handle, SW_RESTORE);
      }
      break;
    case TVOK_WindowState::Minimized:
      ShowWindow(native.Handle, SW_MINIMIZE);
      break;
    case TVOK_WindowState::Maximized:
      ShowWindow(native.Handle, SW_MAXIMIZE);
      break;
  }
}

TVOK_Rect TVOK_Form::NormalBounds() const {
  const TVOK_Native& native = Native();
  if (IsNormal(native.Handle)) {
    return BoundsRect();
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(native.Handle, &placement);
  // The stored position counts from the work area. With a task bar 60 pixels wide on the left, a
  // stored left of 100 is 160 on the screen.
  const POINT offset = WorkspaceOffset(native.Handle);
  const RECT& normal = placement.rcNormalPosition;
  const UINT dpi = Dpi(native);
  return TVOK_Rect{VOK_ScaleToLayout(normal.left + offset.x, dpi), VOK_ScaleToLayout(normal.top + offset.y, dpi),
                   VOK_ScaleToLayout(normal.right - normal.left, dpi),
                   VOK_ScaleToLayout(normal.bottom - normal.top, dpi)};
}

TVOK_Size TVOK_Form::NormalClientSize() const {
  const TVOK_Native& native = Native();
  if (IsNormal(native.Handle)) {
    return TVOK_Size{ClientWidth(), ClientHeight()};
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(native.Handle, &placement);
  // The current client area is that of the maximised or minimised window, so the restored one is
  // worked out from the stored outer size. An outer size of 416 x 339 with a frame of 16 x 39
  // gives 400 x 300.
  const RECT frame = FrameOf(native);
  const RECT& normal = placement.rcNormalPosition;
  return TVOK_Size{ToLayout(native, (normal.right - normal.left) - (frame.right - frame.left)),
                   ToLayout(native, (normal.bottom - normal.top) - (frame.bottom - frame.top))};
}

void TVOK_Form::SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight) {
  TVOK_Native& native = Native();
  const int left = ToDevice(native, Left);
  const int top = ToDevice(native, Top);
  const int clientWidth = ToDevice(native, ClientWidth);
  const int clientHeight = ToDevice(native, ClientHeight);
  if (IsNormal(native.Handle)) {
    PlaceForm(native, left, top, clientWidth, clientHeight, 0);
    return;
  }
  // Maximised or minimised: the placement it is restored to changes, the window does not.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(native.Handle, &placement);
  const RECT frame = FrameOf(native);
  const POINT offset = WorkspaceOffset(native.Handle);
  // The reverse of the step in NormalBounds: screen coordinates go back to work area coordinates.
  // The size given is the client's, so the frame is added for the right and bottom edges.
  placement.rcNormalPosition.left = left - offset.x;
  placement.rcNormalPosition.top = top - offset.y;
  placement.rcNormalPosition.right = placement.rcNormalPosition.left + clientWidth + (frame.right - frame.left);
  placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + clientHeight + (frame.bottom - frame.top);
  // The placement is applied together with a show command, so the present state is stated again;
  // otherwise changing the restored position could show, restore or hide the window.
  if (!IsWindowVisible(native.Handle)) {
    placement.showCmd = SW_HIDE;
  } else {
    placement.showCmd = IsZoomed(native.Handle) ? SW_SHOWMAXIMIZED : SW_SHOWMINIMIZED;
  }
  SetWindowPlacement(native.Handle, &placement);
}

void TVOK_Form::FitNormalPlacement(const TVOK_PlacementRule& Rule) {
  // The rule gets the outer bounds, the client size and the work area, in layout units. It answers
  // with a position for the outer corner and a client size, the pair SetNormalPlacement takes.
  const TVOK_Placement placement = Rule(NormalBounds(), NormalClientSize(), WorkArea());
  SetNormalPlacement(placement.Position.X, placement.Position.Y, placement.Client.Width, placement.Client.Height);
}

// The monitor's work area: what the task bar and the docked tool bars leave.
TVOK_Rect TVOK_Form::WorkArea() const {
  const TVOK_Native& native = Native();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(native.Handle, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return {};
  }
  const RECT& work = monitor.rcWork;
  const int left = ToLayout(native, work.left);
  const int top = ToLayout(native, work.top);
  // The size is the difference of the scaled edges, so that left plus width meets the scaled right
  // edge. At 144 dpi edges 5 and 1000 become 3 and 667, giving 664; scaling the 995 pixels
  // directly would give 663 and miss the edge by one.
  return {left, top, ToLayout(native, work.right) - left, ToLayout(native, work.bottom) - top};
}

void TVOK_Form::SetCentredOnDesktop(bool Centred) { Native().CentredOnDesktop = Centred; }

void TVOK_Form::Show() {
  TVOK_Native& native = Native();
  // The form is placed while still hidden, so it doesn't jump on the screen, and only the first
  // time, so later calls leave it where the user has moved it.
  if (native.CentredOnDesktop && !native.ShownBefore) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer{};
    GetWindowRect(native.Handle, &outer);
    // On a 1920 x 1080 screen an outer size of 800 x 600 is placed at 560, 240. The whole monitor
    // is the measure for the centre, and the work area only for the correction.
    if (GetMonitorInfoA(MonitorFromWindow(native.Handle, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
      const RECT& screen = monitor.rcMonitor;
      const RECT& work = monitor.rcWork;
      const int width = outer.right - outer.left;
      const int height = outer.bottom - outer.top;
      const TVOK_Point place =
          KeepInsideWorkArea({screen.left + (screen.right - screen.left - width) / 2,
                              screen.top + (screen.bottom - screen.top - height) / 2, width, height},
                             {work.left, work.top, work.right - work.left, work.bottom - work.top});
      SetWindowPos(native.Handle, nullptr, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  native.ShownBefore = true;
  int command = SW_SHOW;
  // The stored state is used once and reset. A form already on the screen gets a plain SW_SHOW,
  // which leaves a maximised window maximised.
  if (!IsWindowVisible(native.Handle)) {
    if (native.HiddenState == TVOK_WindowState::Maximized) {
      command = SW_SHOWMAXIMIZED;
    } else if (native.HiddenState == TVOK_WindowState::Minimized) {
      command = SW_SHOWMINIMIZED;
    }
    native.HiddenState = TVOK_WindowState::Normal;
  }
  ShowWindow(native.Handle, command);
  SetForegroundWindow(native.Handle);
  UpdateWindow(native.Handle);
}

// The message is sent, not posted, so WM_CLOSE has been handled by the time this returns. The form
// object and its window still exist afterwards.
void TVOK_Form::Close() { SendMessageA(Native().Handle, WM_CLOSE, 0, 0); }

TVOK_ModalResult TVOK_Form::ShowModal() {
  TVOK_Native& native = Native();
  TVOK_Application::TNative* application = ApplicationNative();
  // Read before Show makes this form the active one, so that the window active before can be
  // activated again at the end.
  HWND previous = GetActiveWindow();
  // Cleared before Show, so a result set by a handler that runs during Show counts and the loop
  // below ends before it waits for a message.
  native.ModalResult = TVOK_ModalResult::None;
  native.InModalLoop = true;
  // Shown first and then the others disabled, so that the window manager hands the
  // keyboard to this form rather than to none when the active one is disabled.
  Show();
  // The other forms take no input while this one is up.
  std::vector<HWND> disabled;
  if (application != nullptr) {
    for (const TVOK_Native* form : application->Forms) {
      // Only forms that were enabled are noted. When one modal form opens another, the forms the
      // outer one disabled are left out here and so stay disabled when the inner one closes.
      if (form != &native && IsWindowEnabled(form->Handle)) {
        EnableWindow(form->Handle, FALSE);
        disabled.push_back(form->Handle);
      }
    }
  }
  HWND first = GetNextDlgTabItem(native.Handle, nullptr, FALSE);
  if (first != nullptr) {
    ::SetFocus(first);
  }
  MSG message{};
  // The condition is tested after each message, so a handler that sets the result, or the loss of
  // the window, ends the loop as soon as that message is done.
  while (native.ModalResult == TVOK_ModalResult::None && native.Handle != nullptr) {
    const BOOL result = GetMessageA(&message, nullptr, 0, 0);
    if (result == 0) {
      // The program is asked to end: the loop ends, and so will the main one.
      if (application != nullptr) {
        application->Terminated = true;
        application->ExitCode = static_cast<int>(message.wParam);
      }
      native.ModalResult = TVOK_ModalResult::Cancel;
    } else if (result == -1) {
      native.ModalResult = TVOK_ModalResult::Cancel;
    } else {
      VOK_DispatchMessage(message);
    }
  }
  // The owner is enabled again before the form goes, so that the system activates it.
  for (HWND window : disabled) {
    // A form may have been destroyed while the loop ran, so its handle is tested before use.
    if (IsWindow(window)) {
      EnableWindow(window, TRUE);
    }
  }
  native.InModalLoop = false;
  if (native.Handle != nullptr) {
    ShowWindow(native.Handle, SW_HIDE);
  }
  if (previous != nullptr && IsWindow(previous)) {
    SetActiveWindow(previous);
  }
  const TVOK_ModalResult result = native.ModalResult;
  native.ModalResult = TVOK_ModalResult::None;
  return result;
}

void TVOK_Form::SetModalResult(TVOK_ModalResult Result) {
  // A result set while no modal loop runs is merely stored, and the next ShowModal clears it.
  // Inside the loop GetMessageA may be waiting; the empty message makes it return so that the new
  // result is seen.
  Native().ModalResult = Result;
  if (Native().InModalLoop) {
    PostMessageA(Native().Handle, WM_NULL, 0, 0);  // wakes the modal loop
  }
}

void TVOK_Form::Created() { Fire(OnCreate, this, nullptr); }

// ---------------------------------------------------------------------------------------
// Menu, timer, dialog

TVOK_MainMenu::TVOK_MainMenu(TVOK_Form& Owner)
    : FNative(std::make_unique<TVOK_Native>(TVOK_NativeKind::MainMenu)) {
  FNative->Form = &Owner.Native();
  FNative->Menu = CreateMenu();
  SetMenu(Owner.Native().Handle, FNative->Menu);
}

TVOK_MainMenu::~TVOK_MainMenu() {
  TVOK_Native* form = FNative->Form;
  // The menu is detached only if the form still carries this one; another menu set since then
  // stays in place.
  if (form != nullptr && form->Handle != nullptr && GetMenu(form->Handle) == FNative->Menu) {
    // The form's events are held back: its owner may be half taken down already.
    TVOK_Control* control = std::exchange(form->Control, nullptr);
    SetMenu(form->Handle, nullptr);
    form->Control = control;
  }
  // DestroyMenu also destroys the drop-downs attached to the menu, so the items don't free their
  // own.
  DestroyMenu(FNative->Menu);
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MainMenu& Menu, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TVOK_Native>(TVOK_NativeKind::MenuItem)) {
  TVOK_Native& menu = Menu.Native();
  FNative->Form = menu.Form;
  FNative->Menu = menu.Menu;
  FNative->SubMenu = CreatePopupMenu();
  AppendMenuA(menu.Menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(FNative->SubMenu), Caption.c_str());
  // Windows doesn't redraw a menu bar by itself when an entry is added to it.
  if (menu.Form != nullptr && menu.Form->Handle != nullptr) {
    DrawMenuBar(menu.Form->Handle);
  }
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MenuItem& Parent, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TVOK_Native>(TVOK_NativeKind::MenuItem)) {
  TVOK_Native& parent = Parent.Native();
  FNative->Form = parent.Form;
  // The entry is changed in place by its command id, so it keeps its position among its
  // neighbours.
  if (parent.SubMenu == nullptr) {
    // The parent was a plain item until now: it becomes a drop-down of its own.
    parent.SubMenu = CreatePopupMenu();
    ModifyMenuA(parent.Menu, parent.CommandId, MF_BYCOMMAND | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(parent.SubMenu), Parent.Caption().c_str());
  }
  FNative->Menu = parent.SubMenu;
  // A separator can't be chosen, so it gets no command id and no place in the form's table.
  if (Caption == "-") {
    AppendMenuA(parent.SubMenu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  TVOK_Application::TNative* application = ApplicationNative();
  FNative->CommandId = application != nullptr ? application->NextCommandId++ : 100;
  AppendMenuA(parent.SubMenu, MF_STRING, FNative->CommandId, Caption.c_str());
  if (FNative->Form != nullptr) {
    // This entry is what lets Command turn the id of a WM_COMMAND back into the item.
    FNative->Form->MenuItems[FNative->CommandId] = this;
  }
}

TVOK_MenuItem::~TVOK_MenuItem() {
  if (FNative->Form != nullptr && FNative->CommandId != 0) {
    FNative->Form->MenuItems.erase(FNative->CommandId);
  }
}

void TVOK_MenuItem::Click() { Fire(OnClick, this, FNative->Form); }

namespace {

void ArmTimer(const TVOK_Native& Timer) {
  if (Timer.Form == nullptr) {
    return;
  }
  // An interval of 0 from this function means the timer must not run. SetTimer with an id already
  // in use replaces that timer, so a new interval starts counting from the beginning.
  const unsigned armed = ArmedTimerInterval(Timer.Interval);
  if (Timer.Enabled && armed > 0) {
    SetTimer(Timer.Form->Handle, Timer.TimerId, armed, nullptr);
  } else {
    KillTimer(Timer.Form->Handle, Timer.TimerId);
  }
}

}  // namespace

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner)
    : FNative(std::make_unique<TVOK_Native>(TVOK_NativeKind::WindowTimer)) {
  TVOK_Application::TNative* application = ApplicationNative();
  FNative->Form = &Owner.Native();
  FNative->TimerId = application != nullptr ? application->NextTimerId++ : 1;
  // The timer is entered before it is armed, so that its first tick finds it in the table.
  FNative->Form->Timers[FNative->TimerId] = this;
  ArmTimer(*FNative);
}

TVOK_WindowTimer::~TVOK_WindowTimer() {
  if (FNative->Form != nullptr) {
    KillTimer(FNative->Form->Handle, FNative->TimerId);
    FNative->Form->Timers.erase(FNative->TimerId);
  }
}

unsigned TVOK_WindowTimer::Interval() const { return FNative->Interval; }

void TVOK_WindowTimer::SetInterval(unsigned Milliseconds) {
  FNative->Interval = Milliseconds;
  ArmTimer(*FNative);
}

bool TVOK_WindowTimer::Enabled() const { return FNative->Enabled; }

void TVOK_WindowTimer::SetEnabled(bool Enabled) {
  // Setting the same value again does nothing, since arming a running timer anew would restart its
  // countdown and delay the next tick.
  if (FNative->Enabled != Enabled) {
    FNative->Enabled = Enabled;
    ArmTimer(*FNative);
  }
}

TVOK_OpenDialog::TVOK_OpenDialog(TVOK_Form& Owner)
    : FNative(std::make_unique<TVOK_Native>(TVOK_NativeKind::OpenDialog)) {
  FNative->Form = &Owner.Native();
}

TVOK_OpenDialog::~TVOK_OpenDialog() = default;

void TVOK_OpenDialog::SetFilter(const std::string& Filter) {
  // "Description|pattern|..." becomes "Description\0pattern\0...\0\0".
  std::string filter = Filter;
  std::replace(filter.begin(), filter.end(), '|', '\0');
  filter.push_back('\0');
  filter.push_back('\0');
  // A std::string keeps the embedded nulls, so the whole list survives the assignment: "All|*.*"
  // is stored as "All", "*.*" and the closing nulls. An empty filter stays empty, and Execute then
  // passes a null pointer.
  FNative->Filter = Filter.empty() ? std::string() : filter;
}

void TVOK_OpenDialog::SetInitialDir(const std::string& Folder) { FInitialDir = Folder; }

bool TVOK_OpenDialog::Execute() {
  // Room for 2080 characters, filled with zeros, because the dialog takes what is in the buffer as
  // the name to start with.
  std::vector<char> file(MAX_PATH * 8, '\0');
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = FNative->Form != nullptr ? FNative->Form->Handle : nullptr;
  dialog.hInstance = Instance();
  dialog.lpstrFilter = FNative->Filter.empty() ? nullptr : FNative->Filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = FInitialDir.empty() ? nullptr : FInitialDir.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  // False comes back when the user cancels and also when the dialog fails, for instance because
  // the path is too long for the buffer. The file name of the last successful call is kept in
  // either case.
  if (!GetOpenFileNameA(&dialog)) {
    return false;
  }
  FFileName = file.data();
  return true;
}
