// SPDX-License-Identifier: BSD-3-Clause
// vistrel-window-text: what another program's window shows, read the way Windows gives it
// to accessibility tools, for the installer's test (which cannot read a page's texts with
// X11 tools: Wine draws them into one X window).
//   vistrel-window-text list TITLE              every control of the window, one a line:
//                                               class, visible/hidden, enabled/disabled, text
//   vistrel-window-text wait-text TITLE TEXT    waits until a visible control's text holds TEXT
//   vistrel-window-text click TITLE TEXT        clicks the visible, enabled button labelled TEXT
// Each waits up to 60 s for a visible top-level window titled TITLE, spaces at its end
// aside (and for what it looks for in it). Exit status 0 on success, 1 when the window or
// the control did not come (the window's controls are then listed on standard error), 2
// for a wrong command line.

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD kPatienceMilliseconds = 60000;
constexpr DWORD kPollMilliseconds = 100;

std::wstring Wide(std::string_view Text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& Text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

struct Control {
  HWND Handle;
  std::wstring ClassName;
  std::wstring Text;
  bool Visible;
  bool Enabled;
};

// WM_GETTEXT is marshalled between processes, so an edit control's text comes too; a
// window that does not answer within a second reads as empty.
std::wstring TextOf(HWND Window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(Window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length)) {
    return L"";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 1000, &copied)) {
    return L"";
  }
  text.resize(copied);
  return text;
}

BOOL CALLBACK AddControl(HWND Window, LPARAM Controls) {
  wchar_t className[256] = L"";
  GetClassNameW(Window, className, static_cast<int>(std::size(className)));
  reinterpret_cast<std::vector<Control>*>(Controls)->push_back(
      {Window, className, TextOf(Window), IsWindowVisible(Window) != FALSE, IsWindowEnabled(Window) != FALSE});
  return TRUE;
}

// Every descendant: a page of an installer lies in a dialog inside the main window.
std::vector<Control> ControlsOf(HWND Window) {
  std::vector<Control> controls;
  EnumChildWindows(Window, AddControl, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

struct TitleSearch {
  std::wstring Title;
  HWND Found = nullptr;
};

// Spaces at the end of a title do not count: NSIS ends its captions with one.
std::wstring WithoutTrailingSpaces(std::wstring Text) {
  Text.erase(Text.find_last_not_of(L' ') + 1);
  return Text;
}

BOOL CALLBACK MatchTitle(HWND Window, LPARAM Search) {
  auto& search = *reinterpret_cast<TitleSearch*>(Search);
  if (IsWindowVisible(Window) && WithoutTrailingSpaces(TextOf(Window)) == search.Title) {
    search.Found = Window;
    return FALSE;
  }
  return TRUE;
}

HWND FindTopLevel(const std::wstring& Title) {
  TitleSearch search{Title};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

void PrintControls(std::FILE* Out, const std::vector<Control>& Controls) {
  for (const Control& control : Controls) {
    std::fprintf(Out, "%s\t%s\t%s\t%s\n", Utf8(control.ClassName).c_str(), control.Visible ? "visible" : "hidden",
                 control.Enabled ? "enabled" : "disabled", Utf8(control.Text).c_str());
  }
}

// Polls the window titled Title until Accept finds what it wants among its controls.
template <typename Accept>
std::optional<Control> WaitFor(const std::wstring& Title, const Accept& Wanted) {
  const ULONGLONG deadline = GetTickCount64() + kPatienceMilliseconds;
  std::vector<Control> seen;
  do {
    if (const HWND window = FindTopLevel(Title)) {
      seen = ControlsOf(window);
      for (const Control& control : seen) {
        if (Wanted(control)) {
          return control;
        }
      }
    }
    Sleep(kPollMilliseconds);
  } while (GetTickCount64() < deadline);
  std::fprintf(stderr, "vistrel-window-text: not found in \"%s\"; its controls:\n", Utf8(Title).c_str());
  PrintControls(stderr, seen);
  return std::nullopt;
}

int List(const std::wstring& Title) {
  const std::optional<Control> any = WaitFor(Title, [](const Control&) { return true; });
  if (!any) {
    return 1;
  }
  PrintControls(stdout, ControlsOf(GetAncestor(any->Handle, GA_ROOT)));
  return 0;
}

int WaitForText(const std::wstring& Title, const std::wstring& Text) {
  return WaitFor(Title, [&](const Control& C) { return C.Visible && C.Text.find(Text) != std::wstring::npos; })
             ? 0
             : 1;
}

// Posted, not sent: the click may end the other program before it could answer.
int Click(const std::wstring& Title, const std::wstring& Text) {
  const std::optional<Control> button = WaitFor(Title, [&](const Control& C) {
    return C.ClassName == L"Button" && C.Visible && C.Enabled && C.Text == Text;
  });
  if (!button) {
    return 1;
  }
  PostMessageW(button->Handle, BM_CLICK, 0, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc >= 2 ? argv[1] : "";
  if (command == "list" && argc == 3) {
    return List(Wide(argv[2]));
  }
  if (command == "wait-text" && argc == 4) {
    return WaitForText(Wide(argv[2]), Wide(argv[3]));
  }
  if (command == "click" && argc == 4) {
    return Click(Wide(argv[2]), Wide(argv[3]));
  }
  std::fputs(
      "usage: vistrel-window-text list TITLE\n"
      "       vistrel-window-text wait-text TITLE TEXT\n"
      "       vistrel-window-text click TITLE TEXT\n",
      stderr);
  return 2;
}
