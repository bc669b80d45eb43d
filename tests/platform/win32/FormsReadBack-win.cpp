// SPDX-License-Identifier: BSD-3-Clause
// What the contract tests read back on Windows: the real windows behind the components,
// through their handles.

#include "tests/platform/win32/FormsReadBack-win.h"
#include "tests/platform/FormsReadBack.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsRules.h"
#include "platform/win32/VOK_Forms-win.h"

namespace VOK_Tests {
namespace {

constexpr DWORD kPatienceMilliseconds = 20000;

int RoundedUpToLayout(int Value, UINT Dpi) {
  const int dpi = static_cast<int>(Dpi);
  return (Value * 96 + dpi - 1) / dpi;
}

std::vector<std::string> MenuCaptions(HMENU Menu) {
  std::vector<std::string> captions;
  const int count = Menu != nullptr ? GetMenuItemCount(Menu) : 0;
  for (int i = 0; i < count; ++i) {
    if ((GetMenuState(Menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0) {
      captions.emplace_back("-");
      continue;
    }
    char text[256] = {};
    GetMenuStringA(Menu, i, text, sizeof text, MF_BYPOSITION);
    captions.emplace_back(text);
  }
  return captions;
}

// The tooltip window of the form a control sits in: the one that form owns.
struct TToolTipSearch {
  HWND Owner = nullptr;
  HWND ToolTip = nullptr;
};

BOOL CALLBACK FindToolTip(HWND Window, LPARAM Search) {
  auto& search = *reinterpret_cast<TToolTipSearch*>(Search);
  char className[64] = {};
  GetClassNameA(Window, className, sizeof className);
  if (lstrcmpiA(className, TOOLTIPS_CLASSA) == 0 && GetWindow(Window, GW_OWNER) == search.Owner) {
    search.ToolTip = Window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FormToolTip(HWND Control) {
  TToolTipSearch search{GetAncestor(Control, GA_ROOT), nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&search));
  return search.ToolTip;
}

std::string ToolText(HWND Control) {
  const HWND toolTip = FormToolTip(Control);
  if (toolTip == nullptr) {
    return {};
  }
  char text[1024] = {};
  TTTOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = (GetWindowLongPtrA(Control, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(Control) : Control;
  info.uId = reinterpret_cast<UINT_PTR>(Control);
  info.lpszText = text;
  if (SendMessageA(toolTip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)) == FALSE) {
    return {};
  }
  SendMessageA(toolTip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
  return text;
}

// The tooltip control breaks its text at CR LF, and at a carriage return or a line feed
// alone: the class library's own rule for a hint's lines, applied to what the control holds.
std::vector<std::string> ToolTipLines(const std::string& Text) { return VOK_HintLines(Text); }

HWND HandleOf(const TVOK_Control& Control) { return VOK_WindowHandle(Control); }

RECT OuterRect(HWND Window) {
  RECT rect{};
  GetWindowRect(Window, &rect);
  return rect;
}

SIZE ClientSize(HWND Window) {
  RECT rect{};
  GetClientRect(Window, &rect);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

std::string WindowText(HWND Window) {
  const int length = GetWindowTextLengthA(Window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(Window, text.data(), length + 1)));
  return text;
}

bool ProcessMessagesUntil(const std::function<bool()>& Condition) {
  const DWORD start = GetTickCount();
  while (!Condition()) {
    if (GetTickCount() - start > kPatienceMilliseconds) {
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  return true;
}

std::string ShownText(const TVOK_Control& Control) { return WindowText(HandleOf(Control)); }

TVOK_Size CaptionExtent(const TVOK_Label& Label) {
  const HWND window = HandleOf(Label);
  const std::string caption = WindowText(window);
  HDC dc = GetDC(window);
  const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, before);
  ReleaseDC(window, dc);
  const UINT dpi = VOK_WindowDpi(window);
  return {RoundedUpToLayout(extent.cx, dpi), RoundedUpToLayout(extent.cy, dpi)};
}

bool IsShown(const TVOK_Form& Form) { return IsWindowVisible(HandleOf(Form)) != FALSE; }

TVOK_ProgressRange ShownProgressRange(const TVOK_ProgressBar& Bar) {
  PBRANGE range{};
  SendMessageA(HandleOf(Bar), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  return {range.iLow, range.iHigh};
}

std::int32_t ShownProgressPosition(const TVOK_ProgressBar& Bar) {
  return static_cast<std::int32_t>(SendMessageA(HandleOf(Bar), PBM_GETPOS, 0, 0));
}

std::vector<std::string> ShownHintLines(const TVOK_Control& Control) {
  return ToolTipLines(ToolText(HandleOf(Control)));
}

std::vector<std::string> ShownMenuBar(const TVOK_Form& Form) { return MenuCaptions(GetMenu(HandleOf(Form))); }

std::vector<std::string> ShownDropDown(const TVOK_Form& Form, int Index) {
  return MenuCaptions(GetSubMenu(GetMenu(HandleOf(Form)), Index));
}

// The timer is armed when it has a due time for the message loops and the system's timer
// behind the modal loops is set. The system tells no timer's interval: its timer is killed
// to learn whether it was set, and set again at the interval the class library gives it.
std::optional<unsigned> ArmedInterval(const TVOK_Form& Owner, const TVOK_WindowTimer& Timer) {
  const UINT_PTR id = VOK_LoopTimer(Timer).Id();
  if (KillTimer(HandleOf(Owner), id) == FALSE) {
    return std::nullopt;
  }
  SetTimer(HandleOf(Owner), id, SystemTimerInterval(Timer.Interval()), nullptr);
  if (VOK_LoopTimer(Timer).Due() == 0) {
    return std::nullopt;
  }
  return ArmedTimerInterval(Timer.Interval());
}

void ClickAsTheUser(TVOK_Control& Control) {
  const HWND window = HandleOf(Control);
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, WC_BUTTONA) == 0) {
    SendMessageA(window, BM_CLICK, 0, 0);
    return;
  }
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

}  // namespace VOK_Tests
