// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/win32/Screen-win.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {

namespace {

std::string MenuText(HMENU Menu, UINT Position) {
  char text[256] = {};
  GetMenuStringA(Menu, Position, text, sizeof text, MF_BYPOSITION);
  return text;
}

}  // namespace

UINT MenuCommand(HWND Window, const std::string& Menu, const std::string& Item) {
  HMENU bar = GetMenu(Window);
  for (int top = 0; bar != nullptr && top < GetMenuItemCount(bar); ++top) {
    if (MenuText(bar, static_cast<UINT>(top)) != Menu) {
      continue;
    }
    HMENU dropDown = GetSubMenu(bar, top);
    for (int entry = 0; dropDown != nullptr && entry < GetMenuItemCount(dropDown); ++entry) {
      if (MenuText(dropDown, static_cast<UINT>(entry)) == Item) {
        return GetMenuItemID(dropDown, entry);
      }
    }
  }
  return 0;
}

void PostMenuCommand(HWND Window, const std::string& Menu, const std::string& Item) {
  const UINT command = MenuCommand(Window, Menu, Item);
  ASSERT_NE(command, 0U) << Menu << " > " << Item << " is not in the menu bar";
  // What a menu choice sends: WM_COMMAND with the item's id, notification 0, no control.
  PostMessageA(Window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// ---------------------------------------------------------------------------------------
// Answering modal windows

namespace {

constexpr UINT kAnswerMessage = WM_APP + 1;
constexpr UINT_PTR kGuardTimer = 1;
constexpr UINT kGuardMilliseconds = 30000;
constexpr char kHelperClass[] = "VistrelTestModalAnswerer";

// The one answerer of the thread (tests run on the GUI thread, one at a time): a hook
// procedure is given no context of its own to find it by.
ModalAnswerer* CurrentAnswerer = nullptr;

}  // namespace

ModalAnswerer::ModalAnswerer(TMatch Match, TAct Act) : FMatch(std::move(Match)), FAct(std::move(Act)) {
  static const bool registered = [] {
    WNDCLASSA helper{};
    helper.lpfnWndProc = HelperProc;
    helper.hInstance = GetModuleHandleA(nullptr);
    helper.lpszClassName = kHelperClass;
    return RegisterClassA(&helper) != 0;
  }();
  EXPECT_TRUE(registered);
  EXPECT_EQ(CurrentAnswerer, nullptr);
  CurrentAnswerer = this;
  // A message-only window: posted answers reach it through whatever loop runs.
  FHelper = CreateWindowExA(0, kHelperClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
  EXPECT_NE(FHelper, nullptr);
  FHook = SetWindowsHookExA(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
  EXPECT_NE(FHook, nullptr);
}

ModalAnswerer::~ModalAnswerer() {
  if (FHook != nullptr) {
    UnhookWindowsHookEx(FHook);
  }
  if (FHelper != nullptr) {
    KillTimer(FHelper, kGuardTimer);
    DestroyWindow(FHelper);
  }
  CurrentAnswerer = nullptr;
}

LRESULT CALLBACK ModalAnswerer::HookProc(int Code, WPARAM WParam, LPARAM LParam) {
  ModalAnswerer* self = CurrentAnswerer;
  if (self != nullptr && Code == HCBT_ACTIVATE) {
    const auto window = reinterpret_cast<HWND>(WParam);
    const bool seen = std::find(self->FSeen.begin(), self->FSeen.end(), window) != self->FSeen.end();
    if (!seen && self->FMatch(window)) {
      self->FSeen.push_back(window);
      // Answered once the window's own set-up messages, queued before this, are handled.
      PostMessageA(self->FHelper, kAnswerMessage, reinterpret_cast<WPARAM>(window), 0);
    }
  }
  return CallNextHookEx(self != nullptr ? self->FHook : nullptr, Code, WParam, LParam);
}

LRESULT CALLBACK ModalAnswerer::HelperProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  ModalAnswerer* self = CurrentAnswerer;
  if (self != nullptr && Message == kAnswerMessage) {
    const auto answered = reinterpret_cast<HWND>(WParam);
    self->FAct(answered);
    SetTimer(Window, kGuardTimer, kGuardMilliseconds, nullptr);
    return 0;
  }
  if (self != nullptr && Message == WM_TIMER && WParam == kGuardTimer) {
    KillTimer(Window, kGuardTimer);
    for (HWND seen : self->FSeen) {
      if (IsWindow(seen) != FALSE && IsWindowVisible(seen) != FALSE) {
        self->FCancelled = true;
        PostMessageA(seen, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        PostMessageA(seen, WM_CLOSE, 0, 0);
      }
    }
    return 0;
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

std::string ClassOf(HWND Window) {
  char name[256] = {};
  GetClassNameA(Window, name, sizeof name);
  return name;
}

bool IsDialogCaptioned(HWND Window, const std::string& Caption) {
  return ClassOf(Window) == "#32770" && WindowText(Window) == Caption;
}

std::vector<HWND> Descendants(HWND Window) {
  std::vector<HWND> found;
  EnumChildWindows(
      Window,
      [](HWND Child, LPARAM List) {
        reinterpret_cast<std::vector<HWND>*>(List)->push_back(Child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// ---------------------------------------------------------------------------------------
// The main window

void ReportToMessageBox() { Application->SetErrorReporter({}); }

std::string MainWindowTest::SamplePath() const { return (Folder / "videos" / "Vistrel.ogv").string(); }

TFrmMain& MainWindowTest::ShowWindowAsIs() {
  if (!Window) {
    CreateMainWindow();
  }
  Window->Show();
  const HWND form = HandleOf(*Window);
  const HWND panel = HandleOf(*Window->OGLPanel());
  EXPECT_TRUE(ProcessMessagesUntil([form, panel] {
    return IsWindowVisible(form) != FALSE && IsWindowVisible(panel) != FALSE &&
           GetUpdateRect(panel, nullptr, FALSE) == FALSE;
  }));
  return *Window;
}

void MainWindowTest::Tick(int Count) {
  for (int i = 0; i < Count; ++i) {
    // A tick is a message of the loop: what was queued before it (the panel's surface
    // following a resize, among others) is handled first, without the loop's own ticks,
    // which would come between the test's steps.
    TVOK_WindowTimer& timer = *Window->RenderTimer();
    const bool running = timer.Enabled();
    timer.SetEnabled(false);
    Application->ProcessMessages();
    timer.SetEnabled(running);
    SharedMainWindowTest::Tick();
  }
}

namespace {

TVOK_Rect RectOf(const RECT& Rect) {
  return {Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top};
}

TVOK_Size SizeOf(const SIZE& Size) { return {Size.cx, Size.cy}; }

}  // namespace

TVOK_Rect OuterPixelRect(const TVOK_Form& Form) { return RectOf(OuterRect(HandleOf(Form))); }

TVOK_Size ClientPixelSize(const TVOK_Form& Form) { return SizeOf(ClientSize(HandleOf(Form))); }

TVOK_Size PanelPixelSize(const TVOK_OpenGLPanel& Panel) { return SizeOf(ClientSize(HandleOf(Panel))); }

TVOK_Rect ClientPixelRect(const TVOK_Control& Control) {
  RECT placed = OuterRect(HandleOf(Control));
  MapWindowPoints(nullptr, GetAncestor(HandleOf(Control), GA_ROOT), reinterpret_cast<POINT*>(&placed), 2);
  return RectOf(placed);
}

TVOK_Rect ScreenPixelRect(const TVOK_Control& Control) { return RectOf(OuterRect(HandleOf(Control))); }

TVOK_Rect WorkAreaPixelRect(const TVOK_Form& Form) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(HandleOf(Form), MONITOR_DEFAULTTONEAREST), &monitor);
  return RectOf(monitor.rcWork);
}

namespace {

// The height of Lines lines of text in the tooltip's font.
int LinesHeight(HWND ToolTip, int Lines) {
  HDC dc = GetDC(ToolTip);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(ToolTip, WM_GETFONT, 0, 0));
  const HGDIOBJ before = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(ToolTip, dc);
  return Lines * metrics.tmHeight;
}

}  // namespace

std::vector<std::string> TooltipWherePointerRests(const TVOK_Control& Control) {
  const HWND tool = HandleOf(Control);
  const HWND toolTip = FormToolTip(tool);
  if (toolTip == nullptr) {
    return {};
  }
  const SIZE size = ClientSize(tool);
  POINT centre{size.cx / 2, size.cy / 2};
  ClientToScreen(tool, &centre);
  SetCursorPos(centre.x - 1, centre.y);
  SetCursorPos(centre.x, centre.y);
  if (!ProcessMessagesUntil([toolTip] { return IsWindowVisible(toolTip) != FALSE; })) {
    return {};
  }
  TTTOOLINFOA current{};
  current.cbSize = sizeof current;
  std::vector<std::string> lines;
  if (SendMessageA(toolTip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)) == 0 ||
      current.uId != reinterpret_cast<UINT_PTR>(tool)) {
    lines = {"<the tooltip up is another window's>"};
  } else {
    lines = ToolTipLines(ToolText(tool));
    const int shown = ClientSize(toolTip).cy;
    const int count = static_cast<int>(lines.size());
    if (shown < LinesHeight(toolTip, count) || shown >= LinesHeight(toolTip, count + 1)) {
      lines = {"<" + std::to_string(shown) + " pixels high for " + std::to_string(count) + " lines>"};
    }
  }
  SendMessageA(toolTip, TTM_POP, 0, 0);
  SetCursorPos(0, 0);
  return lines;
}

// A sizeable window is never narrower than the system's minimum tracking width: the client
// area of a smaller square video comes out wider than the video.
const int kSmallestSquareVideo = 160;
const bool kModalResultHidesAtOnce = false;

TVOK_Rect DesktopPixelRect(const TVOK_Form& Form) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(HandleOf(Form), MONITOR_DEFAULTTOPRIMARY), &monitor);
  return RectOf(monitor.rcMonitor);
}

bool WindowsAreFramed() { return true; }

bool HasFrame(const TVOK_Form& Form) {
  const TVOK_Rect outer = OuterPixelRect(Form);
  const TVOK_Size client = ClientPixelSize(Form);
  return outer.Width > client.Width && outer.Height > client.Height;
}

bool WaitUntilPlaced(const TVOK_Form&) { return true; }

// ShowWindow shows a window before it returns.
bool WaitUntilExposed(TVOK_Form&) { return true; }

// ShowWindow minimises a window before it returns.
bool WaitUntilMinimised(const TVOK_Form&) { return true; }

// The form's bounds are its outer frame, in device pixels at the tests' 96 DPI.
bool PlaceOuterPixels(TVOK_Form& Form, const TVOK_Rect& Outer) {
  Form.SetBounds(Outer.Left, Outer.Top, Outer.Width, Outer.Height);
  return ProcessMessagesUntil([&] { return OuterPixelRect(Form) == Outer; });
}

void ChooseMenuItemLater(const TVOK_Form& Form, const std::string& Menu, const std::string& Item) {
  PostMenuCommand(HandleOf(Form), Menu, Item);
}

// The guard is a thread timer that ends the loop with an exit code of its own.
// The key's messages come through the queue, as the system posts them, and the
// application's loop hands them on; the keypad's Enter is Return with the extended bit.
void PressKeyAsTheUser(const TVOK_Control& Control, TUserKey Key) {
  const auto virtualKey = [Key]() -> WPARAM {
    switch (Key) {
      case TUserKey::Enter:
      case TUserKey::Return:
        return VK_RETURN;
      case TUserKey::Space:
        return VK_SPACE;
      case TUserKey::Escape:
        break;
    }
    return VK_ESCAPE;
  };
  const LPARAM extended = Key == TUserKey::Enter ? 0x01000000 : 0;
  const HWND window = HandleOf(Control);
  PostMessageA(window, WM_KEYDOWN, virtualKey(), 0x00000001 | extended);
  PostMessageA(window, WM_KEYUP, virtualKey(), 0xC0000001 | extended);
  Application->ProcessMessages();
}

int RunMessageLoop(bool& EndedByGuard) {
  constexpr int kEndedByGuard = 77;
  const UINT_PTR guard =
      SetTimer(nullptr, 0, 30000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(kEndedByGuard); });
  const int exitCode = Application->Run();
  KillTimer(nullptr, guard);
  EndedByGuard = exitCode == kEndedByGuard;
  return exitCode;
}

// ---------------------------------------------------------------------------------------
// The open dialog: the system's explorer-style one

namespace {

// The controls of the explorer-style open dialog, by their ids in its template.
constexpr int kFileTypeCombo = 0x470;  // cmb1
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFileNameCombo = 0x47C;  // cmb13, where the file name is an editable combo

// The edit control the file name is typed into: the dialog's own, or the one inside its
// file-name combo box.
HWND FileNameEdit(HWND Dialog) {
  if (HWND edit = GetDlgItem(Dialog, kFileNameEdit); edit != nullptr && IsWindowVisible(edit) != FALSE) {
    return edit;
  }
  if (HWND combo = GetDlgItem(Dialog, kFileNameCombo); combo != nullptr) {
    for (HWND child : Descendants(combo)) {
      if (ClassOf(child) == "Edit") {
        return child;
      }
    }
  }
  return nullptr;
}

// Types Text into Edit character by character, as the keyboard would.
void Type(HWND Edit, const std::string& Text) {
  SetFocus(Edit);
  SendMessageA(Edit, EM_SETSEL, 0, -1);
  for (const char character : Text) {
    SendMessageA(Edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), 1);
  }
}

void AnswerOpenDialog(HWND Dialog, const std::string& Typed, bool Ticking, TOpenDialogSeen& Seen) {
  Seen.Seen = true;
  std::vector<char> folder(MAX_PATH * 4, '\0');
  SendMessageA(Dialog, CDM_GETFOLDERPATH, static_cast<WPARAM>(folder.size()),
               reinterpret_cast<LPARAM>(folder.data()));
  Seen.Folder = folder.data();
  const HWND types = GetDlgItem(Dialog, kFileTypeCombo);
  const int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::vector<char> text(static_cast<std::size_t>(SendMessageA(types, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
    SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    Seen.FileTypes.emplace_back(text.data());
  }
  if (Ticking) {
    const std::int64_t ticks = TimerSystem->LastCount();
    Seen.Ticked = ProcessMessagesUntil([ticks] { return TimerSystem->LastCount() != ticks; });
  }
  const HWND edit = FileNameEdit(Dialog);
  if (Typed.empty() || edit == nullptr) {
    SendMessageA(GetDlgItem(Dialog, IDCANCEL), BM_CLICK, 0, 0);
    return;
  }
  Type(edit, Typed);
  Seen.Typed = WindowText(edit) == Typed;
  // The Open button.
  SendMessageA(GetDlgItem(Dialog, IDOK), BM_CLICK, 0, 0);
}

}  // namespace

TOpenDialogSeen ChooseFileOpen(TFrmMain& Window, const std::string& TypedPath) {
  const HWND form = HandleOf(Window);
  TOpenDialogSeen seen;
  const bool ticking = Window.RenderTimer()->Enabled();
  HWND dialog = nullptr;
  {
    ModalAnswerer answerer(
        [form](HWND Dialog) { return ClassOf(Dialog) == "#32770" && GetWindow(Dialog, GW_OWNER) == form; },
        [&](HWND Dialog) {
          dialog = Dialog;
          AnswerOpenDialog(Dialog, TypedPath, ticking, seen);
        });
    PostMenuCommand(form, "File", "Open");
    // The command has run to its end once the dialog it showed is gone.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return dialog != nullptr && IsWindow(dialog) == FALSE; }));
    EXPECT_FALSE(answerer.Cancelled());
  }
  return seen;
}

// ---------------------------------------------------------------------------------------
// Pixels

std::string PanelUnreadable() { return GLChildScreenUnreadable(); }

Picture PanelPixels(TFrmMain& Window) { return GrabClientArea(HandleOf(*Window.OGLPanel())); }

Picture ControlPixels(TVOK_Control& Control) { return GrabClientArea(HandleOf(Control)); }

::testing::AssertionResult PanelShows(TFrmMain& Window, const Picture& Expected) {
  std::string difference;
  if (ProcessMessagesUntil([&] { return CountDifferences(PanelPixels(Window), Expected, difference) == 0; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the panel on the screen differs " << difference;
}

::testing::AssertionResult PanelShowsBlack(TFrmMain& Window) {
  Picture shown;
  if (ProcessMessagesUntil([&] {
        shown = PanelPixels(Window);
        return IsAllBlack(shown);
      })) {
    return ::testing::AssertionSuccess();
  }
  const auto lit =
      std::find_if(shown.Pixels.begin(), shown.Pixels.end(), [](std::uint32_t Pixel) { return Pixel != 0; });
  if (lit == shown.Pixels.end()) {
    return ::testing::AssertionFailure() << "the panel could not be read from the screen";
  }
  return ::testing::AssertionFailure() << "the panel on the screen is not black: " << ColourText(*lit)
                                       << " at pixel " << (lit - shown.Pixels.begin());
}

}  // namespace VOK_Tests
