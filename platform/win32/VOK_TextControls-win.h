// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The natives of the label and the push button on Win32: a STATIC and a BUTTON of the
// system's.

#include <string>

#include "platform/win32/VOK_Controls-win.h"

namespace VOK_Win32 {

// A STATIC that reports clicks; with AutoSize it takes the size of its caption.
class TWin32LabelNative final : public TWin32Control<TVOK_LabelNative> {
public:
  // The window's text, and the size it takes with AutoSize.
  void SetCaption(const std::string& Caption) override;
  void SetAlignment(TVOK_Alignment Alignment) override;
  void SetLayout(TVOK_TextLayout Layout) override;
  void SetAutoSize(bool AutoSize) override;

  void FitContent() override;
  void Notified(WORD Notification) override;

private:
  // Gives the window the styles of the alignment and the layout.
  void ApplyStyle();
  TVOK_Size TextExtent() const;

  TVOK_Alignment FAlignment = TVOK_Alignment::LeftJustify;
  TVOK_TextLayout FLayout = TVOK_TextLayout::Top;
  bool FAutoSize = true;
};

class TWin32ButtonNative final : public TWin32Control<TVOK_ButtonNative> {
public:
  void SetCaption(const std::string& Caption) override;
  void SetFocus() override;
  bool Focused() const override;
  void Click() override;
  void Notified(WORD Notification) override;
  bool PressedByEnter() const override { return true; }

private:
};

}  // namespace VOK_Win32
