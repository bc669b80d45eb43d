// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of the open dialog on Win32: the filter as GetOpenFileNameA takes it.

#include <string>
#include <vector>

#include "platform/VOK_FormsNative.h"
#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

class TWin32OpenDialogNative final : public TVOK_Native, public TVOK_OpenDialogNative {
public:
  // The form that owns the dialog.
  TWin32ControlNative* Form = nullptr;
  // Each choice's description and its patterns joined by ";", each ended by a NUL, and
  // one more NUL at the end; empty for no choices.
  std::string Filter;

  void SetFilters(const std::vector<TVOK_FileFilter>& Filters) override;
  // GetOpenFileNameA is given the folder (InitialDir) each time it runs.
  void SetInitialDir(const std::string& /*Folder*/) override {}
};

}  // namespace VOK_Win32

// The filter the dialog was last given, as GetOpenFileNameA takes it.
const std::string& VOK_DialogFilter(const TVOK_OpenDialog& Dialog);
