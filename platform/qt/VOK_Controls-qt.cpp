// SPDX-License-Identifier: BSD-3-Clause
// The controls on Qt: a panel is a plain widget, a label a plain-text QLabel, the progress
// bar a QProgressBar, the bevel a sunken QFrame line, the image a QLabel with a pixmap and
// the button a QPushButton. The OpenGL panel has a file of its own
// (VOK_OpenGLPanel-qt.cpp), and so has the form (VOK_Form-qt.cpp).

#include "platform/qt/VOK_Controls-qt.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace {

// The layouts' window font: "MS Sans Serif" at a character height of 11 pixels, 8 points.
constexpr int kWindowFontHeight = -11;
// Points follow the screen's logical DPI while pixel sizes do not: 8 points at 96 DPI are 8 * 96 /
// 72 = 10.67, or about 11 pixels.
constexpr int kWindowFontPoints = 8;

// A label's widget. With AutoSize it takes its caption's size hint, placed by the class
// library's rule (VOK_AutoSizedBounds).
class TQtLabelNative final : public TQtControlNative, public TVOK_CaptionNative {
public:
  explicit TQtLabelNative(QWidget& Parent) : TQtControlNative(new QLabel(&Parent)) {}

  // The cast rests on the constructor, which puts a QLabel in Widget. The reference must not be
  // taken once the widget is gone, which is why Adjust tests Widget first.
  QLabel& Label() const { return *static_cast<QLabel*>(Widget.data()); }

  // The given box is applied first because Adjust starts from the widget's current bounds; with
  // AutoSize on, the box that results can differ from the one passed in.
  void SetBounds(const TVOK_Rect& Bounds) override {
    TQtControlNative::SetBounds(Bounds);
    Adjust();
  }

  void SetCaption(const std::string& Caption) override {
    Label().setText(FromUtf8(Caption));
    Adjust();
  }

  // Replaces the horizontal bits and keeps the vertical ones, so it can be called before or after
  // SetLayout. The box itself is not moved here: FAlignment takes effect on it at the next Adjust.
  void SetAlignment(TVOK_Alignment Alignment) {
    FAlignment = Alignment;
    const Qt::Alignment horizontal = Alignment == TVOK_Alignment::RightJustify ? Qt::AlignRight : Qt::AlignLeft;
    Label().setAlignment(horizontal | (Label().alignment() & Qt::AlignVertical_Mask));
  }

  // Switching it off leaves the label at its last fitted size; the box it had before fitting is
  // not remembered.
  void SetAutoSize(bool AutoSize) {
    FAutoSize = AutoSize;
    Adjust();
  }

  // The size hint changes with the caption and the font.
  void Adjust() {
    // A Qt parent deletes its child widgets, so the widget can be gone while this object still
    // exists.
    if (!Widget) {
      return;
    }
    const QSize text = Label().sizeHint();
    if (!FAutoSize || !text.isValid()) {
      return;
    }
    const TVOK_Rect bounds = VOK_AutoSizedBounds(Bounds(), {text.width(), text.height()}, FAlignment);
    // Sets the geometry on the widget directly: this class's SetBounds calls Adjust, so going
    // through it would recurse without end.
    Label().setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  }

private:
  // On from construction, so the first SetCaption or SetBounds already fits the label unless
  // SetAutoSize(false) came before it.
  bool FAutoSize = true;
  TVOK_Alignment FAlignment = TVOK_Alignment::LeftJustify;
};

// Qt's range of 0 to 0 is its busy indicator, a moving striped bar; the rules never give
// an empty range.
class TQtProgressBarNative final : public TQtControlNative, public TVOK_ProgressBarNative {
public:
  explicit TQtProgressBarNative(QWidget& Parent) : TQtControlNative(new QProgressBar(&Parent)) {}

  QProgressBar& Bar() const { return *static_cast<QProgressBar*>(Widget.data()); }

  TVOK_ProgressRange Range() const override { return {Bar().minimum(), Bar().maximum()}; }
  // QProgressBar resets its value when the new range no longer contains it, so the position may
  // need setting again afterwards.
  void SetRange(const TVOK_ProgressRange& Range) override { Bar().setRange(Range.Min, Range.Max); }
  std::int32_t Position() const override { return Bar().value(); }
  // QProgressBar ignores a value outside its range: with 0 to 100, a position of 150 leaves the
  // bar as it was. Set the range before the position.
  void SetPosition(std::int32_t Position) override { Bar().setValue(Position); }
};

class TQtButtonNative final : public TQtControlNative, public TVOK_CaptionNative {
public:
  explicit TQtButtonNative(QWidget& Parent) : TQtControlNative(new QPushButton(&Parent)) {}

  void SetCaption(const std::string& Caption) override {
    static_cast<QPushButton*>(Widget.data())->setText(FromUtf8(Caption));
  }
};

// The cast to a reference throws std::bad_cast if the label's native side is of another type,
// rather than giving a null to test.
TQtLabelNative& LabelNative(const TVOK_Label& Label) { return dynamic_cast<TQtLabelNative&>(Label.Native()); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The native side of every control

TQtControlNative::TQtControlNative(QWidget* ControlWidget) {
  // Client is the same widget, so colour and hint lines, which go to Client, land on the control
  // itself.
  Widget = ControlWidget;
  Client = ControlWidget;
}

// Takes the filter off while this object is still whole, so that events reaching the widget during
// the rest of the destruction do not arrive here.
TQtControlNative::~TQtControlNative() {
  if (Widget) {
    Widget->removeEventFilter(this);
  }
}

// A step apart from construction, because the native side is built as an argument of the control's
// constructor, before there is a control to report to. Control is kept as a plain pointer and must
// stay at its address while events can arrive.
void TQtControlNative::ReportClicks(TVOK_Control& Control) {
  FControl = &Control;
  Widget->installEventFilter(this);
}

// Coordinates are relative to the parent widget; a widget that is gone gives an empty rectangle at
// 0, 0.
TVOK_Rect TQtControlNative::Bounds() const {
  if (!Widget) {
    return {};
  }
  const QRect geometry = Widget->geometry();
  return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

// Negative sizes become 0, so a width of -5 gives an empty widget; the position may be negative
// and is passed on unchanged.
void TQtControlNative::SetBounds(const TVOK_Rect& Bounds) {
  if (Widget) {
    Widget->setGeometry(Bounds.Left, Bounds.Top, std::max(0, Bounds.Width), std::max(0, Bounds.Height));
  }
}

void TQtControlNative::SetHintLines(const std::vector<std::string>& Lines) { SetToolTipLines(Client, Lines); }

// Puts a click together from two events: a left press sets FLeftPressed, and the left release that
// follows runs OnClick if it lies within the widget. Returning false lets the widget handle the
// events as well. Qt sends a double-click event in place of the second press, so the second
// release of a double click finds the flag clear and runs nothing.
bool TQtControlNative::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != Widget.data()) {
    return false;
  }
  if (Event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
      FLeftPressed = true;
    }
  } else if (Event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() == Qt::LeftButton && FLeftPressed) {
      // Cleared before the position test, so a release outside drops the press, and before the
      // handler, so one that processes further events does not find an old press.
      FLeftPressed = false;
      // The event's position is in the widget's own coordinates, as rect() is, so the two compare
      // directly.
      if (Widget->rect().contains(mouse->position().toPoint()) && FControl != nullptr) {
        RunHandler(FControl->OnClick, FControl);
      }
    }
  }
  return false;
}

TVOK_Size TQtPanelNative::ClientSize() const {
  return Client ? TVOK_Size{Client->width(), Client->height()} : TVOK_Size{};
}

// ---------------------------------------------------------------------------------------
// TVOK_Control

TVOK_Control::TVOK_Control(std::unique_ptr<TVOK_Native> Native) : FNative(std::move(Native)) {}

TVOK_Control::~TVOK_Control() = default;

bool TVOK_Control::Visible() const {
  const QWidget* widget = QtNative(*this).Widget;
  // isHidden tells the control's own state: one inside a window not yet shown still counts as
  // visible, where QWidget::isVisible would say no.
  return widget != nullptr && !widget->isHidden();
}

void TVOK_Control::SetVisible(bool Visible) {
  if (QWidget* widget = QtNative(*this).Widget) {
    widget->setVisible(Visible);
  }
}

void TVOK_Control::SetFont(const TVOK_Font& Font) {
  QWidget* widget = QtNative(*this).Widget;
  if (widget == nullptr) {
    return;
  }
  widget->setFont(QtFont(Font));
  QPalette palette = widget->palette();
  // WindowText is the palette role a QLabel draws its text with.
  palette.setColor(QPalette::WindowText, QtColor(Font.Color));
  widget->setPalette(palette);
  // A new font changes a label's size hint, so the label is fitted again; for other controls the
  // cast gives null and their bounds stay.
  if (auto* label = dynamic_cast<TQtLabelNative*>(FNative.get())) {
    label->Adjust();
  }
}

void TVOK_Control::SetColor(TVOK_Color Color) {
  QWidget* widget = QtNative(*this).Client;
  if (widget == nullptr) {
    return;
  }
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QtColor(Color));
  widget->setPalette(palette);
  // Without this a child widget leaves its background unpainted, the parent shows through and the
  // colour set above is not seen.
  widget->setAutoFillBackground(true);
}

void TVOK_Control::SetCursor(TVOK_Cursor Cursor) {
  if (QWidget* widget = QtNative(*this).Widget) {
    // Sets the arrow explicitly rather than unsetting the cursor, since a widget without one of
    // its own takes its parent's, which may be the hand.
    widget->setCursor(Cursor == TVOK_Cursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

// ---------------------------------------------------------------------------------------
// TVOK_Panel

TVOK_Panel::TVOK_Panel(TVOK_Container& Parent)
    : TVOK_Container(std::make_unique<TQtPanelNative>(new QWidget(&ParentClient(Parent)))) {
  TQtNative& native = QtNative(*this);
  static_cast<TQtPanelNative&>(native).ReportClicks(*this);
  // Qt keeps a child hidden if it is added to a parent already on screen, so the constructors here
  // show their widgets themselves.
  native.Widget->show();
}

// ---------------------------------------------------------------------------------------
// TVOK_Label

TVOK_Label::TVOK_Label(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TQtLabelNative>(ParentClient(Parent))) {
  TQtLabelNative& native = LabelNative(*this);
  native.ReportClicks(*this);
  // With Qt's automatic format, a caption that looks like markup would be rendered as rich text
  // instead of being shown as written.
  native.Label().setTextFormat(Qt::PlainText);
  // QLabel centres vertically by default; this starts at the top left, in step with FAlignment's
  // initial LeftJustify.
  native.Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  native.Label().show();
}

void TVOK_Label::SetAlignment(TVOK_Alignment Alignment) { LabelNative(*this).SetAlignment(Alignment); }

void TVOK_Label::SetLayout(TVOK_TextLayout Layout) {
  QLabel& label = LabelNative(*this).Label();
  const Qt::Alignment vertical = Layout == TVOK_TextLayout::Center ? Qt::AlignVCenter : Qt::AlignTop;
  // Keeps the horizontal bits, the counterpart of the label's SetAlignment, so neither call undoes
  // the other.
  label.setAlignment((label.alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

void TVOK_Label::SetAutoSize(bool AutoSize) { LabelNative(*this).SetAutoSize(AutoSize); }

// ---------------------------------------------------------------------------------------
// TVOK_ProgressBar

TVOK_ProgressBar::TVOK_ProgressBar(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TQtProgressBarNative>(ParentClient(Parent))) {
  auto& native = static_cast<TQtProgressBarNative&>(QtNative(*this));
  native.ReportClicks(*this);
  // The range comes before the position, which QProgressBar checks against it.
  native.SetRange(VOK_ProgressRange(0, 100));
  native.SetPosition(0);
  native.Bar().setTextVisible(false);
  native.Bar().show();
}

// ---------------------------------------------------------------------------------------
// TVOK_Bevel

TVOK_Bevel::TVOK_Bevel(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TQtControlNative>(new QFrame(&ParentClient(Parent)))) {
  auto& native = static_cast<TQtControlNative&>(QtNative(*this));
  native.ReportClicks(*this);
  auto* frame = static_cast<QFrame*>(native.Widget.data());
  frame->setFrameShape(QFrame::HLine);
  frame->setFrameShadow(QFrame::Sunken);
  frame->show();
}

// ---------------------------------------------------------------------------------------
// TVOK_Image

TVOK_Image::TVOK_Image(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TQtControlNative>(new QLabel(&ParentClient(Parent)))) {
  // An image has the plain native side although its widget is a QLabel, so LabelNative would throw
  // for it; QtLabel's overload for images casts the widget instead.
  auto& native = static_cast<TQtControlNative&>(QtNative(*this));
  native.ReportClicks(*this);
  native.Widget->show();
}

// The pictures are the player's resources, :/resources/<Name>.png.
bool TVOK_Image::LoadPicture(const std::string& Name) {
  const QPixmap picture(QStringLiteral(":/resources/") + FromUtf8(Name) + QStringLiteral(".png"));
  // A missing or unreadable resource leaves the previous picture and size in place.
  if (picture.isNull()) {
    return false;
  }
  QLabel& label = *QtLabel(*this);
  label.setPixmap(picture);
  // The control takes the picture's size and keeps its position. A later SetBounds changes the box
  // without scaling the picture.
  label.resize(picture.size());
  return true;
}

// ---------------------------------------------------------------------------------------
// TVOK_Button

TVOK_Button::TVOK_Button(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TQtButtonNative>(ParentClient(Parent))) {
  QPushButton& button = *QtButton(*this);
  // In a dialog Qt makes push buttons auto-default, which would let Enter press whichever one has
  // the focus.
  button.setAutoDefault(false);
  button.setDefault(false);
  // The clicked signal covers mouse, keyboard and Click(), so ReportClicks is not used here: with
  // both, a mouse click would run OnClick twice. Naming the button as context ends the connection
  // with it; the captured control must not move.
  QObject::connect(&button, &QPushButton::clicked, &button, [this] { RunHandler(OnClick, this); });
  button.show();
}

void TVOK_Button::SetFocus() { QtButton(*this)->setFocus(Qt::OtherFocusReason); }

// The form's focus control, whether or not the form is the active window at the moment:
// without a window manager no window ever is.
bool TVOK_Button::Focused() const {
  const QPushButton* button = QtButton(*this);
  // hasFocus needs an active window; the window's focusWidget remembers which child was given the
  // focus even while it is inactive.
  return button->hasFocus() || button->window()->focusWidget() == button;
}

// Goes through QPushButton::click, so OnClick runs by the same signal as for a user's click, and a
// disabled button does nothing.
void TVOK_Button::Click() { QtButton(*this)->click(); }

// ---------------------------------------------------------------------------------------
// Accessors

QWidget* QtWidget(const TVOK_Control& Control) { return QtNative(Control).Widget; }

QWidget* QtClientArea(const TVOK_Container& Container) { return QtNative(Container).Client; }

QLabel* QtLabel(const TVOK_Label& Label) { return &LabelNative(Label).Label(); }

QLabel* QtLabel(const TVOK_Image& Image) { return static_cast<QLabel*>(QtNative(Image).Widget.data()); }

QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar) {
  return static_cast<QProgressBar*>(QtNative(Bar).Widget.data());
}

QPushButton* QtButton(const TVOK_Button& Button) {
  return static_cast<QPushButton*>(QtNative(Button).Widget.data());
}

QFont QtFont(const TVOK_Font& Font) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The system font's family follows as the fallback where the named one is not installed.
  font.setFamilies({FromUtf8(Font.Name), font.family()});
  if (Font.Height == kWindowFontHeight) {
    font.setPointSize(kWindowFontPoints);
  } else {
    // The sign is dropped and the result kept at 1 or more, as Qt rejects a pixel size of 0: -13
    // and 13 both give 13 pixels, 0 gives 1.
    font.setPixelSize(std::max(1, std::abs(Font.Height)));
  }
  font.setBold(Font.Bold);
  font.setUnderline(false);
  return font;
}
