// SPDX-License-Identifier: BSD-3-Clause
// The open dialog on Win32: GetOpenFileNameA, owned by the form, with its default
// options (a typed name need not exist).
#include "platform/win32/VOK_OpenDialog-win.h"

#include <windows.h>

#include <commdlg.h>

#include <memory>
#include <vector>

#include "platform/VOK_FormsRules.h"

using VOK_Win32::TWin32OpenDialogNative;

namespace {

// The filter GetOpenFileNameA takes for the choices of a layout's filter (VOK_FileFilters).
std::string OpenFileNameFilter(const std::vector<TVOK_FileFilter>& Filters) {
  std::string filter;
  for (const TVOK_FileFilter& choice : Filters) {
    filter += choice.Description;
    filter += '\0';
    for (std::size_t i = 0; i < choice.Patterns.size(); ++i) {
      filter += i == 0 ? choice.Patterns[i] : ";" + choice.Patterns[i];
    }
    filter += '\0';
  }
  if (!filter.empty()) {
    filter += '\0';
  }
  return filter;
}

TWin32OpenDialogNative& DialogNative(const TVOK_OpenDialog& Dialog) {
  return static_cast<TWin32OpenDialogNative&>(Dialog.Native());
}

}  // namespace

void VOK_Win32::TWin32OpenDialogNative::SetFilters(const std::vector<TVOK_FileFilter>& Filters) {
  Filter = OpenFileNameFilter(Filters);
}

const std::string& VOK_DialogFilter(const TVOK_OpenDialog& Dialog) { return DialogNative(Dialog).Filter; }

TVOK_OpenDialog::TVOK_OpenDialog(TVOK_Form& Owner) : FNative(std::make_unique<TWin32OpenDialogNative>()) {
  DialogNative(*this).Form = &VOK_Win32::NativeOf(Owner);
}

TVOK_OpenDialog::~TVOK_OpenDialog() = default;

bool TVOK_OpenDialog::Execute() {
  const TWin32OpenDialogNative& native = DialogNative(*this);
  std::vector<char> file(MAX_PATH * 8, '\0');
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = native.Form != nullptr ? native.Form->Handle : nullptr;
  dialog.hInstance = VOK_Win32::Instance();
  dialog.lpstrFilter = native.Filter.empty() ? nullptr : native.Filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = FInitialDir.empty() ? nullptr : FInitialDir.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&dialog)) {
    return false;
  }
  FFileName = file.data();
  return true;
}
