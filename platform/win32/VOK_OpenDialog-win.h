// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of the open dialog on Win32: the filter as GetOpenFileNameA takes it.

#include <optional>
#include <string>
#include <vector>

#include "platform/VOK_FormsNative.h"
#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

class TWin32OpenDialogNative final : public TVOK_PlatformKind<TVOK_OpenDialogNative> {
public:
  // The dialog of the form whose window part is Owner, owned by its window as it is when
  // the dialog runs.
  explicit TWin32OpenDialogNative(const TWin32ControlNative& Owner) : FOwner(Owner) {}
  const TWin32OpenDialogNative* Dialog() const override { return this; }

  void SetFilters(const std::vector<TVOK_FileFilter>& Filters) override;
  void SetInitialDir(const std::string& Folder) override { FInitialDir = Folder; }
  std::optional<std::string> Execute() override;

  // Each choice's description and its patterns joined by ";", each ended by a NUL, and
  // one more NUL at the end; empty for no choices.
  const std::string& Filter() const { return FFilter; }

private:
  const TWin32ControlNative& FOwner;
  std::string FFilter;
  std::string FInitialDir;
};

}  // namespace VOK_Win32

// The filter the dialog was last given, as GetOpenFileNameA takes it.
const std::string& VOK_DialogFilter(const TVOK_OpenDialog& Dialog);
