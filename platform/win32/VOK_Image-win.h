// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of the image on Win32: a window of our own class that paints a picture
// decoded from the executable's resources over the colour behind it.

#include <cstdint>
#include <vector>

#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

class TWin32ImageNative final : public TWin32ControlNative {
public:
  // The picture as premultiplied BGRA, top row first.
  std::vector<std::uint32_t> Picture;
  int PictureWidth = 0;
  int PictureHeight = 0;

  void FitContent() override;
  bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
  void Paint(HDC DC) const;
  TWin32Clickable FClicks;
};

}  // namespace VOK_Win32
