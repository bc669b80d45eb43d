// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of a form on Win32: a top-level window of our own class with the tooltip it
// owns and the menu commands that come to it. Made, taken down and given its window's
// messages in VOK_Form-win.cpp, placed in VOK_FormPlacement-win.cpp, shown in
// VOK_FormShow-win.cpp.

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "platform/win32/VOK_Controls-win.h"
#include "platform/win32/VOK_MessageLoop-win.h"
#include "platform/win32/VOK_ToolTips-win.h"

namespace VOK_Win32 {

class TWin32FormNative final : public TWin32Control<TVOK_FormNative> {
public:
  TWin32FormNative(TVOK_BorderStyle BorderStyle, TMessageLoop& Loop);
  // Takes the form down: its timers stopped, its windows destroyed and its controls'
  // forgotten; its events are held back from then on.
  ~TWin32FormNative() override;

  TWin32FormNative* Form() override { return this; }
  const TWin32FormNative* Form() const override { return this; }

  // ----- Its window

  // The outer frame on the desktop (VOK_FormPlacement-win.cpp).
  TVOK_Rect Bounds() const override;
  void SetBounds(const TVOK_Rect& Outer) override;
  // The area inside the frame and below the menu bar, and the caption.
  TVOK_Size ClientSize() const override { return LayoutClientSize(*this); }
  void SetCaption(const std::string& Caption) override;
  // Showing it is Show.
  void SetVisible(bool Visible) override;
  // A form's own window takes no font; its controls do.
  void ApplyFont() override {}
  bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
  void Command(UINT Id) override;
  bool DialogMessage(MSG& Message) override;
  TToolTip* OwnToolTip() override { return FToolTip.get(); }
  const TToolTip* OwnToolTip() const override { return FToolTip.get(); }
  bool Going() const override { return FGoing; }
  // Its timers stop: a timer outlives no window. Its tooltip window, which it owns, has gone
  // before it.
  void WindowDestroyed() override;

  // ----- Placement (VOK_FormPlacement-win.cpp)

  void MoveTo(TVOK_Point Position) override;
  void SetClientSize(TVOK_Size Size) override;
  TVOK_WindowState WindowState() const override;
  void SetWindowState(TVOK_WindowState State) override;
  TVOK_Rect NormalBounds() const override;
  TVOK_Size NormalClientSize() const override;
  void SetNormalPlacement(const TVOK_Placement& Placement) override;
  void FitNormalPlacement(const TVOK_Form::TVOK_PlacementRule& Rule) override;
  TVOK_Rect WorkArea() const override;

  // ----- Showing (VOK_FormShow-win.cpp)

  void SetCentredOnDesktop(bool Centred) override { FCentredOnDesktop = Centred; }
  void Show() override;
  void Close() override;
  void ShowModal() override;
  void EndModal() override;

  // ----- Its menu bar and their commands

  // Gives the window the menu bar Menu, or takes it away; its events are held back while
  // it is taken away, as its owner may be half taken down already.
  void SetMenuBar(HMENU Menu);
  void RemoveMenuBar(HMENU Menu);
  // A command of the menu bar that runs Item's OnClick: its id, which RemoveCommand takes
  // back.
  UINT AddCommand(TVOK_MenuItemNative& Item);
  void RemoveCommand(UINT Id);

private:
  void Rescale(const RECT& Suggested);
  bool FocusFirstControl();
  int ShowCommand();

  TVOK_BorderStyle FBorderStyle;
  TMessageLoop& FLoop;
  std::unique_ptr<TToolTip> FToolTip;
  bool FGoing = false;
  bool FCentredOnDesktop = false;
  bool FShownBefore = false;
  // The state a hidden form takes when it is shown.
  TVOK_WindowState FHiddenState = TVOK_WindowState::Normal;
  bool FInModalLoop = false;
  // A modal showing that its frame closed ends.
  bool FModalClosed = false;
  // The menu items whose WM_COMMAND come to this window, by their id.
  std::map<UINT, TVOK_MenuItemNative*> FCommands;
  UINT FNextCommandId = 100;
};

}  // namespace VOK_Win32

// The tooltip window of a form.
HWND VOK_FormToolTip(const TVOK_Form& Form);
