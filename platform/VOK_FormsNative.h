// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native side of the class library's components, as the members written once for every
// platform (VOK_Forms.cpp, VOK_Application.cpp) see it: per kind of component an interface
// of the calls those members make, and the function that makes it. Each platform implements
// every kind (platform/qt/, platform/win32/) and defines each kind's VOK_Make…Native beside
// its native, in the file of its concern, and VOK_MakeApplicationNative.
//
// The interfaces form one tree of single inheritance. The members hold the rules: a native
// is told only what the rules have made of a call (a range never empty, an interval already
// armed, a hint already broken into lines), and keeps no state of the component that the
// members can keep themselves.
//
// A native is made before its component is built, and is not given it: the component binds
// itself to its native (Bind) in the body of the constructor of each class whose members the
// native uses (TVOK_Control's for its OnClick and hint; TVOK_OpenGLPanel's, TVOK_Form's,
// TVOK_MenuItem's and TVOK_WindowTimer's for their own), once that class is built. From then
// on the native reports the platform's events to the component's handlers through the
// application's policy (Application->Dispatch, DispatchTimer for a timer); before, its Bound…
// is null, and what the system sends while the native makes its window the native handles
// itself. A native that the system may still send events while it goes unbinds its control
// first (Unbind).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/VOK_FormsRules.h"
#include "platform/VOK_FormsTypes.h"

// The components (VOK_Forms.h) that natives are made for or bound to.
class TVOK_Application;
class TVOK_Control;
class TVOK_Container;
class TVOK_Form;
class TVOK_MainMenu;
class TVOK_MenuItem;
class TVOK_OpenGLPanel;
class TVOK_WindowTimer;

// The platform's own part of a native: its widgets or window handles, what its events need.
// Only declared here; each platform defines it once, and reaches it from any native of its
// own through Platform(), without a cast.
class TVOK_PlatformNative;
// Likewise the platform's own part of the application's native.
class TVOK_PlatformApplication;

// Every native. It goes with its component (held in a std::unique_ptr by it).
class TVOK_Native {
public:
  TVOK_Native() = default;
  virtual ~TVOK_Native() = default;
  TVOK_Native(const TVOK_Native&) = delete;
  TVOK_Native& operator=(const TVOK_Native&) = delete;

  virtual TVOK_PlatformNative& Platform() = 0;
  virtual const TVOK_PlatformNative& Platform() const = 0;
};

// A native of kind TKind with its platform's part: what every platform's natives are made
// of. The part is a parameter only so that this header needs it declared, not defined: the
// template is instantiated where the platform has defined it.
template <class TKind, class TPlatform = TVOK_PlatformNative>
class TVOK_PlatformKind : public TKind, public TPlatform {
public:
  TPlatform& Platform() override { return *this; }
  const TPlatform& Platform() const override { return *this; }
};

// ---------------------------------------------------------------------------------------
// Controls

// Every control, forms and panels among them: its bounds in its parent's client area (a
// form's: its outer frame on the desktop), whether it is shown, the lines of its tooltip
// (VOK_HintLines; none for an empty hint), its font, colour and cursor.
class TVOK_ControlNative : public TVOK_Native {
public:
  // The control whose OnClick the native runs and whose hint it reads; null until
  // TVOK_Control's constructor binds it, and after Unbind.
  void Bind(TVOK_Control& Control) { FControl = &Control; }
  void Unbind() { FControl = nullptr; }
  TVOK_Control* BoundControl() const { return FControl; }

  virtual TVOK_Rect Bounds() const = 0;
  virtual void SetBounds(const TVOK_Rect& Bounds) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool Visible) = 0;
  virtual void SetHintLines(const std::vector<std::string>& Lines) = 0;
  virtual void SetFont(const TVOK_Font& Font) = 0;
  virtual void SetColor(TVOK_Color Color) = 0;
  virtual void SetCursor(TVOK_Cursor Cursor) = 0;

private:
  TVOK_Control* FControl = nullptr;
};

// A form or a panel: the size of the area its controls go into.
class TVOK_ContainerNative : public TVOK_ControlNative {
public:
  virtual TVOK_Size ClientSize() const = 0;
};

// The panel OpenGL draws into (see TVOK_OpenGLPanel).
class TVOK_OpenGLPanelNative : public TVOK_ContainerNative {
public:
  // The panel whose OnPaint the native runs; null until TVOK_OpenGLPanel's constructor
  // binds it.
  using TVOK_ContainerNative::Bind;
  void Bind(TVOK_OpenGLPanel& Panel) { FPanel = &Panel; }
  TVOK_OpenGLPanel* BoundPanel() const { return FPanel; }

  // The panel's size in device pixels.
  virtual TVOK_Size PixelSize() const = 0;
  virtual bool OnScreen() const = 0;
  virtual bool ShownSettled() const = 0;

private:
  TVOK_OpenGLPanel* FPanel = nullptr;
};

// A label's text, shown as it stands (no markup, no accelerator), and its layout. With
// AutoSize it takes the extent of its text where VOK_AutoSizedBounds puts it.
class TVOK_LabelNative : public TVOK_ControlNative {
public:
  virtual void SetCaption(const std::string& Caption) = 0;
  virtual void SetAlignment(TVOK_Alignment Alignment) = 0;
  virtual void SetLayout(TVOK_TextLayout Layout) = 0;
  virtual void SetAutoSize(bool AutoSize) = 0;
};

// A progress bar shows a range the rules have made (never empty) and a position inside it.
class TVOK_ProgressBarNative : public TVOK_ControlNative {
public:
  virtual TVOK_ProgressRange Range() const = 0;
  virtual void SetRange(const TVOK_ProgressRange& Range) = 0;
  virtual std::int32_t Position() const = 0;
  virtual void SetPosition(std::int32_t Position) = 0;
};

// An image: a picture of the executable's resources, at its own size.
class TVOK_ImageNative : public TVOK_ControlNative {
public:
  // False when there is no picture of that name or it cannot be decoded.
  virtual bool LoadPicture(const std::string& Name) = 0;
};

// A push button.
class TVOK_ButtonNative : public TVOK_ControlNative {
public:
  virtual void SetCaption(const std::string& Caption) = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // Presses the button as the user would: its OnClick runs through the platform's event.
  virtual void Click() = 0;
};

// A top-level window (see TVOK_Form for what each call means).
class TVOK_FormNative : public TVOK_ContainerNative {
public:
  // The form whose OnResize the native runs and whose ModalResult a modal showing waits
  // for; null until TVOK_Form's constructor binds it.
  using TVOK_ContainerNative::Bind;
  void Bind(TVOK_Form& Form) { FForm = &Form; }
  TVOK_Form* BoundForm() const { return FForm; }

  virtual void SetCaption(const std::string& Caption) = 0;
  // Moves the outer top-left corner, keeping the size.
  virtual void MoveTo(TVOK_Point Position) = 0;
  virtual void SetClientSize(TVOK_Size Size) = 0;
  virtual TVOK_WindowState WindowState() const = 0;
  virtual void SetWindowState(TVOK_WindowState State) = 0;
  virtual TVOK_Rect NormalBounds() const = 0;
  virtual TVOK_Size NormalClientSize() const = 0;
  virtual void SetNormalPlacement(const TVOK_Placement& Placement) = 0;
  // Gives the normal placement what Rule makes of it now, and again once the frame is
  // known where it is not yet.
  virtual void FitNormalPlacement(const TVOK_PlacementRule& Rule) = 0;
  virtual TVOK_Rect WorkArea() const = 0;
  virtual void SetCentredOnDesktop(bool Centred) = 0;
  virtual void Show() = 0;
  virtual void Close() = 0;
  // Shows the form modally and runs a message loop until the form's ModalResult() is set
  // (EndModal) or the form is closed, then hides it.
  virtual void ShowModal() = 0;
  // The form's ModalResult() has been set to other than None: a modal showing ends.
  virtual void EndModal() = 0;

private:
  TVOK_Form* FForm = nullptr;
};

// ---------------------------------------------------------------------------------------
// Menu, timer, dialog

class TVOK_MainMenuNative : public TVOK_Native {};

// An item of the menu bar or of a drop-down menu ("-" makes a separator).
class TVOK_MenuItemNative : public TVOK_Native {
public:
  // The item whose OnClick the native runs; null until TVOK_MenuItem's constructor binds it.
  void Bind(TVOK_MenuItem& Item) { FItem = &Item; }
  TVOK_MenuItem* BoundItem() const { return FItem; }

  // Chooses the item as the user would: its OnClick runs through the platform's event.
  virtual void Click() = 0;

private:
  TVOK_MenuItem* FItem = nullptr;
};

// A window timer's native only runs or stops: its interval and its switch, and the rule
// that arms them (ArmedTimerInterval), are the shared member's.
class TVOK_WindowTimerNative : public TVOK_Native {
public:
  // The timer whose OnTimer the native runs; null until TVOK_WindowTimer's constructor
  // binds it.
  void Bind(TVOK_WindowTimer& Timer) { FTimer = &Timer; }
  TVOK_WindowTimer* BoundTimer() const { return FTimer; }

  // Fires every Milliseconds (at least kWindowTimerMinimumInterval) from now on.
  virtual void Run(unsigned Milliseconds) = 0;
  virtual void Stop() = 0;

private:
  TVOK_WindowTimer* FTimer = nullptr;
};

// An open dialog's file types (VOK_FileFilters), the folder it opens in, and its showing.
class TVOK_OpenDialogNative : public TVOK_Native {
public:
  virtual void SetFilters(const std::vector<TVOK_FileFilter>& Filters) = 0;
  virtual void SetInitialDir(const std::string& Folder) = 0;
  // Runs the dialog modally: the full path of the file the user confirmed, or none.
  virtual std::optional<std::string> Execute() = 0;
};

// ---------------------------------------------------------------------------------------
// The factory and the application

// The platform's factory: the native of each kind, inside Parent (or for Owner), before its
// component is built (the component binds itself to it). Each is defined by the platform
// beside its native; the shared constructors call them inside the application object only.
// A form's native is made before the form is listed (VOK_AllForms): while the first one is
// made, VOK_MainForm() is still null.
std::unique_ptr<TVOK_FormNative> VOK_MakeFormNative(TVOK_BorderStyle BorderStyle);
std::unique_ptr<TVOK_ContainerNative> VOK_MakePanelNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_OpenGLPanelNative> VOK_MakeOpenGLPanelNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_LabelNative> VOK_MakeLabelNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_ProgressBarNative> VOK_MakeProgressBarNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_ControlNative> VOK_MakeBevelNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_ImageNative> VOK_MakeImageNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_ButtonNative> VOK_MakeButtonNative(TVOK_Container& Parent);
std::unique_ptr<TVOK_MainMenuNative> VOK_MakeMainMenuNative(TVOK_Form& Owner);
// A top-level item of Menu, and an item of Parent's drop-down menu.
std::unique_ptr<TVOK_MenuItemNative> VOK_MakeMenuItemNative(TVOK_MainMenu& Menu, const std::string& Caption);
std::unique_ptr<TVOK_MenuItemNative> VOK_MakeMenuItemNative(TVOK_MenuItem& Parent, const std::string& Caption);
std::unique_ptr<TVOK_WindowTimerNative> VOK_MakeWindowTimerNative(TVOK_Form& Owner);
std::unique_ptr<TVOK_OpenDialogNative> VOK_MakeOpenDialogNative(TVOK_Form& Owner);

// The platform's application (on Qt, its application object; on Windows, the hidden
// application window and what the message loops share).
class TVOK_ApplicationNative {
public:
  virtual ~TVOK_ApplicationNative() = default;
  TVOK_ApplicationNative(const TVOK_ApplicationNative&) = delete;
  TVOK_ApplicationNative& operator=(const TVOK_ApplicationNative&) = delete;

  virtual TVOK_PlatformApplication& Platform() = 0;
  virtual const TVOK_PlatformApplication& Platform() const = 0;
  // The caption of error reports until the program sets one: the executable's name.
  virtual std::string DefaultTitle() const = 0;
  // The platform's message box: the error icon, Caption, Text, one OK button.
  virtual void ShowErrorBox(const std::string& Caption, const std::string& Text) = 0;
  virtual int Run() = 0;
  virtual void ProcessMessages() = 0;

protected:
  TVOK_ApplicationNative() = default;
};

// The application's native, which the platform makes: it sets up its application for Owner
// (the program reads no command line, so only the program's name is handed on) and the
// application icon.
std::unique_ptr<TVOK_ApplicationNative> VOK_MakeApplicationNative(TVOK_Application& Owner,
                                                                  const char* ProgramName);
