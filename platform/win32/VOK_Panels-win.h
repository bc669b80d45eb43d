// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The natives of the plain panel, the OpenGL panel, the progress bar and the bevel on
// Win32: our own panel classes, the common controls' progress bar, an etched STATIC.

#include <cstdint>

#include "platform/win32/VOK_Controls-win.h"

namespace VOK_Win32 {

// A panel of our own class, in its colour; clicks on it run OnClick.
class TWin32PanelNative final : public TWin32Control<TVOK_ContainerNative> {
public:
  TVOK_Size ClientSize() const override { return LayoutClientSize(*this); }
  bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
  TWin32Clickable FClicks;
};

// The panel OpenGL draws into: the system's requests to paint it go to OnPaint, and it
// leaves its background to OpenGL; clicks on it run OnClick.
class TWin32OpenGLPanelNative final : public TWin32Control<TVOK_OpenGLPanelNative> {
public:
  TVOK_Size ClientSize() const override { return LayoutClientSize(*this); }
  TVOK_Size PixelSize() const override;
  bool OnScreen() const override;
  bool ShownSettled() const override;
  bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
  bool ErasesBackground() const override { return false; }

private:
  TWin32Clickable FClicks;
};

// The common controls' smooth progress bar, which holds the range and the position.
class TWin32ProgressBarNative final : public TWin32Control<TVOK_ProgressBarNative> {
public:
  TVOK_ProgressRange Range() const override;
  std::int32_t Position() const override;
  void SetRange(const TVOK_ProgressRange& Range) override;
  void SetPosition(std::int32_t Position) override;
};

class TWin32BevelNative final : public TWin32Control<TVOK_ControlNative> {};

}  // namespace VOK_Win32
