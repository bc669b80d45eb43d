// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of the image on Win32: a window of our own class that paints a picture
// decoded from the executable's resources over the colour behind it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/VOK_Controls-win.h"

namespace VOK_Win32 {

class TWin32ImageNative final : public TWin32Control<TVOK_ImageNative> {
public:
  bool LoadPicture(const std::string& Name) override;
  void FitContent() override;
  bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
  void Paint(HDC DC) const;
  // The picture as premultiplied BGRA, top row first.
  std::vector<std::uint32_t> FPicture;
  int FPictureWidth = 0;
  int FPictureHeight = 0;
  TWin32Clickable FClicks;
};

}  // namespace VOK_Win32
