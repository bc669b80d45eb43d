// SPDX-License-Identifier: BSD-3-Clause
// The controls on Qt: a panel is a plain widget, a label a plain-text QLabel, the progress
// bar a QProgressBar, the bevel a sunken QFrame line, the image a QLabel with a pixmap and
// the button a QPushButton. The OpenGL panel has a file of its own
// (VOK_OpenGLPanel-qt.cpp), and so has the form (VOK_Form-qt.cpp).

#include "platform/qt/VOK_Controls-qt.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

#include "platform/qt/VOK_Native-qt.h"

namespace VOK_Qt {

namespace {

// A panel's widget, whose client area is the widget itself.
class TQtPanelNative final : public TQtControl<TVOK_ContainerNative> {
public:
  explicit TQtPanelNative(QWidget& Parent) : TQtControl(new QWidget(&Parent)) {
    FWidget.ReportClicks(*this);
    Widget()->show();
  }

  TVOK_Size ClientSize() const override { return FWidget.ClientSize(); }
};

// A label's widget. With AutoSize it takes its caption's size hint, placed by the class
// library's rule (VOK_AutoSizedBounds).
class TQtLabelNative final : public TQtControl<TVOK_LabelNative> {
public:
  explicit TQtLabelNative(QWidget& Parent) : TQtControl(new QLabel(&Parent)) {
    FWidget.ReportClicks(*this);
    TextLabel().setTextFormat(Qt::PlainText);
    TextLabel().setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TextLabel().show();
  }

  QLabel& TextLabel() { return *static_cast<QLabel*>(Widget()); }
  const QLabel& TextLabel() const { return *static_cast<const QLabel*>(Widget()); }

  void SetBounds(const TVOK_Rect& Bounds) override {
    TQtControl::SetBounds(Bounds);
    Adjust();
  }

  // The size hint changes with the font.
  void SetFont(const TVOK_Font& Font) override {
    TQtControl::SetFont(Font);
    Adjust();
  }

  void SetCaption(const std::string& Caption) override {
    TextLabel().setText(FromUtf8(Caption));
    Adjust();
  }

  void SetAlignment(TVOK_Alignment Alignment) override {
    FAlignment = Alignment;
    const Qt::Alignment horizontal = Alignment == TVOK_Alignment::RightJustify ? Qt::AlignRight : Qt::AlignLeft;
    TextLabel().setAlignment(horizontal | (TextLabel().alignment() & Qt::AlignVertical_Mask));
  }

  void SetLayout(TVOK_TextLayout Layout) override {
    const Qt::Alignment vertical = Layout == TVOK_TextLayout::Center ? Qt::AlignVCenter : Qt::AlignTop;
    TextLabel().setAlignment((TextLabel().alignment() & Qt::AlignHorizontal_Mask) | vertical);
  }

  void SetAutoSize(bool AutoSize) override {
    FAutoSize = AutoSize;
    Adjust();
  }

private:
  void Adjust() {
    if (Widget() == nullptr) {
      return;
    }
    const QSize text = TextLabel().sizeHint();
    if (!FAutoSize || !text.isValid()) {
      return;
    }
    const TVOK_Rect bounds = VOK_AutoSizedBounds(Bounds(), {text.width(), text.height()}, FAlignment);
    TextLabel().setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  }

  // On from construction, so the first SetCaption or SetBounds already fits the label unless
  // SetAutoSize(false) came before it.
  bool FAutoSize = true;
  TVOK_Alignment FAlignment = TVOK_Alignment::LeftJustify;
};

// Qt's range of 0 to 0 is its busy indicator, a moving striped bar; the rules never give
// an empty range.
class TQtProgressBarNative final : public TQtControl<TVOK_ProgressBarNative> {
public:
  explicit TQtProgressBarNative(QWidget& Parent) : TQtControl(new QProgressBar(&Parent)) {
    FWidget.ReportClicks(*this);
    ProgressBar().setTextVisible(false);
    ProgressBar().show();
  }

  QProgressBar& ProgressBar() { return *static_cast<QProgressBar*>(Widget()); }
  const QProgressBar& ProgressBar() const { return *static_cast<const QProgressBar*>(Widget()); }

  TVOK_ProgressRange Range() const override { return {ProgressBar().minimum(), ProgressBar().maximum()}; }
  void SetRange(const TVOK_ProgressRange& Range) override { ProgressBar().setRange(Range.Min, Range.Max); }
  std::int32_t Position() const override { return ProgressBar().value(); }
  void SetPosition(std::int32_t Position) override { ProgressBar().setValue(Position); }
};

class TQtBevelNative final : public TQtControl<TVOK_ControlNative> {
public:
  explicit TQtBevelNative(QWidget& Parent) : TQtControl(new QFrame(&Parent)) {
    FWidget.ReportClicks(*this);
    auto& frame = *static_cast<QFrame*>(Widget());
    frame.setFrameShape(QFrame::HLine);
    frame.setFrameShadow(QFrame::Sunken);
    frame.show();
  }
};

class TQtImageNative final : public TQtControl<TVOK_ImageNative> {
public:
  explicit TQtImageNative(QWidget& Parent) : TQtControl(new QLabel(&Parent)) {
    FWidget.ReportClicks(*this);
    Widget()->show();
  }

  // The pictures are the player's resources, :/resources/<Name>.png.
  bool LoadPicture(const std::string& Name) override {
    const QPixmap picture(QStringLiteral(":/resources/") + FromUtf8(Name) + QStringLiteral(".png"));
    if (picture.isNull()) {
      return false;
    }
    auto& label = *static_cast<QLabel*>(Widget());
    label.setPixmap(picture);
    label.resize(picture.size());
    return true;
  }
};

class TQtButtonNative final : public TQtControl<TVOK_ButtonNative> {
public:
  explicit TQtButtonNative(QWidget& Parent) : TQtControl(new QPushButton(&Parent)) {
    QPushButton& button = PushButton();
    button.setAutoDefault(false);
    button.setDefault(false);
    QObject::connect(&button, &QPushButton::clicked, &button, [this] { ReportClick(*this); });
    button.show();
  }

  QPushButton& PushButton() { return *static_cast<QPushButton*>(Widget()); }
  const QPushButton& PushButton() const { return *static_cast<const QPushButton*>(Widget()); }

  void SetCaption(const std::string& Caption) override { PushButton().setText(FromUtf8(Caption)); }
  void SetFocus() override { PushButton().setFocus(Qt::OtherFocusReason); }

  // The form's focus control, whether or not the form is the active window at the moment:
  // without a window manager no window ever is.
  bool Focused() const override {
    const QPushButton& button = PushButton();
    return button.hasFocus() || button.window()->focusWidget() == &button;
  }

  void Click() override { PushButton().click(); }
};

}  // namespace

}  // namespace VOK_Qt

// ---------------------------------------------------------------------------------------
// The factory's controls

std::unique_ptr<TVOK_ContainerNative> VOK_MakePanelNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtPanelNative>(VOK_Qt::ParentClient(Parent));
}

std::unique_ptr<TVOK_LabelNative> VOK_MakeLabelNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtLabelNative>(VOK_Qt::ParentClient(Parent));
}

std::unique_ptr<TVOK_ProgressBarNative> VOK_MakeProgressBarNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtProgressBarNative>(VOK_Qt::ParentClient(Parent));
}

std::unique_ptr<TVOK_ControlNative> VOK_MakeBevelNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtBevelNative>(VOK_Qt::ParentClient(Parent));
}

std::unique_ptr<TVOK_ImageNative> VOK_MakeImageNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtImageNative>(VOK_Qt::ParentClient(Parent));
}

std::unique_ptr<TVOK_ButtonNative> VOK_MakeButtonNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtButtonNative>(VOK_Qt::ParentClient(Parent));
}

// ---------------------------------------------------------------------------------------
// Accessors

QWidget* QtWidget(TVOK_Control& Control) { return Control.Native().Platform().Widget(); }

const QWidget* QtWidget(const TVOK_Control& Control) { return Control.Native().Platform().Widget(); }

const QWidget* QtClientArea(const TVOK_Container& Container) { return Container.Native().Platform().Client(); }

const QLabel* QtLabel(const TVOK_Label& Label) { return static_cast<const QLabel*>(QtWidget(Label)); }

const QLabel* QtLabel(const TVOK_Image& Image) { return static_cast<const QLabel*>(QtWidget(Image)); }

const QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar) {
  return static_cast<const QProgressBar*>(QtWidget(Bar));
}

const QPushButton* QtButton(const TVOK_Button& Button) {
  return static_cast<const QPushButton*>(QtWidget(Button));
}
