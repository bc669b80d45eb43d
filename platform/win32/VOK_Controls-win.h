// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Making a control's window on Win32: a child window of the parent's, of the class the
// control's kind has, tied to its native and given its parent's font.

#include <windows.h>

#include <memory>

#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

// Makes Native's window as a child of Parent's, visible, of ClassName with Style; throws
// std::runtime_error with the system's reason where it cannot.
void CreateChildWindow(TWin32ControlNative& Native, TVOK_Container& Parent, const char* ClassName, DWORD Style,
                       DWORD ExStyle);

// A control's native of kind TNative, with its window made in Parent.
template <typename TNative>
std::unique_ptr<TVOK_Native> MakeChild(TVOK_Container& Parent, const char* ClassName, DWORD Style,
                                       DWORD ExStyle = 0) {
  auto native = std::make_unique<TNative>();
  CreateChildWindow(*native, Parent, ClassName, Style, ExStyle);
  return native;
}

}  // namespace VOK_Win32
