// SPDX-License-Identifier: BSD-3-Clause
// The class library on Qt: a form is a QMainWindow (its client area the central widget
// below the menu bar) or a tool QDialog, controls are widgets, the OpenGL panel is a
// native window in a window container, the menu a QMenuBar, the window timer a QTimer and
// the open-file dialog a QFileDialog.

#include "platform/qt/VOK_Forms-qt.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/VOK_Application.h"
#include "platform/VOK_ScreenFit.h"
#include "platform/qt/VOK_Application-qt.h"

namespace {

// The layouts' window font: "MS Sans Serif" at a character height of 11 pixels, 8 points.
constexpr int kWindowFontHeight = -11;
constexpr int kWindowFontPoints = 8;
// How soon a tooltip comes back while another one is still up.
constexpr int kToolTipReshowDelay = 20;
constexpr unsigned kDefaultTimerInterval = 1000;

QString FromUtf8(const std::string& Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

QColor QtColor(TVOK_Color Color) {
  const QPalette palette = QApplication::palette();
  switch (Color) {
    case TVOK_Color::Black:
      return QColor(0, 0, 0);
    case TVOK_Color::Blue:
      return QColor(0, 0, 255);
    case TVOK_Color::BtnFace:
      return palette.color(QPalette::Window);
    case TVOK_Color::BtnHighlight:
      return palette.color(QPalette::Light);
    case TVOK_Color::WindowText:
      return palette.color(QPalette::WindowText);
  }
  return palette.color(QPalette::Window);
}

// A hint keeps its carriage returns; the tooltip shows them as line breaks, as plain text
// whatever characters it holds.
QString ToolTipText(const std::string& Hint) {
  if (Hint.empty()) {
    return {};
  }
  QString lines = FromUtf8(Hint);
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Qt::convertFromPlainText(lines, Qt::WhiteSpacePre);
}

// Wayland lets no client place its top-level windows: the compositor drops such a move,
// so none is asked for there, and nothing waits for one to be done.
bool PlacesTopLevels() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Every widget lives inside the application object's QApplication.
void Run(const TVOK_NotifyEvent& Handler, TVOK_Object* Sender) { Application->Dispatch(Handler, Sender); }

// ---------------------------------------------------------------------------------------
// Controls

// A control's widget, and its clicks: a left press and release both on it.
class TControlNative : public QObject, public TVOK_Native {
public:
  explicit TControlNative(QWidget* ControlWidget) {
    Widget = ControlWidget;
    Client = ControlWidget;
  }

  ~TControlNative() override {
    if (Widget) {
      Widget->removeEventFilter(this);
    }
  }

  void Attach(TVOK_Control& Control, bool Clicks) {
    FControl = &Control;
    if (Clicks) {
      Widget->installEventFilter(this);
    }
  }

  void SetBounds(const TVOK_Rect& Bounds) override {
    Widget->setGeometry(Bounds.Left, Bounds.Top, std::max(0, Bounds.Width), std::max(0, Bounds.Height));
    Adjust();
  }

  // A label sized to its caption, or an image to its picture, keeping its left edge, or
  // its right edge when it is right-justified.
  void Adjust() {
    auto* label = qobject_cast<QLabel*>(Widget.data());
    if (!AutoSize || label == nullptr) {
      return;
    }
    const QRect before = label->geometry();
    label->adjustSize();
    if (RightJustify) {
      label->move(before.x() + before.width() - label->width(), before.y());
    } else {
      label->move(before.topLeft());
    }
  }

  bool AutoSize = false;
  bool RightJustify = false;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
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
        FLeftPressed = false;
        if (Widget->rect().contains(mouse->position().toPoint()) && FControl != nullptr) {
          Run(FControl->OnClick, FControl);
        }
      }
    }
    return false;
  }

  TVOK_Control* FControl = nullptr;

private:
  bool FLeftPressed = false;
};

TControlNative& ControlNative(const TVOK_Control& Control) {
  return static_cast<TControlNative&>(Control.Native());
}

// The OpenGL panel: its native window in a container widget, and the window's device
// context with the rendering contexts made for it.
class TPanelNative final : public TControlNative {
public:
  explicit TPanelNative(QWidget& Parent) : TControlNative(nullptr) {
    auto window = std::make_unique<TVOK_PanelWindow>();
    FWindow = window.get();
    // The container takes the window over.
    Widget = QWidget::createWindowContainer(window.release(), &Parent);
    Client = Widget;
    Widget->setAutoFillBackground(true);
    QPalette black = Widget->palette();
    black.setColor(QPalette::Window, Qt::black);
    Widget->setPalette(black);
    FWindow->SetToolTipWidget(Widget);
    DC.Window = FWindow;
  }

  ~TPanelNative() override {
    // The contexts go before their surface.
    DC.Contexts.clear();
    if (FWindow) {
      FWindow->OnClicked = nullptr;
      FWindow->OnExposed = nullptr;
    }
  }

  void AttachPanel(TVOK_OpenGLPanel& Panel) {
    Attach(Panel, false);
    FWindow->OnClicked = [&Panel] { Run(Panel.OnClick, &Panel); };
    FWindow->OnExposed = [&Panel] { Run(Panel.OnPaint, &Panel); };
  }

  // The container passes its size on to the window only once it is shown, and a window
  // made before that is 160 x 160. Mesa's software renderer reads the window's size when
  // the viewport is set, which happens at every resize of the panel: a window still at
  // its first size there made the frames after the showing draw into a 160 x 160 corner
  // until some later resize came. So the window follows the panel's size at once.
  void SetBounds(const TVOK_Rect& Bounds) override {
    TControlNative::SetBounds(Bounds);
    if (FWindow) {
      FWindow->resize(Widget->size());
    }
  }

  TVOK_DeviceContext DC;

private:
  QPointer<TVOK_PanelWindow> FWindow;  // owned by the container
};

QWidget& ParentClient(const TVOK_Container& Parent) {
  QWidget* client = Parent.Native().Client;
  if (client == nullptr) {
    throw std::logic_error("A control's parent has no window");
  }
  return *client;
}

// ---------------------------------------------------------------------------------------
// Forms

// A form's window and what the window system tells of it: its frame, its first showing
// and its state changes.
class TFormNative final : public QObject, public TVOK_Native {
public:
  explicit TFormNative(TVOK_BorderStyle Style) {
    if (Style == TVOK_BorderStyle::ToolWindow) {
      auto dialog = std::make_unique<QDialog>(
          nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
      FDialog = dialog.get();
      Client = FDialog;
      Window = std::move(dialog);
    } else {
      auto mainWindow = std::make_unique<QMainWindow>();
      FMainWindow = mainWindow.get();
      Client = new QWidget(FMainWindow);
      FMainWindow->setCentralWidget(Client);
      Window = std::move(mainWindow);
    }
    Widget = Window.get();
  }

  ~TFormNative() override {
    if (Application != nullptr && Application->Native().MainForm == FForm) {
      Application->Native().MainForm = nullptr;
    }
    if (Client) {
      Client->removeEventFilter(this);
    }
    if (Widget) {
      Widget->removeEventFilter(this);
      if (Widget->windowHandle() != nullptr) {
        Widget->windowHandle()->removeEventFilter(this);
      }
    }
  }

  void Attach(TVOK_Form& Form) {
    FForm = &Form;
    if (Application != nullptr && Application->Native().MainForm == nullptr) {
      Application->Native().MainForm = &Form;
    }
    Widget->setFont(QtFont(TVOK_Font{}));
    Widget->installEventFilter(this);
    if (Client != Widget) {
      Client->installEventFilter(this);
    }
  }

  QMainWindow* MainWindow() const { return FMainWindow; }
  QDialog* Dialog() const { return FDialog; }

  // The height the main window's layout gives the menu bar at a window width.
  int MenuBarHeight(int WindowWidth) const {
    const QMenuBar* menuBar =
        FMainWindow != nullptr ? qobject_cast<const QMenuBar*>(FMainWindow->menuWidget()) : nullptr;
    if (menuBar == nullptr || menuBar->isHidden()) {
      return 0;
    }
    int height = menuBar->heightForWidth(std::max(WindowWidth, menuBar->minimumWidth()));
    if (height < 0) {
      height = menuBar->sizeHint().height();
    }
    return std::clamp(height, std::max(0, menuBar->minimumSizeHint().height()), menuBar->maximumHeight());
  }

  // While the window is hidden its layout waits for the showing, so the client area is
  // worked out from the window's size.
  QSize ClientSize() const {
    if (FDialog != nullptr) {
      return FDialog->size();
    }
    if (FMainWindow->isVisible()) {
      return Client->size();
    }
    return {FMainWindow->width(), FMainWindow->height() - MenuBarHeight(FMainWindow->width())};
  }

  // A visible window lays out and resizes its client area at once, which runs OnResize;
  // a hidden one defers its resize events to its showing, so OnResize runs here.
  void SetClientSize(QSize Size) {
    Size = Size.expandedTo(QSize(0, 0));
    if (FDialog != nullptr) {
      FDialog->setFixedSize(Size);
    } else {
      FMainWindow->resize(Size.width(), Size.height() + MenuBarHeight(Size.width()));
    }
    if (!Widget->isVisible()) {
      Run(FForm->OnResize, FForm);
    }
  }

  // The frame the window manager gave the shown window, or none.
  QMargins CurrentFrameMargins() const {
    const QWindow* window = Widget->windowHandle();
    return window != nullptr && Widget->isVisible() ? window->frameMargins() : QMargins();
  }

  // The frame the window has, else the one it had when last framed in the normal state;
  // until a window manager has framed it once, a form other than the main one takes the
  // main form's.
  QMargins FrameMargins() const {
    const QMargins current = CurrentFrameMargins();
    if (!current.isNull()) {
      return current;
    }
    if (FFrameKnown) {
      return FFrameMargins;
    }
    if (Application != nullptr && Application->Native().MainForm != nullptr &&
        Application->Native().MainForm != FForm) {
      return static_cast<const TFormNative&>(Application->Native().MainForm->Native()).FrameMargins();
    }
    return {};
  }

  QSize OuterSize() const { return Widget->size().grownBy(FrameMargins()); }

  // A hidden window that has been shown keeps the frame it had in its position, so the
  // position given it since is the one it is at.
  TVOK_Rect Bounds() const override {
    const QSize outer = OuterSize();
    const QPoint position = Position();
    return {position.x(), position.y(), outer.width(), outer.height()};
  }

  QPoint Position() const {
    if (!Widget->isVisible() && FPositionKnown) {
      return FPosition;
    }
    return Widget->frameGeometry().topLeft();
  }

  void SetBounds(const TVOK_Rect& Bounds) override {
    const QMargins frame = FrameMargins();
    const QSize size(std::max(0, Bounds.Width - frame.left() - frame.right()),
                     std::max(0, Bounds.Height - frame.top() - frame.bottom()));
    if (FDialog != nullptr) {
      FDialog->setFixedSize(size);
    } else {
      FMainWindow->resize(size);
    }
    PlaceAt(Bounds.Left, Bounds.Top);
    if (!Widget->isVisible()) {
      Run(FForm->OnResize, FForm);
    }
  }

  // Moves the outer top-left corner. A window not framed yet is placed by the outer size
  // it is taken to have; once framed, it is moved by half the difference, so that it
  // stays centred where it was meant to be.
  void PlaceAt(int Left, int Top) {
    FPosition = QPoint(Left, Top);
    FPositionKnown = true;
    if (!PlacesTopLevels()) {
      return;
    }
    Widget->move(Left, Top);
    FPlacementPending = CurrentFrameMargins().isNull();
    FRequestedPosition = QPoint(Left, Top);
    FGuessedOuter = OuterSize();
  }

  bool PlacementWaits() const { return FCentreWhenFramed || FPlacementPending; }

  bool Maximised() const { return (Widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0; }

  TVOK_Rect NormalBounds() const {
    const QMargins frame = FFrameKnown ? FFrameMargins : FrameMargins();
    if (FRestoredPlacement) {
      const TRestoredPlacement& placement = *FRestoredPlacement;
      const QSize outer =
          QSize(placement.ClientWidth, placement.ClientHeight + MenuBarHeight(placement.ClientWidth))
              .grownBy(frame);
      return {placement.Left, placement.Top, outer.width(), outer.height()};
    }
    if (!Maximised()) {
      return Bounds();
    }
    const QRect normal = NormalGeometry().marginsAdded(frame);
    return {normal.x(), normal.y(), normal.width(), normal.height()};
  }

  TVOK_Size NormalClientSize() const {
    if (FRestoredPlacement) {
      return {FRestoredPlacement->ClientWidth, FRestoredPlacement->ClientHeight};
    }
    if (!Maximised()) {
      const QSize client = ClientSize();
      return {client.width(), client.height()};
    }
    const QRect normal = NormalGeometry();
    return {normal.width(), normal.height() - MenuBarHeight(normal.width())};
  }

  // The window system changes a window's state asynchronously: leaving the maximised
  // state here would have the placement read the maximised geometry. A maximised window
  // takes the placement when it is restored.
  void SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight) {
    if (Maximised()) {
      FRestoredPlacement = TRestoredPlacement{Left, Top, ClientWidth, ClientHeight};
      return;
    }
    Widget->setWindowState(Widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen));
    PlaceAt(Left, Top);
    SetClientSize(QSize(ClientWidth, ClientHeight));
  }

  // Until a window manager has framed the window its frame is taken to be none, so the
  // rule is applied once more when the frame is known.
  void FitNormalPlacement(const TVOK_Form::TVOK_PlacementRule& Rule) {
    ApplyPlacementRule(Rule);
    if (CurrentFrameMargins().isNull() && !FFrameKnown) {
      FRuleWhenFramed = Rule;
    } else {
      FRuleWhenFramed = nullptr;
    }
  }

  void ApplyPlacementRule(const TVOK_Form::TVOK_PlacementRule& Rule) {
    const TVOK_Size client = NormalClientSize();
    const TVOK_Placement placement = Rule(NormalBounds(), client, FForm->WorkArea());
    SetNormalPlacement(placement.Position.X, placement.Position.Y, placement.Client.Width,
                       placement.Client.Height);
  }

  void CentreOnDesktop() {
    const QScreen* desktop = Widget->screen();
    if (desktop == nullptr) {
      return;
    }
    const QRect area = desktop->geometry();
    const QSize outer = OuterSize();
    MoveInsideWorkArea(
        QPoint(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2));
  }

  // Moves the outer top-left corner as near to Place as the work area of the window's
  // screen lets it.
  void MoveInsideWorkArea(QPoint Place) {
    const QSize outer = OuterSize();
    const TVOK_Point inside =
        KeepInsideWorkArea({Place.x(), Place.y(), outer.width(), outer.height()}, FForm->WorkArea());
    Widget->move(inside.X, inside.Y);
  }

  bool CentredOnDesktop = false;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == Client.data() && Event->type() == QEvent::Resize) {
      Run(FForm->OnResize, FForm);
    }
    if (Watched == Widget.data()) {
      return WindowEvent(*Event);
    }
    if (Widget && Watched == Widget->windowHandle() && Event->type() == QEvent::Expose) {
      Framed();
    }
    return false;
  }

private:
  struct TRestoredPlacement {
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
  };

  QRect NormalGeometry() const {
    const QRect normal = Widget->normalGeometry();
    return normal.isValid() ? normal : Widget->geometry();
  }

  bool WindowEvent(QEvent& Event) {
    switch (Event.type()) {
      case QEvent::Show:
        Shown(static_cast<QShowEvent&>(Event));
        break;
      case QEvent::Hide:
        FPlacementPending = false;
        break;
      case QEvent::Move:
      case QEvent::Resize:
        LearnFrameMargins();
        if (Widget->isVisible()) {
          FPosition = Widget->frameGeometry().topLeft();
          FPositionKnown = true;
        }
        if (Event.spontaneous()) {
          KeepRestoredPlacement();
        }
        break;
      case QEvent::WindowStateChange:
        TakeRestoredPlacement();
        break;
      case QEvent::KeyPress:
        return KeyPressed(static_cast<QKeyEvent&>(Event));
      default:
        break;
    }
    return false;
  }

  // Centred on the desktop when first shown. Until a window manager has framed the window
  // its outer size is not known, so it is centred again once the frame is there.
  void Shown(const QShowEvent& Event) {
    if (CentredOnDesktop && !FCentred && !Event.spontaneous() && PlacesTopLevels()) {
      FCentred = true;
      FCentreWhenFramed = true;
      FPlacementPending = false;
      CentreOnDesktop();
    }
    FocusFirstButton();
    // The frame is there by the time the framed window is exposed; its position, the
    // outer one, does not change, so no move event tells. A dialog has a native window
    // of its own for each showing.
    if (Widget->windowHandle() != nullptr) {
      Widget->windowHandle()->installEventFilter(this);
    }
  }

  // As a form gives the focus to its first control that takes it when it is shown: of
  // the class library's controls only buttons do.
  void FocusFirstButton() {
    if (Widget->focusWidget() != nullptr) {
      return;
    }
    for (QPushButton* button : Widget->findChildren<QPushButton*>()) {
      if (button->isEnabled() && !button->isHidden() && (button->focusPolicy() & Qt::TabFocus) != 0) {
        button->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }

  void Framed() {
    const QMargins current = CurrentFrameMargins();
    if (current.isNull()) {
      return;
    }
    LearnFrameMargins();
    if (FCentreWhenFramed) {
      FCentreWhenFramed = false;
      CentreOnDesktop();
    }
    if (FRuleWhenFramed) {
      const TVOK_Form::TVOK_PlacementRule rule = std::move(FRuleWhenFramed);
      FRuleWhenFramed = nullptr;
      ApplyPlacementRule(rule);
    }
    if (FPlacementPending) {
      FPlacementPending = false;
      const QSize outer = OuterSize();
      if (outer != FGuessedOuter) {
        MoveInsideWorkArea(QPoint(FRequestedPosition.x() + FGuessedOuter.width() / 2 - outer.width() / 2,
                                  FRequestedPosition.y() + FGuessedOuter.height() / 2 - outer.height() / 2));
      }
    }
  }

  // Qt lets a dialog's native window go when it hides, and its frame with it: the margins
  // seen in the normal state serve the next showing and the restored placement.
  void LearnFrameMargins() {
    const QMargins current = CurrentFrameMargins();
    if (current.isNull() || Maximised() || (Widget->windowState() & Qt::WindowMinimized) != 0) {
      return;
    }
    FFrameMargins = current;
    FFrameKnown = true;
  }

  void TakeRestoredPlacement() {
    constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if (!FRestoredPlacement || (Widget->windowState() & kNotNormal) != 0) {
      return;
    }
    const TRestoredPlacement placement = *FRestoredPlacement;
    FRestoredPlacement.reset();
    const QMargins frame = FFrameKnown ? FFrameMargins : FrameMargins();
    FRestoredGeometry = QRect(placement.Left + frame.left(), placement.Top + frame.top(), placement.ClientWidth,
                              placement.ClientHeight + MenuBarHeight(placement.ClientWidth));
    Widget->setGeometry(*FRestoredGeometry);
  }

  // A window manager that restores a window puts it back where it was before it was
  // maximised, and may do so after the placement was given: the first geometry it reports
  // afterwards is put right once.
  void KeepRestoredPlacement() {
    if (!FRestoredGeometry) {
      return;
    }
    const QRect placement = *FRestoredGeometry;
    FRestoredGeometry.reset();
    if (Widget->geometry() != placement && !Maximised()) {
      Widget->setGeometry(placement);
    }
  }

  // A tool window has neither a default nor a cancel button: Esc does nothing, and Enter
  // presses the focused button.
  bool KeyPressed(QKeyEvent& Event) {
    if (FDialog == nullptr) {
      return false;
    }
    switch (Event.key()) {
      case Qt::Key_Escape:
        Event.accept();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(FDialog->focusWidget())) {
          button->click();
          Event.accept();
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  TVOK_Form* FForm = nullptr;
  QMainWindow* FMainWindow = nullptr;  // the window, or null
  QDialog* FDialog = nullptr;          // the window, or null
  bool FCentred = false;
  bool FCentreWhenFramed = false;
  QMargins FFrameMargins;
  bool FFrameKnown = false;
  bool FPlacementPending = false;
  QPoint FRequestedPosition;
  QSize FGuessedOuter;
  QPoint FPosition;
  bool FPositionKnown = false;
  std::optional<TRestoredPlacement> FRestoredPlacement;
  // The geometry the restored placement gave, until the window system has reported one.
  std::optional<QRect> FRestoredGeometry;
  // A placement given before the window was framed, to be given again with its frame.
  TVOK_Form::TVOK_PlacementRule FRuleWhenFramed;
};

TFormNative& FormNative(const TVOK_Form& Form) { return static_cast<TFormNative&>(Form.Native()); }

// A tool window belongs to the main window: transient for it, so that the window system
// keeps it over the main window and, on Wayland, where no client places its windows, the
// compositor places it there. The dialog's native window is made for each showing, and
// the compositor learns its parent when the window is first shown.
void KeepOverMainForm(QDialog& Dialog) {
  if (Application == nullptr || Application->Native().MainForm == nullptr) {
    return;
  }
  QWidget* mainWindow = Application->Native().MainForm->Native().Widget;
  if (mainWindow == nullptr || mainWindow == &Dialog || mainWindow->windowHandle() == nullptr) {
    return;
  }
  Dialog.winId();
  Dialog.windowHandle()->setTransientParent(mainWindow->windowHandle());
}

// ---------------------------------------------------------------------------------------
// Menu items, timers, dialogs

class TMenuItemNative final : public TVOK_Native {
public:
  // The drop-down menu goes first; a top-level item's action is its menu's own.
  ~TMenuItemNative() override { delete Menu.data(); }
};

class TMainMenuNative final : public TVOK_Native {
public:
  ~TMainMenuNative() override {
    // The menu bar belongs to its window.
    Widget = nullptr;
  }
};

// A window timer: the interval and the switch as set, and the Qt timer that runs while
// both allow it, at the armed interval.
class TTimerNative final : public TVOK_Native {
public:
  unsigned Interval = kDefaultTimerInterval;
  bool Enabled = true;
};

TTimerNative& TimerNative(const TVOK_WindowTimer& Timer) { return static_cast<TTimerNative&>(Timer.Native()); }

void ArmTimer(const TVOK_WindowTimer& Timer) {
  const TTimerNative& native = TimerNative(Timer);
  QTimer* timer = QtTimer(Timer);
  const unsigned armed = ArmedTimerInterval(native.Interval);
  if (native.Enabled && armed > 0) {
    timer->start(static_cast<int>(armed));
  } else {
    timer->stop();
  }
}

QAction* ActionOf(const TVOK_MenuItem& Item) { return qobject_cast<QAction*>(Item.Native().Object.data()); }

// The file name field's completion list can still be up when a typed name is confirmed
// with Enter; it would stay over the picture after the dialog has gone.
void HideFileNameCompletion(QFileDialog& Dialog) {
  for (const QCompleter* completer : Dialog.findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) {
      completer->popup()->hide();
    }
  }
}

// Qt's file dialog saves its state (the folders visited, the typed names, the view) into
// the user's Qt-wide settings file, QtProject.conf, when it is destroyed. The player keeps
// no settings: while this lives, the user's settings are looked for under /dev/null, where
// no folder can be made, so the save finds nothing writable and writes nothing. What the
// dialog reads when it is made is left as it is.
class TUnwritableUserSettings {
public:
  TUnwritableUserSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNowhere); }
  ~TUnwritableUserSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  TUnwritableUserSettings(const TUnwritableUserSettings&) = delete;
  TUnwritableUserSettings& operator=(const TUnwritableUserSettings&) = delete;

private:
  static constexpr const char* kNowhere = "/dev/null";
};

// "Description|pattern|..." as Qt's name filters "Description (pattern)"; patterns joined
// by ";" become a list.
QStringList NameFilters(const std::string& Filter) {
  const QStringList parts = FromUtf8(Filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (description.endsWith(QStringLiteral("(") + patterns + QStringLiteral(")"))) {
      filters << description;
    } else {
      filters << description + QStringLiteral(" (") + patterns + QStringLiteral(")");
    }
  }
  return filters;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The native side

TVOK_Native::~TVOK_Native() {
  delete Object.data();
  if (!Window) {
    delete Widget.data();
  }
}

TVOK_Rect TVOK_Native::Bounds() const {
  if (!Widget) {
    return {};
  }
  const QRect geometry = Widget->geometry();
  return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

void TVOK_Native::SetBounds(const TVOK_Rect& Bounds) {
  if (Widget) {
    Widget->setGeometry(Bounds.Left, Bounds.Top, std::max(0, Bounds.Width), std::max(0, Bounds.Height));
  }
}

// ---------------------------------------------------------------------------------------
// The panel's window

TVOK_PanelWindow::TVOK_PanelWindow() {
  setSurfaceType(QSurface::OpenGLSurface);
  FToolTipTimer = new QTimer(this);
  FToolTipTimer->setSingleShot(true);
  connect(FToolTipTimer, &QTimer::timeout, this, [this] { ShowToolTip(); });
}

bool TVOK_PanelWindow::event(QEvent* Event) {
  if (Event->type() == QEvent::Leave) {
    FToolTipTimer->stop();
  }
  return QWindow::event(Event);
}

void TVOK_PanelWindow::exposeEvent(QExposeEvent* Event) {
  FExposeReceived = true;
  QWindow::exposeEvent(Event);
  if (isExposed() && OnExposed) {
    OnExposed();
  }
}

bool TVOK_PanelWindow::OnScreen() const {
  if (isExposed() || FExposeReceived) {
    return isExposed();
  }
  const QWindow* topLevel = parent();
  while (topLevel != nullptr && topLevel->parent() != nullptr) {
    topLevel = topLevel->parent();
  }
  return isVisible() && topLevel != nullptr && topLevel->isExposed();
}

// Widgets get their tooltips from the application when the mouse rests on them; this
// window is not a widget, so it starts the same wait itself and then asks its widget.
void TVOK_PanelWindow::mouseMoveEvent(QMouseEvent* Event) {
  if (Event->buttons() == Qt::NoButton && FToolTipWidget) {
    FToolTipPos = Event->globalPosition().toPoint();
    const int delay = QToolTip::isVisible() ? kToolTipReshowDelay
                                            : QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    FToolTipTimer->start(delay);
  }
  QWindow::mouseMoveEvent(Event);
}

void TVOK_PanelWindow::ShowToolTip() {
  if (!FToolTipWidget || !isVisible()) {
    return;
  }
  QHelpEvent help(QEvent::ToolTip, FToolTipWidget->mapFromGlobal(FToolTipPos), FToolTipPos);
  QCoreApplication::sendEvent(FToolTipWidget, &help);
}

void TVOK_PanelWindow::mousePressEvent(QMouseEvent* Event) {
  FToolTipTimer->stop();
  if (Event->button() == Qt::LeftButton) {
    FLeftPressed = true;
  }
  QWindow::mousePressEvent(Event);
}

// A click is a left press and release both on the window, as for a widget.
void TVOK_PanelWindow::mouseReleaseEvent(QMouseEvent* Event) {
  QWindow::mouseReleaseEvent(Event);
  if (Event->button() != Qt::LeftButton || !FLeftPressed) {
    return;
  }
  FLeftPressed = false;
  if (QRect(QPoint(0, 0), size()).contains(Event->position().toPoint()) && OnClicked) {
    OnClicked();
  }
}

TVOK_RenderingContext::~TVOK_RenderingContext() {
  if (Context && QOpenGLContext::currentContext() == Context.get()) {
    Context->doneCurrent();
  }
}

// ---------------------------------------------------------------------------------------
// Controls

TVOK_Control::TVOK_Control(std::unique_ptr<TVOK_Native> Native) : FNative(std::move(Native)) {}

TVOK_Control::~TVOK_Control() = default;

TVOK_Rect TVOK_Control::BoundsRect() const { return FNative->Bounds(); }

void TVOK_Control::SetBounds(int Left, int Top, int Width, int Height) {
  FNative->SetBounds({Left, Top, Width, Height});
}

bool TVOK_Control::Visible() const { return FNative->Widget && !FNative->Widget->isHidden(); }

void TVOK_Control::SetVisible(bool Visible) {
  if (FNative->Widget) {
    FNative->Widget->setVisible(Visible);
  }
}

void TVOK_Control::SetHint(const std::string& Hint) {
  FHint = Hint;
  if (FNative->Client) {
    FNative->Client->setToolTip(ToolTipText(Hint));
  }
}

void TVOK_Control::SetFont(const TVOK_Font& Font) {
  QWidget* widget = FNative->Widget;
  if (widget == nullptr) {
    return;
  }
  widget->setFont(QtFont(Font));
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QtColor(Font.Color));
  widget->setPalette(palette);
  if (auto* control = dynamic_cast<TControlNative*>(FNative.get())) {
    control->Adjust();
  }
}

void TVOK_Control::SetColor(TVOK_Color Color) {
  QWidget* widget = FNative->Client;
  if (widget == nullptr) {
    return;
  }
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QtColor(Color));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void TVOK_Control::SetCursor(TVOK_Cursor Cursor) {
  if (FNative->Widget) {
    FNative->Widget->setCursor(Cursor == TVOK_Cursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

int TVOK_Container::ClientWidth() const {
  if (const auto* form = dynamic_cast<const TFormNative*>(&Native())) {
    return form->ClientSize().width();
  }
  return Native().Client ? Native().Client->width() : 0;
}

int TVOK_Container::ClientHeight() const {
  if (const auto* form = dynamic_cast<const TFormNative*>(&Native())) {
    return form->ClientSize().height();
  }
  return Native().Client ? Native().Client->height() : 0;
}

TVOK_Panel::TVOK_Panel(TVOK_Container& Parent)
    : TVOK_Container(std::make_unique<TControlNative>(new QWidget(&ParentClient(Parent)))) {
  ControlNative(*this).Attach(*this, true);
  Native().Widget->show();
}

TVOK_OpenGLPanel::TVOK_OpenGLPanel(TVOK_Container& Parent)
    : TVOK_Container(std::make_unique<TPanelNative>(ParentClient(Parent))) {
  static_cast<TPanelNative&>(Native()).AttachPanel(*this);
  Native().Widget->show();
}

int TVOK_OpenGLPanel::PixelWidth() const {
  const QWidget& widget = *Native().Widget;
  return qRound(widget.width() * widget.devicePixelRatioF());
}

int TVOK_OpenGLPanel::PixelHeight() const {
  const QWidget& widget = *Native().Widget;
  return qRound(widget.height() * widget.devicePixelRatioF());
}

TVOK_Label::TVOK_Label(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TControlNative>(new QLabel(&ParentClient(Parent)))) {
  TControlNative& native = ControlNative(*this);
  native.Attach(*this, true);
  native.AutoSize = true;
  QtLabel(*this)->setTextFormat(Qt::PlainText);
  QtLabel(*this)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  native.Widget->show();
}

void TVOK_Label::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  QtLabel(*this)->setText(FromUtf8(Caption));
  ControlNative(*this).Adjust();
}

void TVOK_Label::SetAlignment(TVOK_Alignment Alignment) {
  QLabel& label = *QtLabel(*this);
  const Qt::Alignment horizontal = Alignment == TVOK_Alignment::RightJustify ? Qt::AlignRight : Qt::AlignLeft;
  label.setAlignment(horizontal | (label.alignment() & Qt::AlignVertical_Mask));
  ControlNative(*this).RightJustify = Alignment == TVOK_Alignment::RightJustify;
}

void TVOK_Label::SetLayout(TVOK_TextLayout Layout) {
  QLabel& label = *QtLabel(*this);
  const Qt::Alignment vertical = Layout == TVOK_TextLayout::Center ? Qt::AlignVCenter : Qt::AlignTop;
  label.setAlignment((label.alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

void TVOK_Label::SetAutoSize(bool AutoSize) {
  ControlNative(*this).AutoSize = AutoSize;
  ControlNative(*this).Adjust();
}

// Qt's range of 0 to 0 is its busy indicator, a moving striped bar.
TVOK_ProgressBar::TVOK_ProgressBar(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TControlNative>(new QProgressBar(&ParentClient(Parent)))) {
  ControlNative(*this).Attach(*this, true);
  QProgressBar& bar = *QtProgressBar(*this);
  bar.setRange(0, 100);
  bar.setValue(0);
  bar.setTextVisible(false);
  bar.show();
}

std::int32_t TVOK_ProgressBar::Min() const { return QtProgressBar(*this)->minimum(); }

std::int32_t TVOK_ProgressBar::Max() const { return QtProgressBar(*this)->maximum(); }

std::int32_t TVOK_ProgressBar::Position() const { return QtProgressBar(*this)->value(); }

void TVOK_ProgressBar::SetRange(std::int32_t Min, std::int32_t Max) {
  QProgressBar& bar = *QtProgressBar(*this);
  const std::int32_t position = bar.value();
  if (Max > Min) {
    bar.setRange(Min, Max);
  } else if (Min < INT32_MAX) {
    bar.setRange(Min, Min + 1);
  } else {
    bar.setRange(Min - 1, Min);
  }
  SetPosition(position);
}

// Like a native progress bar, a position outside the range shows at the nearer end.
void TVOK_ProgressBar::SetPosition(std::int32_t Position) {
  QProgressBar& bar = *QtProgressBar(*this);
  bar.setValue(std::clamp(Position, bar.minimum(), bar.maximum()));
}

TVOK_Bevel::TVOK_Bevel(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TControlNative>(new QFrame(&ParentClient(Parent)))) {
  ControlNative(*this).Attach(*this, true);
  auto* frame = static_cast<QFrame*>(Native().Widget.data());
  frame->setFrameShape(QFrame::HLine);
  frame->setFrameShadow(QFrame::Sunken);
  frame->show();
}

TVOK_Image::TVOK_Image(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TControlNative>(new QLabel(&ParentClient(Parent)))) {
  TControlNative& native = ControlNative(*this);
  native.Attach(*this, true);
  native.Widget->show();
}

// The pictures are the player's resources, :/resources/<Name>.png.
bool TVOK_Image::LoadPicture(const std::string& Name) {
  const QPixmap picture(QStringLiteral(":/resources/") + FromUtf8(Name) + QStringLiteral(".png"));
  if (picture.isNull()) {
    return false;
  }
  QLabel& label = *QtLabel(*this);
  label.setPixmap(picture);
  label.resize(picture.size());
  return true;
}

TVOK_Button::TVOK_Button(TVOK_Container& Parent)
    : TVOK_Control(std::make_unique<TControlNative>(new QPushButton(&ParentClient(Parent)))) {
  ControlNative(*this).Attach(*this, false);
  QPushButton& button = *QtButton(*this);
  button.setAutoDefault(false);
  button.setDefault(false);
  QObject::connect(&button, &QPushButton::clicked, &button, [this] { Run(OnClick, this); });
  button.show();
}

void TVOK_Button::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  QtButton(*this)->setText(FromUtf8(Caption));
}

void TVOK_Button::SetFocus() { QtButton(*this)->setFocus(Qt::OtherFocusReason); }

// The form's focus control, whether or not the form is the active window at the moment:
// without a window manager no window ever is.
bool TVOK_Button::Focused() const {
  const QPushButton* button = QtButton(*this);
  return button->hasFocus() || button->window()->focusWidget() == button;
}

void TVOK_Button::Click() { QtButton(*this)->click(); }

// ---------------------------------------------------------------------------------------
// Forms

TVOK_Form::TVOK_Form(TVOK_BorderStyle BorderStyle) : TVOK_Container(std::make_unique<TFormNative>(BorderStyle)) {
  FormNative(*this).Attach(*this);
}

TVOK_Form::~TVOK_Form() = default;

void TVOK_Form::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  Native().Widget->setWindowTitle(FromUtf8(Caption));
}

void TVOK_Form::SetLeft(int Left) { FormNative(*this).PlaceAt(Left, FormNative(*this).Position().y()); }

void TVOK_Form::SetTop(int Top) { FormNative(*this).PlaceAt(FormNative(*this).Position().x(), Top); }

void TVOK_Form::SetClientWidth(int Width) {
  TFormNative& native = FormNative(*this);
  native.SetClientSize(QSize(Width, native.ClientSize().height()));
}

void TVOK_Form::SetClientHeight(int Height) {
  TFormNative& native = FormNative(*this);
  native.SetClientSize(QSize(native.ClientSize().width(), Height));
}

TVOK_WindowState TVOK_Form::WindowState() const {
  const Qt::WindowStates state = Native().Widget->windowState();
  if ((state & Qt::WindowMinimized) != 0) {
    return TVOK_WindowState::Minimized;
  }
  if ((state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
    return TVOK_WindowState::Maximized;
  }
  return TVOK_WindowState::Normal;
}

void TVOK_Form::SetWindowState(TVOK_WindowState State) {
  QWidget& window = *Native().Widget;
  switch (State) {
    case TVOK_WindowState::Normal:
      window.setWindowState(Qt::WindowNoState);
      break;
    case TVOK_WindowState::Minimized:
      window.setWindowState(Qt::WindowMinimized);
      break;
    case TVOK_WindowState::Maximized:
      window.setWindowState(Qt::WindowMaximized);
      break;
  }
}

TVOK_Rect TVOK_Form::NormalBounds() const { return FormNative(*this).NormalBounds(); }

void TVOK_Form::FitNormalPlacement(const TVOK_PlacementRule& Rule) { FormNative(*this).FitNormalPlacement(Rule); }

TVOK_Size TVOK_Form::NormalClientSize() const { return FormNative(*this).NormalClientSize(); }

void TVOK_Form::SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight) {
  FormNative(*this).SetNormalPlacement(Left, Top, ClientWidth, ClientHeight);
}

// The screen's available geometry: what its panels and docks leave, as the window
// manager reports it.
TVOK_Rect TVOK_Form::WorkArea() const {
  const QScreen* screen = Native().Widget->screen();
  if (screen == nullptr) {
    return {};
  }
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

void TVOK_Form::SetCentredOnDesktop(bool Centred) { FormNative(*this).CentredOnDesktop = Centred; }

void TVOK_Form::Show() { Native().Widget->show(); }

void TVOK_Form::Close() { Native().Widget->close(); }

TVOK_ModalResult TVOK_Form::ShowModal() {
  QDialog* dialog = FormNative(*this).Dialog();
  if (dialog == nullptr) {
    throw std::logic_error("Only a tool window is shown modally");
  }
  KeepOverMainForm(*dialog);
  dialog->exec();
  return TVOK_ModalResult::Cancel;
}

void TVOK_Form::SetModalResult(TVOK_ModalResult Result) {
  if (Result != TVOK_ModalResult::Cancel) {
    return;
  }
  if (QDialog* dialog = FormNative(*this).Dialog()) {
    dialog->done(QDialog::Rejected);
  } else {
    Close();
  }
}

void TVOK_Form::Created() { Run(OnCreate, this); }

// ---------------------------------------------------------------------------------------
// Menu

TVOK_MainMenu::TVOK_MainMenu(TVOK_Form& Owner) : FNative(std::make_unique<TMainMenuNative>()) {
  QMainWindow* window = QtMainWindow(Owner);
  if (window == nullptr) {
    throw std::logic_error("Only a main window has a menu bar");
  }
  FNative->Widget = window->menuBar();
}

TVOK_MainMenu::~TVOK_MainMenu() = default;

TVOK_MenuItem::TVOK_MenuItem(TVOK_MainMenu& Menu, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TMenuItemNative>()) {
  auto* menuBar = qobject_cast<QMenuBar*>(Menu.Native().Widget.data());
  if (menuBar == nullptr) {
    throw std::logic_error("The menu has no menu bar");
  }
  QMenu* dropDown = menuBar->addMenu(FromUtf8(Caption));
  auto& native = static_cast<TMenuItemNative&>(*FNative);
  native.Menu = dropDown;
  native.Object = dropDown->menuAction();
  QObject::connect(dropDown->menuAction(), &QAction::triggered, dropDown, [this] { Run(OnClick, this); });
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MenuItem& Parent, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TMenuItemNative>()) {
  QMenu* menu = Parent.Native().Menu;
  if (menu == nullptr) {
    // An item that gets items of its own opens a submenu.
    QAction* parentAction = QtAction(Parent);
    auto* sub = new QMenu(FromUtf8(Parent.Caption()), qobject_cast<QWidget*>(parentAction->parent()));
    parentAction->setMenu(sub);
    Parent.Native().Menu = sub;
    menu = sub;
  }
  QAction* action = Caption == "-" ? menu->addSeparator() : menu->addAction(FromUtf8(Caption));
  FNative->Object = action;
  QObject::connect(action, &QAction::triggered, action, [this] { Run(OnClick, this); });
}

TVOK_MenuItem::~TVOK_MenuItem() = default;

void TVOK_MenuItem::Click() {
  if (QAction* action = ActionOf(*this)) {
    action->trigger();
  }
}

// ---------------------------------------------------------------------------------------
// Timer

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner) : FNative(std::make_unique<TTimerNative>()) {
  auto* timer = new QTimer(Owner.Native().Widget);
  FNative->Object = timer;
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, timer, [this] { Application->DispatchTimer(OnTimer, this); });
  ArmTimer(*this);
}

TVOK_WindowTimer::~TVOK_WindowTimer() = default;

unsigned TVOK_WindowTimer::Interval() const { return TimerNative(*this).Interval; }

void TVOK_WindowTimer::SetInterval(unsigned Milliseconds) {
  TimerNative(*this).Interval = Milliseconds;
  ArmTimer(*this);
}

bool TVOK_WindowTimer::Enabled() const { return TimerNative(*this).Enabled; }

void TVOK_WindowTimer::SetEnabled(bool Enabled) {
  TimerNative(*this).Enabled = Enabled;
  ArmTimer(*this);
}

// ---------------------------------------------------------------------------------------
// Open dialog

TVOK_OpenDialog::TVOK_OpenDialog(TVOK_Form& Owner) : FNative(std::make_unique<TVOK_Native>()) {
  auto* dialog = new QFileDialog(Owner.Native().Widget);
  FNative->Object = dialog;
  // Like the platform's default: a typed name need not exist.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
}

// The dialog goes here, before the window it belongs to.
TVOK_OpenDialog::~TVOK_OpenDialog() {
  const TUnwritableUserSettings noSettings;
  FNative.reset();
}

void TVOK_OpenDialog::SetFilter(const std::string& Filter) {
  QtFileDialog(*this)->setNameFilters(NameFilters(Filter));
}

void TVOK_OpenDialog::SetInitialDir(const std::string& Folder) {
  FInitialDir = Folder;
  QtFileDialog(*this)->setDirectory(QFile::decodeName(QByteArray::fromStdString(Folder)));
}

bool TVOK_OpenDialog::Execute() {
  QFileDialog& dialog = *QtFileDialog(*this);
  const int answer = dialog.exec();
  HideFileNameCompletion(dialog);
  if (answer != QDialog::Accepted) {
    return false;
  }
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) {
    return false;
  }
  FFileName = QFile::encodeName(files.first()).toStdString();
  return true;
}

// ---------------------------------------------------------------------------------------
// Accessors

QWidget* QtWidget(const TVOK_Control& Control) { return Control.Native().Widget; }

QWidget* QtClientArea(const TVOK_Container& Container) { return Container.Native().Client; }

QMainWindow* QtMainWindow(const TVOK_Form& Form) { return FormNative(Form).MainWindow(); }

QDialog* QtDialog(const TVOK_Form& Form) { return FormNative(Form).Dialog(); }

QLabel* QtLabel(const TVOK_Label& Label) { return static_cast<QLabel*>(Label.Native().Widget.data()); }

QLabel* QtLabel(const TVOK_Image& Image) { return static_cast<QLabel*>(Image.Native().Widget.data()); }

QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar) {
  return static_cast<QProgressBar*>(Bar.Native().Widget.data());
}

QPushButton* QtButton(const TVOK_Button& Button) {
  return static_cast<QPushButton*>(Button.Native().Widget.data());
}

TVOK_HDC QtPanelDC(TVOK_OpenGLPanel& Panel) { return &static_cast<TPanelNative&>(Panel.Native()).DC; }

QAction* QtAction(const TVOK_MenuItem& Item) { return ActionOf(Item); }

QMenu* QtMenu(const TVOK_MenuItem& Item) { return Item.Native().Menu; }

QTimer* QtTimer(const TVOK_WindowTimer& Timer) { return static_cast<QTimer*>(Timer.Native().Object.data()); }

QFileDialog* QtFileDialog(const TVOK_OpenDialog& Dialog) {
  return static_cast<QFileDialog*>(Dialog.Native().Object.data());
}

QWindow* QtWindow(TVOK_HDC DC) { return DC != nullptr ? DC->Window.data() : nullptr; }

QOpenGLContext* QtContext(TVOK_HGLRC Context) { return Context != nullptr ? Context->Context.get() : nullptr; }

bool PlacementWaitsForFrame(const TVOK_Form& Form) { return FormNative(Form).PlacementWaits(); }

QFont QtFont(const TVOK_Font& Font) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies({FromUtf8(Font.Name), font.family()});
  if (Font.Height == kWindowFontHeight) {
    font.setPointSize(kWindowFontPoints);
  } else {
    font.setPixelSize(std::max(1, std::abs(Font.Height)));
  }
  font.setBold(Font.Bold);
  font.setUnderline(false);
  return font;
}
