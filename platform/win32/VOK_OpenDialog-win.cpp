// SPDX-License-Identifier: BSD-3-Clause
// The open dialog on Win32: GetOpenFileNameA, owned by the form, with its default
// options (a typed name need not exist).
#include "platform/win32/VOK_OpenDialog-win.h"

#include <windows.h>

#include <commdlg.h>

#include <memory>
#include <vector>

#include "platform/VOK_FormsRules.h"

namespace VOK_Win32 {

namespace {

// The filter GetOpenFileNameA takes for the choices of a layout's filter (VOK_FileFilters).
std::string OpenFileNameFilter(const std::vector<TVOK_FileFilter>& Filters) {
  // Builds pairs of strings: a description "Maps" with patterns *.a and *.b becomes Maps, NUL,
  // *.a;*.b, NUL, and a closing NUL. The NULs are appended as single characters, because appending
  // them as a string literal would add nothing.
  std::string filter;
  for (const TVOK_FileFilter& choice : Filters) {
    filter += choice.Description;
    filter += '\0';
    for (std::size_t i = 0; i < choice.Patterns.size(); ++i) {
      filter += i == 0 ? choice.Patterns[i] : ";" + choice.Patterns[i];
    }
    filter += '\0';
  }
  // No choices leave the string empty, which Execute turns into a null filter.
  if (!filter.empty()) {
    filter += '\0';
  }
  return filter;
}

}  // namespace

void TWin32OpenDialogNative::SetFilters(const std::vector<TVOK_FileFilter>& Filters) {
  FFilter = OpenFileNameFilter(Filters);
}

// GetOpenFileNameA is given the folder each time it runs.
std::optional<std::string> TWin32OpenDialogNative::Execute() {
  std::vector<char> file(MAX_PATH * 8, '\0');
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = FOwner.Handle;
  dialog.hInstance = Instance();
  dialog.lpstrFilter = FFilter.empty() ? nullptr : FFilter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = FInitialDir.empty() ? nullptr : FInitialDir.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&dialog)) {
    return std::nullopt;
  }
  return std::string(file.data());
}

}  // namespace VOK_Win32

std::unique_ptr<TVOK_OpenDialogNative> VOK_MakeOpenDialogNative(TVOK_Form& Owner) {
  return std::make_unique<VOK_Win32::TWin32OpenDialogNative>(VOK_Win32::WindowOf(Owner));
}

const std::string& VOK_DialogFilter(const TVOK_OpenDialog& Dialog) {
  return Dialog.Native().Platform().Dialog()->Filter();
}
