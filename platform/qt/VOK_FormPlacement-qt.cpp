// SPDX-License-Identifier: BSD-3-Clause
// A form's placement on the desktop on Qt: its outer frame, which the window manager adds
// and tells of only once it has framed the window, its normal placement while it is
// maximised, and its centring.

#include "platform/qt/VOK_Form-qt.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/VOK_ScreenFit.h"

namespace VOK_Qt {

namespace {

// Wayland lets no client place its top-level windows: the compositor drops such a move,
// so none is asked for there, and nothing waits for one to be done.
bool PlacesTopLevels() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

TVOK_Rect RectOf(const QRect& Rect) { return {Rect.x(), Rect.y(), Rect.width(), Rect.height()}; }

// The screens as Qt lists them, their available geometry what their panels and docks
// leave, as the window manager reports it.
std::vector<TVOK_Screen> ListedScreens() {
  std::vector<TVOK_Screen> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back({RectOf(screen->geometry()), RectOf(screen->availableGeometry())});
  }
  return screens;
}

// The whole desktop: on X11 the root window, which a server may make larger than the
// screens it lists (Xinerama without RandR's monitors); in the windows' units.
TVOK_Rect Desktop() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (x11 == nullptr || x11->connection() == nullptr || primary == nullptr) {
    return {};
  }
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  if (roots.rem == 0) {
    return {};
  }
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, roots.data->root), nullptr), &std::free);
  if (!geometry) {
    return {};
  }
  const qreal ratio = primary->devicePixelRatio();
  return {0, 0, static_cast<int>(geometry->width / ratio), static_cast<int>(geometry->height / ratio)};
}

}  // namespace

// The frame the window manager gave the shown window, or none.
QMargins TQtFormNative::CurrentFrameMargins() const {
  const QWindow* window = Widget()->windowHandle();
  return window != nullptr && Widget()->isVisible() ? window->frameMargins() : QMargins();
}

// The frame the window has, else the one it had when last framed in the normal state;
// until a window manager has framed it once, a form other than the main one takes the
// main form's.
QMargins TQtFormNative::FrameMargins() const {
  const QMargins current = CurrentFrameMargins();
  if (!current.isNull()) {
    return current;
  }
  if (FFrameKnown) {
    return FFrameMargins;
  }
  const TVOK_Form* mainForm = VOK_MainForm();
  if (mainForm != nullptr && mainForm != BoundForm()) {
    return mainForm->Native().Platform().Form()->FrameMargins();
  }
  return {};
}

QSize TQtFormNative::OuterSize() const { return Widget()->size().grownBy(FrameMargins()); }

// A hidden window that has been shown keeps the frame it had in its position, so the
// position given it since is the one it is at.
TVOK_Rect TQtFormNative::Bounds() const {
  const QSize outer = OuterSize();
  const QPoint position = Position();
  return {position.x(), position.y(), outer.width(), outer.height()};
}

QPoint TQtFormNative::Position() const {
  if (!Widget()->isVisible() && FPositionKnown) {
    return FPosition;
  }
  return Widget()->frameGeometry().topLeft();
}

void TQtFormNative::SetBounds(const TVOK_Rect& Bounds) {
  const QMargins frame = FrameMargins();
  const QSize size(std::max(0, Bounds.Width - frame.left() - frame.right()),
                   std::max(0, Bounds.Height - frame.top() - frame.bottom()));
  if (FDialog != nullptr) {
    FDialog->setFixedSize(size);
  } else {
    FMainWindow->resize(size);
  }
  PlaceAt(Bounds.Left, Bounds.Top);
  if (!Widget()->isVisible()) {
    Resized();
  }
}

// Moves the outer top-left corner. A window not framed yet is placed by the outer size
// it is taken to have; once framed, it is moved by half the difference, so that it
// stays centred where it was meant to be.
void TQtFormNative::PlaceAt(int Left, int Top) {
  FPosition = QPoint(Left, Top);
  FPositionKnown = true;
  if (!PlacesTopLevels()) {
    return;
  }
  Widget()->move(Left, Top);
  FPlacementPending = CurrentFrameMargins().isNull();
  FRequestedPosition = QPoint(Left, Top);
  FGuessedOuter = OuterSize();
}

void TQtFormNative::MoveTo(TVOK_Point Position) { PlaceAt(Position.X, Position.Y); }

bool TQtFormNative::PlacementWaits() const { return FCentreWhenFramed || FPlacementPending; }

bool TQtFormNative::Maximised() const {
  return (Widget()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

TVOK_Rect TQtFormNative::NormalBounds() const {
  const QMargins frame = FFrameKnown ? FFrameMargins : FrameMargins();
  if (FRestoredPlacement) {
    const TRestoredPlacement& placement = *FRestoredPlacement;
    const QSize outer =
        QSize(placement.ClientWidth, placement.ClientHeight + MenuBarHeight(placement.ClientWidth)).grownBy(frame);
    return {placement.Left, placement.Top, outer.width(), outer.height()};
  }
  if (!Maximised()) {
    return Bounds();
  }
  const QRect normal = NormalGeometry().marginsAdded(frame);
  return {normal.x(), normal.y(), normal.width(), normal.height()};
}

TVOK_Size TQtFormNative::NormalClientSize() const {
  if (FRestoredPlacement) {
    return {FRestoredPlacement->ClientWidth, FRestoredPlacement->ClientHeight};
  }
  if (!Maximised()) {
    return ClientSize();
  }
  const QRect normal = NormalGeometry();
  return {normal.width(), normal.height() - MenuBarHeight(normal.width())};
}

// The window system changes a window's state asynchronously: leaving the maximised
// state here would have the placement read the maximised geometry. A maximised window
// takes the placement when it is restored.
void TQtFormNative::SetNormalPlacement(const TVOK_Placement& Placement) {
  if (Maximised()) {
    FRestoredPlacement = TRestoredPlacement{Placement.Position.X, Placement.Position.Y, Placement.Client.Width,
                                            Placement.Client.Height};
    return;
  }
  Widget()->setWindowState(Widget()->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen));
  PlaceAt(Placement.Position.X, Placement.Position.Y);
  SetClientSize(Placement.Client);
}

// Until a window manager has framed the window its frame is taken to be none, so the
// rule is applied once more when the frame is known.
void TQtFormNative::FitNormalPlacement(const TVOK_Form::TVOK_PlacementRule& Rule) {
  ApplyPlacementRule(Rule);
  if (CurrentFrameMargins().isNull() && !FFrameKnown) {
    FRuleWhenFramed = Rule;
  } else {
    FRuleWhenFramed = nullptr;
  }
}

void TQtFormNative::ApplyPlacementRule(const TVOK_Form::TVOK_PlacementRule& Rule) {
  const TVOK_Size client = NormalClientSize();
  const TVOK_Rect bounds = NormalBounds();
  SetNormalPlacement(Rule(bounds, client, WorkAreaAround(bounds)));
}

void TQtFormNative::CentreOnDesktop() {
  const QScreen* desktop = Widget()->screen();
  if (desktop == nullptr) {
    return;
  }
  const QRect area = desktop->geometry();
  const QSize outer = OuterSize();
  MoveInsideWorkArea(
      QPoint(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2));
}

// Moves the outer top-left corner as near to Place as the work area around the window
// there lets it.
void TQtFormNative::MoveInsideWorkArea(QPoint Place) {
  const QSize outer = OuterSize();
  const TVOK_Rect placed{Place.x(), Place.y(), outer.width(), outer.height()};
  const TVOK_Point inside = KeepInsideWorkArea(placed, WorkAreaAround(placed));
  Widget()->move(inside.X, inside.Y);
}

TVOK_Rect TQtFormNative::WorkArea() const { return WorkAreaAround(NormalBounds()); }

TVOK_Rect TQtFormNative::WorkAreaAround(const TVOK_Rect& Outer) const {
  return ::WorkAreaAround(Outer, ListedScreens(), Desktop());
}

QRect TQtFormNative::NormalGeometry() const {
  const QRect normal = Widget()->normalGeometry();
  return normal.isValid() ? normal : Widget()->geometry();
}

// Centred on the desktop when first shown. Until a window manager has framed the window
// its outer size is not known, so it is centred again once the frame is there.
void TQtFormNative::Shown(const QShowEvent& Event) {
  if (FCentredOnDesktop && !FCentred && !Event.spontaneous() && PlacesTopLevels()) {
    FCentred = true;
    FCentreWhenFramed = true;
    FPlacementPending = false;
    CentreOnDesktop();
  }
}

void TQtFormNative::Hidden() { FPlacementPending = false; }

void TQtFormNative::Moved(const QEvent& Event) {
  LearnFrameMargins();
  if (Widget()->isVisible()) {
    FPosition = Widget()->frameGeometry().topLeft();
    FPositionKnown = true;
  }
  if (Event.spontaneous()) {
    KeepRestoredPlacement();
  }
}

void TQtFormNative::Framed() {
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
void TQtFormNative::LearnFrameMargins() {
  const QMargins current = CurrentFrameMargins();
  if (current.isNull() || Maximised() || (Widget()->windowState() & Qt::WindowMinimized) != 0) {
    return;
  }
  FFrameMargins = current;
  FFrameKnown = true;
}

void TQtFormNative::TakeRestoredPlacement() {
  constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
  if (!FRestoredPlacement || (Widget()->windowState() & kNotNormal) != 0) {
    return;
  }
  const TRestoredPlacement placement = *FRestoredPlacement;
  FRestoredPlacement.reset();
  const QMargins frame = FFrameKnown ? FFrameMargins : FrameMargins();
  FRestoredGeometry = QRect(placement.Left + frame.left(), placement.Top + frame.top(), placement.ClientWidth,
                            placement.ClientHeight + MenuBarHeight(placement.ClientWidth));
  Widget()->setGeometry(*FRestoredGeometry);
}

// A window manager that restores a window puts it back where it was before it was
// maximised, and may do so after the placement was given: the first geometry it reports
// afterwards is put right once.
void TQtFormNative::KeepRestoredPlacement() {
  if (!FRestoredGeometry) {
    return;
  }
  const QRect placement = *FRestoredGeometry;
  FRestoredGeometry.reset();
  if (Widget()->geometry() != placement && !Maximised()) {
    Widget()->setGeometry(placement);
  }
}

}  // namespace VOK_Qt
