// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The natives of the label and the push button on Win32: a STATIC and a BUTTON of the
// system's.

#include <string>

#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

// A STATIC that reports clicks; with AutoSize it takes the size of its caption.
class TWin32LabelNative final : public TWin32ControlNative, public TVOK_CaptionNative {
public:
  // The window's text, and the size it takes with AutoSize.
  void SetCaption(const std::string& Caption) override;
  TVOK_Alignment Alignment = TVOK_Alignment::LeftJustify;
  TVOK_TextLayout Layout = TVOK_TextLayout::Top;
  bool AutoSize = true;

  void FitContent() override;
  void Notified(WORD Notification) override;
  // Gives the window the styles of the alignment and the layout.
  void ApplyStyle();

private:
  TVOK_Size TextExtent(const std::string& Caption) const;
};

class TWin32ButtonNative final : public TWin32ControlNative, public TVOK_CaptionNative {
public:
  void SetCaption(const std::string& Caption) override;
  void Notified(WORD Notification) override;
  bool PressedByEnter() const override { return true; }
};

}  // namespace VOK_Win32
