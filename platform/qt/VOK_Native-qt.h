// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What every native is made of on Qt, and the glue all of the Qt side's sources share: the
// Qt objects behind a native (TVOK_PlatformNative, which TVOK_PlatformKind gives a native of
// any kind), the one implementation of the control calls every kind of control shares, and
// the text and colour translations.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/VOK_FormsNative.h"

class QMenu;
struct TVOK_DeviceContext;

namespace VOK_Qt {

class TQtFormNative;

}  // namespace VOK_Qt

// The Qt side's own part of every native: the Qt objects behind it, as far as its kind has
// them (null where it has none).
class TVOK_PlatformNative {
public:
  // The component's widget (a form's: its window), and the one its child controls go into
  // and its hint is set on (the client area below a main window's menu bar).
  virtual QWidget* Widget() { return nullptr; }
  virtual const QWidget* Widget() const { return nullptr; }
  virtual QWidget* Client() { return Widget(); }
  virtual const QWidget* Client() const { return Widget(); }
  // A menu item's action, a timer's QTimer, a dialog's QFileDialog.
  virtual QObject* Object() { return nullptr; }
  virtual const QObject* Object() const { return nullptr; }
  // A menu item's drop-down menu, where it has one.
  virtual QMenu* Menu() { return nullptr; }
  virtual const QMenu* Menu() const { return nullptr; }
  // The menu the items made below this one go into: a top-level item's drop-down menu, or
  // the submenu an item below it opens once it gets items of its own.
  virtual QMenu* MenuForItems() { return nullptr; }
  // A form's native, and an OpenGL panel's device context.
  virtual VOK_Qt::TQtFormNative* Form() { return nullptr; }
  virtual const VOK_Qt::TQtFormNative* Form() const { return nullptr; }
  virtual TVOK_DeviceContext* PanelDC() { return nullptr; }

protected:
  TVOK_PlatformNative() = default;
  ~TVOK_PlatformNative() = default;
  TVOK_PlatformNative(const TVOK_PlatformNative&) = delete;
  TVOK_PlatformNative& operator=(const TVOK_PlatformNative&) = delete;
};

namespace VOK_Qt {

QString FromUtf8(const std::string& Text);

// A layout colour as the user's palette has it (VOK_ColorValue).
QColor QtColor(TVOK_Color Color);

// The Qt font of a layout's font: the 8-point window font for a height of -11, else the
// character height in pixels.
QFont QtFont(const TVOK_Font& Font);

// A hint's lines as a widget's tooltip: plain text whatever characters it holds.
void SetToolTipLines(QWidget* Widget, const std::vector<std::string>& Lines);

// The widget a control made in Parent goes into: its client area.
QWidget& ParentClient(TVOK_Container& Parent);

// Runs Handler through the application's handler policy; every widget lives inside the
// application object's QApplication.
void RunHandler(const TVOK_NotifyEvent& Handler, TVOK_Object* Sender);

// Runs the OnClick of the control Native is bound to, once it is bound.
void ReportClick(const TVOK_ControlNative& Native);

// A control's widget, and the calls every kind of control makes on it: its bounds, its
// visibility, its tooltip, font, colour and cursor, and its clicks (a left press and
// release both on it). A control's widget belongs to its parent's and goes with the
// control, unless Qt has deleted it already with its parent; a form's window is its own.
class TControlWidget final : public QObject {
public:
  TControlWidget(QWidget* Widget, QWidget* Client);
  TControlWidget(std::unique_ptr<QWidget> Window, QWidget* Client);
  ~TControlWidget() override;
  TControlWidget(const TControlWidget&) = delete;
  TControlWidget& operator=(const TControlWidget&) = delete;

  QWidget* Widget() { return FWidget; }
  const QWidget* Widget() const { return FWidget; }
  QWidget* Client() { return FClient; }
  const QWidget* Client() const { return FClient; }

  // Reports the widget's clicks to the OnClick of the control Native is bound to.
  void ReportClicks(const TVOK_ControlNative& Native);

  TVOK_Rect Bounds() const;
  void SetBounds(const TVOK_Rect& Bounds);
  TVOK_Size ClientSize() const;
  bool Visible() const;
  void SetVisible(bool Visible);
  void SetHintLines(const std::vector<std::string>& Lines);
  void SetFont(const TVOK_Font& Font);
  void SetColor(TVOK_Color Color);
  void SetCursor(TVOK_Cursor Cursor);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::unique_ptr<QWidget> FWindow;  // a form's window, or null
  QPointer<QWidget> FWidget;
  QPointer<QWidget> FClient;
  const TVOK_ControlNative* FNative = nullptr;
  bool FLeftPressed = false;
};

// A control's native of kind TKind: the calls every control shares, on its widget.
template <class TKind>
class TQtControl : public TVOK_PlatformKind<TKind> {
public:
  QWidget* Widget() override { return FWidget.Widget(); }
  const QWidget* Widget() const override { return FWidget.Widget(); }
  QWidget* Client() override { return FWidget.Client(); }
  const QWidget* Client() const override { return FWidget.Client(); }

  TVOK_Rect Bounds() const override { return FWidget.Bounds(); }
  void SetBounds(const TVOK_Rect& Bounds) override { FWidget.SetBounds(Bounds); }
  bool Visible() const override { return FWidget.Visible(); }
  void SetVisible(bool Visible) override { FWidget.SetVisible(Visible); }
  void SetHintLines(const std::vector<std::string>& Lines) override { FWidget.SetHintLines(Lines); }
  void SetFont(const TVOK_Font& Font) override { FWidget.SetFont(Font); }
  void SetColor(TVOK_Color Color) override { FWidget.SetColor(Color); }
  void SetCursor(TVOK_Cursor Cursor) override { FWidget.SetCursor(Cursor); }

protected:
  explicit TQtControl(QWidget* Widget) : FWidget(Widget, Widget) {}
  TQtControl(std::unique_ptr<QWidget> Window, QWidget* Client) : FWidget(std::move(Window), Client) {}

  TControlWidget FWidget;
};

}  // namespace VOK_Qt
