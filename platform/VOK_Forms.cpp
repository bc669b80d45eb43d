// SPDX-License-Identifier: BSD-3-Clause
// Every member of the class library's classes, written once for every platform against the
// natives of their kinds (VOK_FormsNative.h), which the platform's factory makes; they apply
// the class library's rules (VOK_FormsRules.h) before they call the native.
#include "platform/VOK_Forms.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsNative.h"
#include "platform/VOK_FormsRules.h"

// ---------------------------------------------------------------------------------------
// The making of natives, and the forms

namespace {

// Gives back what a native is made from, once the application object is known to exist:
// the platform makes natives (VOK_Make…Native) only inside it.
template <class TArgument>
TArgument& InsideApplication(TArgument& Argument) {
  // This runs while the factory's argument is being evaluated, so without an application object
  // the constructor throws before a native is made or a form is listed.
  if (Application == nullptr) {
    throw std::logic_error("The class library's components are made inside the application object");
  }
  return Argument;
}

// The pointers do not own their forms: each form enters itself in its constructor and takes itself
// out in its destructor.
struct TFormList {
  std::vector<TVOK_Form*> Forms;
  TVOK_Form* MainForm = nullptr;
};

TFormList& FormList() {
  // Built on the first call, so the list exists whenever the first form asks for it, and every
  // later call shares the same one.
  static TFormList list;
  return list;
}

}  // namespace

// This is the live list, not a copy: making or destroying a form while walking it invalidates the
// iterators, so such a loop needs its own copy.
const std::vector<TVOK_Form*>& VOK_AllForms() { return FormList().Forms; }

TVOK_Form* VOK_MainForm() { return FormList().MainForm; }

// ---------------------------------------------------------------------------------------
// TVOK_Control

TVOK_Control::TVOK_Control(TVOK_ControlNative& Native) : FControlNative(Native) { FControlNative.Bind(*this); }

// A derived component's members are destroyed before this base, so FControlNative already refers
// to a destroyed native here and must not be used in this body.
TVOK_Control::~TVOK_Control() = default;

// The bounds are asked of the native each time and no copy is kept here, so Left, Top, Width and
// Height follow what the native reports.
TVOK_Rect TVOK_Control::BoundsRect() const { return FControlNative.Bounds(); }

void TVOK_Control::SetBounds(int Left, int Top, int Width, int Height) {
  FControlNative.SetBounds({Left, Top, Width, Height});
}

bool TVOK_Control::Visible() const { return FControlNative.Visible(); }

void TVOK_Control::SetVisible(bool Visible) { FControlNative.SetVisible(Visible); }

void TVOK_Control::SetHint(const std::string& Hint) {
  // The text is kept as it was given, for Hint() to return, while the native gets it already split
  // into lines.
  FHint = Hint;
  FControlNative.SetHintLines(VOK_HintLines(Hint));
}

void TVOK_Control::SetFont(const TVOK_Font& Font) { FControlNative.SetFont(Font); }

void TVOK_Control::SetColor(TVOK_Color Color) { FControlNative.SetColor(Color); }

void TVOK_Control::SetCursor(TVOK_Cursor Cursor) { FControlNative.SetCursor(Cursor); }

// ---------------------------------------------------------------------------------------
// TVOK_Container

TVOK_Container::TVOK_Container(TVOK_ContainerNative& Native) : TVOK_Control(Native), FContainerNative(Native) {}

int TVOK_Container::ClientWidth() const { return FContainerNative.ClientSize().Width; }

int TVOK_Container::ClientHeight() const { return FContainerNative.ClientSize().Height; }

// ---------------------------------------------------------------------------------------
// TVOK_Panel, TVOK_OpenGLPanel

TVOK_Panel::TVOK_Panel(TVOK_Container& Parent) : TVOK_Panel(VOK_MakePanelNative(InsideApplication(Parent))) {}

// The public constructor makes the native first, because the base needs a reference to it. Bases
// are initialised before members, so *Native is read while the parameter still owns it; the move
// then hands over ownership without moving the object, and the base's reference stays valid. The
// other controls are built the same way.
TVOK_Panel::TVOK_Panel(std::unique_ptr<TVOK_ContainerNative> Native)
    : TVOK_Container(*Native), FNative(std::move(Native)) {}

// Defaulted here rather than in the header, where the native's type is only declared: unique_ptr
// needs the complete type to delete it.
TVOK_Panel::~TVOK_Panel() = default;

TVOK_OpenGLPanel::TVOK_OpenGLPanel(TVOK_Container& Parent)
    : TVOK_OpenGLPanel(VOK_MakeOpenGLPanelNative(InsideApplication(Parent))) {}

TVOK_OpenGLPanel::TVOK_OpenGLPanel(std::unique_ptr<TVOK_OpenGLPanelNative> Native)
    : TVOK_Container(*Native), FNative(std::move(Native)) {
  // The base constructor has already bound the native to this object as a control; this binds it
  // as the OpenGL panel too, once FNative holds it.
  FNative->Bind(*this);
}

TVOK_OpenGLPanel::~TVOK_OpenGLPanel() = default;

int TVOK_OpenGLPanel::PixelWidth() const { return FNative->PixelSize().Width; }

int TVOK_OpenGLPanel::PixelHeight() const { return FNative->PixelSize().Height; }

bool TVOK_OpenGLPanel::OnScreen() const { return FNative->OnScreen(); }

bool TVOK_OpenGLPanel::ShownSettled() const { return FNative->ShownSettled(); }

// ---------------------------------------------------------------------------------------
// TVOK_Label

TVOK_Label::TVOK_Label(TVOK_Container& Parent) : TVOK_Label(VOK_MakeLabelNative(InsideApplication(Parent))) {}

TVOK_Label::TVOK_Label(std::unique_ptr<TVOK_LabelNative> Native)
    : TVOK_Control(*Native), FNative(std::move(Native)) {}

TVOK_Label::~TVOK_Label() = default;

void TVOK_Label::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  FNative->SetCaption(Caption);
}

void TVOK_Label::SetAlignment(TVOK_Alignment Alignment) { FNative->SetAlignment(Alignment); }

void TVOK_Label::SetLayout(TVOK_TextLayout Layout) { FNative->SetLayout(Layout); }

void TVOK_Label::SetAutoSize(bool AutoSize) { FNative->SetAutoSize(AutoSize); }

// ---------------------------------------------------------------------------------------
// TVOK_ProgressBar

TVOK_ProgressBar::TVOK_ProgressBar(TVOK_Container& Parent)
    : TVOK_ProgressBar(VOK_MakeProgressBarNative(InsideApplication(Parent))) {}

// A new bar runs from 0 to 100 and stands at 0.
TVOK_ProgressBar::TVOK_ProgressBar(std::unique_ptr<TVOK_ProgressBarNative> Native)
    : TVOK_Control(*Native), FNative(std::move(Native)) {
  // The range goes in before the position, so that 0 is set against the range it belongs to.
  FNative->SetRange(VOK_ProgressRange(0, 100));
  FNative->SetPosition(0);
}

TVOK_ProgressBar::~TVOK_ProgressBar() = default;

std::int32_t TVOK_ProgressBar::Min() const { return FNative->Range().Min; }

std::int32_t TVOK_ProgressBar::Max() const { return FNative->Range().Max; }

std::int32_t TVOK_ProgressBar::Position() const { return FNative->Position(); }

// The position stays where it was, at the nearer end if the new range leaves it outside.
void TVOK_ProgressBar::SetRange(std::int32_t Min, std::int32_t Max) {
  // Read before the range changes, so the outcome does not depend on what the native does to its
  // position when it gets a new range.
  const std::int32_t position = FNative->Position();
  const TVOK_ProgressRange range = VOK_ProgressRange(Min, Max);
  FNative->SetRange(range);
  // Fitted to the corrected range, not to the raw arguments. With the position at 80, SetRange(0,
  // 50) leaves it at 50, and SetRange(10, 10) becomes 10 to 11 and leaves it at 11.
  FNative->SetPosition(VOK_ProgressPosition(position, range));
}

void TVOK_ProgressBar::SetPosition(std::int32_t Position) {
  // Fitted to the range in force now: on a new bar, 150 becomes 100 and -5 becomes 0.
  FNative->SetPosition(VOK_ProgressPosition(Position, FNative->Range()));
}

// ---------------------------------------------------------------------------------------
// TVOK_Bevel, TVOK_Image

TVOK_Bevel::TVOK_Bevel(TVOK_Container& Parent) : TVOK_Bevel(VOK_MakeBevelNative(InsideApplication(Parent))) {}

TVOK_Bevel::TVOK_Bevel(std::unique_ptr<TVOK_ControlNative> Native)
    : TVOK_Control(*Native), FNative(std::move(Native)) {}

TVOK_Bevel::~TVOK_Bevel() = default;

TVOK_Image::TVOK_Image(TVOK_Container& Parent) : TVOK_Image(VOK_MakeImageNative(InsideApplication(Parent))) {}

TVOK_Image::TVOK_Image(std::unique_ptr<TVOK_ImageNative> Native)
    : TVOK_Control(*Native), FNative(std::move(Native)) {}

TVOK_Image::~TVOK_Image() = default;

bool TVOK_Image::LoadPicture(const std::string& Name) { return FNative->LoadPicture(Name); }

// ---------------------------------------------------------------------------------------
// TVOK_Button

TVOK_Button::TVOK_Button(TVOK_Container& Parent) : TVOK_Button(VOK_MakeButtonNative(InsideApplication(Parent))) {}

TVOK_Button::TVOK_Button(std::unique_ptr<TVOK_ButtonNative> Native)
    : TVOK_Control(*Native), FNative(std::move(Native)) {}

TVOK_Button::~TVOK_Button() = default;

void TVOK_Button::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  FNative->SetCaption(Caption);
}

void TVOK_Button::SetFocus() { FNative->SetFocus(); }

bool TVOK_Button::Focused() const { return FNative->Focused(); }

void TVOK_Button::Click() { FNative->Click(); }

// ---------------------------------------------------------------------------------------
// TVOK_Form

TVOK_Form::TVOK_Form(TVOK_BorderStyle BorderStyle)
    : TVOK_Form(VOK_MakeFormNative(InsideApplication(BorderStyle))) {}

TVOK_Form::TVOK_Form(std::unique_ptr<TVOK_FormNative> Native)
    : TVOK_Container(*Native), FNative(std::move(Native)) {
  FNative->Bind(*this);
  TFormList& list = FormList();
  // The form is listed before a derived form's constructor body has run, so code that walks the
  // list can meet a form whose components do not exist yet. If that derived constructor throws,
  // this class's destructor still runs and takes the form out again.
  list.Forms.push_back(this);
  // Later forms leave the main form as it is; only a form made while there is none takes the
  // place.
  if (list.MainForm == nullptr) {
    list.MainForm = this;
  }
}

TVOK_Form::~TVOK_Form() {
  TFormList& list = FormList();
  // The body of the destructor runs before FNative is destroyed, so the form is off the list by
  // the time its native goes. The remaining forms keep their order.
  list.Forms.erase(std::remove(list.Forms.begin(), list.Forms.end(), this), list.Forms.end());
  if (list.MainForm == this) {
    // The role does not pass to another form. With A and B made in that order, destroying A leaves
    // no main form although B still exists, and the next form made becomes it.
    list.MainForm = nullptr;
  }
}

void TVOK_Form::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  FNative->SetCaption(Caption);
}

// MoveTo takes both coordinates of the outer corner, so the one that is not changing is read back
// from the current bounds. The client size setters below do the same with the other dimension.
void TVOK_Form::SetLeft(int Left) { FNative->MoveTo({Left, BoundsRect().Top}); }

void TVOK_Form::SetTop(int Top) { FNative->MoveTo({BoundsRect().Left, Top}); }

void TVOK_Form::SetClientWidth(int Width) { FNative->SetClientSize({Width, ClientHeight()}); }

void TVOK_Form::SetClientHeight(int Height) { FNative->SetClientSize({ClientWidth(), Height}); }

TVOK_WindowState TVOK_Form::WindowState() const { return FNative->WindowState(); }

void TVOK_Form::SetWindowState(TVOK_WindowState State) { FNative->SetWindowState(State); }

TVOK_Rect TVOK_Form::NormalBounds() const { return FNative->NormalBounds(); }

TVOK_Size TVOK_Form::NormalClientSize() const { return FNative->NormalClientSize(); }

void TVOK_Form::SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight) {
  FNative->SetNormalPlacement({{Left, Top}, {ClientWidth, ClientHeight}});
}

void TVOK_Form::FitNormalPlacement(const TVOK_PlacementRule& Rule) { FNative->FitNormalPlacement(Rule); }

TVOK_Rect TVOK_Form::WorkArea() const { return FNative->WorkArea(); }

void TVOK_Form::SetCentredOnDesktop(bool Centred) { FNative->SetCentredOnDesktop(Centred); }

void TVOK_Form::Show() { FNative->Show(); }

void TVOK_Form::Close() { FNative->Close(); }

TVOK_ModalResult TVOK_Form::ShowModal() {
  // Clears a result set before this showing, so that only one set while the loop runs counts.
  FModalResult = TVOK_ModalResult::None;
  FNative->ShowModal();
  // Takes the result and resets the field in one step, so ModalResult() gives None once ShowModal
  // has returned; callers must use the returned value.
  const TVOK_ModalResult result = std::exchange(FModalResult, TVOK_ModalResult::None);
  // None here means that the loop ended without SetModalResult giving a result, as when the form
  // is closed from its frame.
  return result == TVOK_ModalResult::None ? TVOK_ModalResult::Cancel : result;
}

void TVOK_Form::SetModalResult(TVOK_ModalResult Result) {
  // Stored before the loop is told to end, because ShowModal reads this field as soon as the
  // native returns.
  FModalResult = Result;
  // Setting None only clears the field and leaves a running modal loop going.
  if (Result != TVOK_ModalResult::None) {
    FNative->EndModal();
  }
}

// OnCreate must be assigned before this is called, as it is run once per call and not kept for
// later. Application is used without a test because the constructor has already required it.
void TVOK_Form::Created() { Application->Dispatch(OnCreate, this); }

// ---------------------------------------------------------------------------------------
// TVOK_MainMenu, TVOK_MenuItem

TVOK_MainMenu::TVOK_MainMenu(TVOK_Form& Owner) : FNative(VOK_MakeMainMenuNative(InsideApplication(Owner))) {}

TVOK_MainMenu::~TVOK_MainMenu() = default;

TVOK_MenuItem::TVOK_MenuItem(TVOK_MainMenu& Menu, const std::string& Caption)
    : FCaption(Caption), FNative(VOK_MakeMenuItemNative(InsideApplication(Menu), Caption)) {
  FNative->Bind(*this);
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MenuItem& Parent, const std::string& Caption)
    : FCaption(Caption), FNative(VOK_MakeMenuItemNative(InsideApplication(Parent), Caption)) {
  FNative->Bind(*this);
}

TVOK_MenuItem::~TVOK_MenuItem() = default;

void TVOK_MenuItem::Click() { FNative->Click(); }

// ---------------------------------------------------------------------------------------
// TVOK_WindowTimer

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner)
    : FInterval(kWindowTimerDefaultInterval), FNative(VOK_MakeWindowTimerNative(InsideApplication(Owner))) {
  // Bound before Arm, which starts the timer at once: the native must know its timer before it can
  // fire.
  FNative->Bind(*this);
  Arm();
}

TVOK_WindowTimer::~TVOK_WindowTimer() = default;

void TVOK_WindowTimer::SetInterval(unsigned Milliseconds) {
  FInterval = Milliseconds;
  // Arms again even when the interval is unchanged. On a disabled timer this only stops the
  // native, and the new interval is used when the timer is next enabled.
  Arm();
}

void TVOK_WindowTimer::SetEnabled(bool Enabled) {
  // Without this test, enabling a running timer would call Run on the native again.
  if (FEnabled != Enabled) {
    FEnabled = Enabled;
    Arm();
  }
}

void TVOK_WindowTimer::Arm() {
  // FInterval keeps the value as set and only the armed one is limited: 5 gives 5, 0x80000000
  // gives 0x7FFFFFFF, and 0 gives 0.
  const unsigned armed = ArmedTimerInterval(FInterval);
  if (FEnabled && armed > 0) {
    FNative->Run(armed);
  } else {
    // Reached both when the timer is disabled and when an enabled one has an interval of 0; the
    // latter starts again as soon as SetInterval gives a positive value.
    FNative->Stop();
  }
}

// ---------------------------------------------------------------------------------------
// TVOK_OpenDialog

TVOK_OpenDialog::TVOK_OpenDialog(TVOK_Form& Owner) : FNative(VOK_MakeOpenDialogNative(InsideApplication(Owner))) {}

TVOK_OpenDialog::~TVOK_OpenDialog() = default;

// The filter text itself is not kept; the native gets the pairs parsed from it.
void TVOK_OpenDialog::SetFilter(const std::string& Filter) { FNative->SetFilters(VOK_FileFilters(Filter)); }

void TVOK_OpenDialog::SetInitialDir(const std::string& Folder) {
  FInitialDir = Folder;
  FNative->SetInitialDir(Folder);
}

bool TVOK_OpenDialog::Execute() {
  std::optional<std::string> chosen = FNative->Execute();
  if (!chosen) {
    // A cancelled dialog leaves FileName() at the file chosen before, or empty if there was none,
    // so callers must test the result before using it.
    return false;
  }
  FFileName = std::move(*chosen);
  return true;
}
