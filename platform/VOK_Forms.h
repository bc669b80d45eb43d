// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The class library the player's two windows are built from: forms, panels, labels, a
// progress bar, a main menu, a window timer, an open-file dialog, an image, bevels and a
// push button. It holds only what the two forms use, and the forms themselves are written
// once against this header.
//
// Coordinates and sizes are in the layout's units, pixels at 96 dots per inch; the
// platform scales them when the screen's setting differs. Positions of controls are
// relative to their parent's client area; a form's Left, Top, Width and Height are its
// outer frame on the desktop, its ClientWidth and ClientHeight the area inside the frame
// and below the menu bar.
//
// Every member is written once for all platforms (VOK_Forms.cpp), applying the rules of
// VOK_FormsRules.h, against the native of its component's kind (VOK_FormsNative.h), which
// the platform's factory makes; each platform (platform/qt/, platform/win32/) supplies only
// those natives and the factory. Every event handler is called by the platform through the
// application object (TVOK_Application::Dispatch), which catches what it raises and shows
// it in the standard error report.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/VOK_FormsTypes.h"

class TVOK_Container;
class TVOK_Form;
class TVOK_MenuItem;

// The native side of each kind of component (VOK_FormsNative.h): a widget on Qt, a window
// on Windows. Native() gives it to the platform's own code and its tests.
class TVOK_ControlNative;
class TVOK_ContainerNative;
class TVOK_OpenGLPanelNative;
class TVOK_LabelNative;
class TVOK_ProgressBarNative;
class TVOK_ImageNative;
class TVOK_ButtonNative;
class TVOK_FormNative;
class TVOK_MainMenuNative;
class TVOK_MenuItemNative;
class TVOK_WindowTimerNative;
class TVOK_OpenDialogNative;

// What a handler is given as its Sender.
class TVOK_Object {
public:
  TVOK_Object() = default;
  virtual ~TVOK_Object() = default;
  TVOK_Object(const TVOK_Object&) = delete;
  TVOK_Object& operator=(const TVOK_Object&) = delete;
};

using TVOK_NotifyEvent = std::function<void(TVOK_Object* Sender)>;

// ---------------------------------------------------------------------------------------
// Controls

// A control placed in a form or a panel. Every control starts with the layouts' font
// (TVOK_Font's defaults) and the button face colour; its place is set by the form.
class TVOK_Control : public TVOK_Object {
public:
  ~TVOK_Control() override;

  TVOK_Rect BoundsRect() const;
  int Left() const { return BoundsRect().Left; }
  int Top() const { return BoundsRect().Top; }
  int Width() const { return BoundsRect().Width; }
  int Height() const { return BoundsRect().Height; }
  void SetBounds(int Left, int Top, int Width, int Height);
  void SetBounds(const TVOK_Rect& Bounds) { SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height); }

  bool Visible() const;
  void SetVisible(bool Visible);

  // The tooltip text; a control with none shows its parent's (ShowHint of the layouts).
  // Lines are separated by a carriage return alone (a line feed, or CR LF, breaks one too:
  // VOK_HintLines).
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Hint);

  void SetFont(const TVOK_Font& Font);
  void SetColor(TVOK_Color Color);
  void SetCursor(TVOK_Cursor Cursor);

  // Runs when the control is clicked with the left button (pressed and released on it).
  TVOK_NotifyEvent OnClick;

  TVOK_ControlNative& Native() { return FControlNative; }
  const TVOK_ControlNative& Native() const { return FControlNative; }

protected:
  // The native is the concrete component's, which holds it; it is gone by the time this
  // destructor runs. The control binds itself to it.
  explicit TVOK_Control(TVOK_ControlNative& Native);

private:
  TVOK_ControlNative& FControlNative;
  std::string FHint;
};

// A control that holds others: a form or a panel.
class TVOK_Container : public TVOK_Control {
public:
  int ClientWidth() const;
  int ClientHeight() const;

  TVOK_ContainerNative& Native() { return FContainerNative; }
  const TVOK_ContainerNative& Native() const { return FContainerNative; }

protected:
  explicit TVOK_Container(TVOK_ContainerNative& Native);

private:
  TVOK_ContainerNative& FContainerNative;
};

// A plain panel without a bevel, in the colour given.
class TVOK_Panel : public TVOK_Container {
public:
  explicit TVOK_Panel(TVOK_Container& Parent);
  ~TVOK_Panel() override;

private:
  explicit TVOK_Panel(std::unique_ptr<TVOK_ContainerNative> Native);
  std::unique_ptr<TVOK_ContainerNative> FNative;
};

// A panel whose own window OpenGL draws into. Nothing but its owner draws it, and what it
// drew stays on the screen until the window system loses it: OnPaint runs whenever the
// panel must be drawn again (first shown, uncovered, restored, or its contents lost).
class TVOK_OpenGLPanel : public TVOK_Container {
public:
  explicit TVOK_OpenGLPanel(TVOK_Container& Parent);
  ~TVOK_OpenGLPanel() override;
  // The panel's size in device pixels: its size in the layout's units, scaled.
  int PixelWidth() const;
  int PixelHeight() const;
  // Whether what is drawn into the panel now can reach the screen: the panel is shown in
  // a form that is neither hidden nor minimised. Drawing while it is not is wasted.
  bool OnScreen() const;
  // Whether the window system has told that the panel is on the screen, so that what is
  // drawn into it stays there until OnPaint asks for it again. Until it has (a Wayland
  // sub-surface may never be told), the panel's owner draws it at every chance.
  bool ShownSettled() const;
  TVOK_NotifyEvent OnPaint;

  TVOK_OpenGLPanelNative& Native() { return *FNative; }
  const TVOK_OpenGLPanelNative& Native() const { return *FNative; }

private:
  explicit TVOK_OpenGLPanel(std::unique_ptr<TVOK_OpenGLPanelNative> Native);
  std::unique_ptr<TVOK_OpenGLPanelNative> FNative;
};

// A line of text. With AutoSize (the default) it takes the size of its caption, and a
// right-justified label keeps its right edge when it does.
class TVOK_Label : public TVOK_Control {
public:
  explicit TVOK_Label(TVOK_Container& Parent);
  ~TVOK_Label() override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Caption);
  void SetAlignment(TVOK_Alignment Alignment);
  void SetLayout(TVOK_TextLayout Layout);
  void SetAutoSize(bool AutoSize);

  TVOK_LabelNative& Native() { return *FNative; }
  const TVOK_LabelNative& Native() const { return *FNative; }

private:
  explicit TVOK_Label(std::unique_ptr<TVOK_LabelNative> Native);
  std::unique_ptr<TVOK_LabelNative> FNative;
  std::string FCaption;
};

// A smooth progress bar. A position outside the range shows at the nearer end; a range
// whose maximum is not above its minimum is taken as Min to Min + 1 (Min - 1 to Min at the
// top of the integer range), so Min() < Max() always (VOK_ProgressRange).
class TVOK_ProgressBar : public TVOK_Control {
public:
  explicit TVOK_ProgressBar(TVOK_Container& Parent);
  ~TVOK_ProgressBar() override;
  std::int32_t Min() const;
  std::int32_t Max() const;
  std::int32_t Position() const;
  void SetRange(std::int32_t Min, std::int32_t Max);
  void SetPosition(std::int32_t Position);

  TVOK_ProgressBarNative& Native() { return *FNative; }
  const TVOK_ProgressBarNative& Native() const { return *FNative; }

private:
  explicit TVOK_ProgressBar(std::unique_ptr<TVOK_ProgressBarNative> Native);
  std::unique_ptr<TVOK_ProgressBarNative> FNative;
};

// A sunken line along the top of its bounds.
class TVOK_Bevel : public TVOK_Control {
public:
  explicit TVOK_Bevel(TVOK_Container& Parent);
  ~TVOK_Bevel() override;

private:
  explicit TVOK_Bevel(std::unique_ptr<TVOK_ControlNative> Native);
  std::unique_ptr<TVOK_ControlNative> FNative;
};

// A picture from the executable's resources, at its own size (AutoSize).
class TVOK_Image : public TVOK_Control {
public:
  explicit TVOK_Image(TVOK_Container& Parent);
  ~TVOK_Image() override;
  // Loads the PNG picture stored under Name ("AboutPicture"); false if there is none or
  // it cannot be decoded, and the image stays empty.
  bool LoadPicture(const std::string& Name);

  TVOK_ImageNative& Native() { return *FNative; }
  const TVOK_ImageNative& Native() const { return *FNative; }

private:
  explicit TVOK_Image(std::unique_ptr<TVOK_ImageNative> Native);
  std::unique_ptr<TVOK_ImageNative> FNative;
};

// A push button: it takes the keyboard focus, and Enter or the space bar press it while it
// has it. It is neither the form's default nor its cancel button.
class TVOK_Button : public TVOK_Control {
public:
  explicit TVOK_Button(TVOK_Container& Parent);
  ~TVOK_Button() override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Caption);
  void SetFocus();
  bool Focused() const;
  // As the user's click: runs OnClick.
  void Click();

  TVOK_ButtonNative& Native() { return *FNative; }
  const TVOK_ButtonNative& Native() const { return *FNative; }

private:
  explicit TVOK_Button(std::unique_ptr<TVOK_ButtonNative> Native);
  std::unique_ptr<TVOK_ButtonNative> FNative;
  std::string FCaption;
};

// ---------------------------------------------------------------------------------------
// Forms

// A top-level window. The first form created while there is none is the application's
// main form (VOK_MainForm): closing it ends the message loop.
class TVOK_Form : public TVOK_Container {
public:
  explicit TVOK_Form(TVOK_BorderStyle BorderStyle);
  ~TVOK_Form() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Caption);

  // The outer frame on the desktop (BoundsRect of the control); moving keeps the size.
  void SetLeft(int Left);
  void SetTop(int Top);
  void SetClientWidth(int Width);
  void SetClientHeight(int Height);

  TVOK_WindowState WindowState() const;
  void SetWindowState(TVOK_WindowState State);

  // The placement the window has in the normal state, or is given back when it is
  // restored: its outer frame and its client size.
  TVOK_Rect NormalBounds() const;
  TVOK_Size NormalClientSize() const;
  // Gives the normal placement an outer top-left corner and a client size. A window in the
  // normal state takes it at once (OnResize runs before this returns), and so does a
  // minimised one, which is restored to the normal state; a maximised one stays maximised
  // and takes it when it is restored.
  void SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight);

  // Gives the normal placement (SetNormalPlacement) what Rule makes of the normal outer
  // frame, the normal client size and the work area. A window that no window manager has
  // framed yet, whose frame is not known, is given it again once it is framed.
  using TVOK_PlacementRule = ::TVOK_PlacementRule;
  void FitNormalPlacement(const TVOK_PlacementRule& Rule);

  // The work area of the screen the window is on: the desktop less its panels and task
  // bar, in the layout's units; all zero when it is not known.
  TVOK_Rect WorkArea() const;

  // Centred on the desktop, by the outer size, when first shown (poDesktopCenter), and
  // moved the least it takes to lie inside the work area.
  void SetCentredOnDesktop(bool Centred);

  void Show();
  void Close();
  // Shows the form modally over the others and runs a message loop until ModalResult is
  // set or the form is closed; the form is then hidden, not destroyed.
  // A form closed from its frame ends the showing with Cancel.
  TVOK_ModalResult ShowModal();
  TVOK_ModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TVOK_ModalResult Result);

  // The form's creation (run by the form that calls Created) and its client area's
  // resizing, also while it is hidden.
  TVOK_NotifyEvent OnCreate;
  TVOK_NotifyEvent OnResize;

  TVOK_FormNative& Native() { return *FNative; }
  const TVOK_FormNative& Native() const { return *FNative; }

protected:
  // Runs OnCreate through the application's handler policy. A form calls it at the end of
  // its constructor, once its components exist.
  void Created();

private:
  explicit TVOK_Form(std::unique_ptr<TVOK_FormNative> Native);
  std::unique_ptr<TVOK_FormNative> FNative;
  std::string FCaption;
  TVOK_ModalResult FModalResult = TVOK_ModalResult::None;
};

// The forms that exist, in the order they were made, and the main form (null while there
// is none). A form is listed from the end of its constructor's first part, once its native
// is made, to the start of its destructor.
const std::vector<TVOK_Form*>& VOK_AllForms();
TVOK_Form* VOK_MainForm();

// ---------------------------------------------------------------------------------------
// Menu, timer, dialog

// The menu bar of a form. Items are added in order; an item captioned "-" is a separator.
class TVOK_MainMenu : public TVOK_Object {
public:
  explicit TVOK_MainMenu(TVOK_Form& Owner);
  ~TVOK_MainMenu() override;
  TVOK_MainMenuNative& Native() { return *FNative; }
  const TVOK_MainMenuNative& Native() const { return *FNative; }

private:
  std::unique_ptr<TVOK_MainMenuNative> FNative;
};

class TVOK_MenuItem : public TVOK_Object {
public:
  // A top-level item of the menu bar.
  TVOK_MenuItem(TVOK_MainMenu& Menu, const std::string& Caption);
  // An item of the drop-down menu of Parent.
  TVOK_MenuItem(TVOK_MenuItem& Parent, const std::string& Caption);
  ~TVOK_MenuItem() override;

  const std::string& Caption() const { return FCaption; }
  // As the user's choice of the item: runs OnClick.
  void Click();
  TVOK_NotifyEvent OnClick;
  TVOK_MenuItemNative& Native() { return *FNative; }
  const TVOK_MenuItemNative& Native() const { return *FNative; }

private:
  std::string FCaption;
  std::unique_ptr<TVOK_MenuItemNative> FNative;
};

// The shortest and the longest interval a window timer fires at, in milliseconds: a
// shorter interval is raised to the minimum and a longer one lowered to the maximum (that
// of the Windows system, USER_TIMER_MAXIMUM). Every platform ticks at the millisecond asked
// for: Qt's precise timer, and on Windows a high-resolution waitable timer that the class
// library's own message loops wait on.
inline constexpr unsigned kWindowTimerMinimumInterval = 1;
inline constexpr unsigned kWindowTimerMaximumInterval = 0x7FFFFFFF;
// The shortest interval of the Windows system's own window timers (USER_TIMER_MINIMUM),
// which carry a timer's firings while a modal loop of the system runs (an open menu, the
// open dialog, moving or sizing a window), as those loops wait for nothing of ours.
inline constexpr unsigned kSystemTimerMinimumInterval = 10;

// The interval a window timer set to Milliseconds fires at; 0 for a timer set to 0, which
// does not fire at all.
constexpr unsigned ArmedTimerInterval(unsigned Milliseconds) {
  return Milliseconds == 0 ? 0
                           : std::clamp(Milliseconds, kWindowTimerMinimumInterval, kWindowTimerMaximumInterval);
}
// The interval the system's window timer behind the system's modal loops is set to.
constexpr unsigned SystemTimerInterval(unsigned Milliseconds) {
  return Milliseconds == 0 ? 0
                           : std::clamp(Milliseconds, kSystemTimerMinimumInterval, kWindowTimerMaximumInterval);
}

// A window timer: it fires on the GUI thread between the messages of whatever message loop
// runs, modal ones included, never inside another handler. Enabled from creation. It fires
// every ArmedTimerInterval(Interval()) milliseconds while it is enabled (behind a modal loop
// of the system, at SystemTimerInterval(Interval())); Interval() stays what was set, and an
// interval of 0 keeps an enabled timer from firing. Switching a timer to the state it has
// changes nothing: an enabled timer enabled again runs on as it ran, and is not restarted.
class TVOK_WindowTimer : public TVOK_Object {
public:
  explicit TVOK_WindowTimer(TVOK_Form& Owner);
  ~TVOK_WindowTimer() override;

  unsigned Interval() const { return FInterval; }  // milliseconds, as set
  void SetInterval(unsigned Milliseconds);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Enabled);
  TVOK_NotifyEvent OnTimer;
  TVOK_WindowTimerNative& Native() { return *FNative; }
  const TVOK_WindowTimerNative& Native() const { return *FNative; }

private:
  // Runs the native at the armed interval while the timer is enabled, else stops it.
  void Arm();

  unsigned FInterval;
  bool FEnabled = true;
  std::unique_ptr<TVOK_WindowTimerNative> FNative;
};

// The platform's open-file dialog, with its default options: a typed name need not exist.
class TVOK_OpenDialog : public TVOK_Object {
public:
  explicit TVOK_OpenDialog(TVOK_Form& Owner);
  ~TVOK_OpenDialog() override;

  // "Description|pattern" pairs, joined by "|": "Theora (*.ogv)|*.ogv"; several patterns
  // of one pair are joined by ";" (VOK_FileFilters).
  void SetFilter(const std::string& Filter);
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Folder);
  // Runs the dialog modally; true when the user confirmed a file, whose full path is
  // then FileName.
  bool Execute();
  const std::string& FileName() const { return FFileName; }
  TVOK_OpenDialogNative& Native() { return *FNative; }
  const TVOK_OpenDialogNative& Native() const { return *FNative; }

private:
  std::string FInitialDir;
  std::string FFileName;
  std::unique_ptr<TVOK_OpenDialogNative> FNative;
};
