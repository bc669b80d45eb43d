// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A form on Qt: a QMainWindow, its client area the central widget below the menu bar, or a
// tool QDialog. Its window and what the window system tells of it are defined in
// VOK_Form-qt.cpp, its placement on the desktop in VOK_FormPlacement-qt.cpp.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/qt/VOK_Native-qt.h"

class QDialog;
class QKeyEvent;
class QMainWindow;
class QShowEvent;

namespace VOK_Qt {

class TQtFormNative final : public QObject, public TQtControl<TVOK_FormNative> {
public:
  // ----- The window (VOK_Form-qt.cpp)

  explicit TQtFormNative(TVOK_BorderStyle Style);
  ~TQtFormNative() override;

  QMainWindow* MainWindow() { return FMainWindow; }
  const QMainWindow* MainWindow() const { return FMainWindow; }
  QDialog* Dialog() { return FDialog; }
  const QDialog* Dialog() const { return FDialog; }
  TQtFormNative* Form() override { return this; }
  const TQtFormNative* Form() const override { return this; }

  void SetCaption(const std::string& Caption) override;
  TVOK_WindowState WindowState() const override;
  void SetWindowState(TVOK_WindowState State) override;
  void Show() override;
  void Close() override;
  void ShowModal() override;
  void EndModal() override;

  // The height the main window's layout gives the menu bar at a window width.
  int MenuBarHeight(int WindowWidth) const;
  TVOK_Size ClientSize() const override;
  void SetClientSize(TVOK_Size Size) override;

  // ----- The placement (VOK_FormPlacement-qt.cpp)

  TVOK_Rect Bounds() const override;
  void SetBounds(const TVOK_Rect& Bounds) override;
  void MoveTo(TVOK_Point Position) override;
  bool PlacementWaits() const;
  TVOK_Rect NormalBounds() const override;
  TVOK_Size NormalClientSize() const override;
  void SetNormalPlacement(const TVOK_Placement& Placement) override;
  void FitNormalPlacement(const TVOK_Form::TVOK_PlacementRule& Rule) override;
  TVOK_Rect WorkArea() const override;
  void SetCentredOnDesktop(bool Centred) override { FCentredOnDesktop = Centred; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // ----- The window (VOK_Form-qt.cpp)

  struct TWindow {
    std::unique_ptr<QWidget> Window;
    QWidget* Client = nullptr;
    QMainWindow* MainWindow = nullptr;
    QDialog* Dialog = nullptr;
  };
  static TWindow MakeWindow(TVOK_BorderStyle Style);
  explicit TQtFormNative(TWindow Window);

  // Runs the bound form's OnResize.
  void Resized();
  bool WindowEvent(QEvent& Event);
  void KeepFromMinimising(Qt::WindowState State);
  void FocusFirstButton();
  bool KeyPressed(QKeyEvent& Event);

  // ----- The placement (VOK_FormPlacement-qt.cpp)

  struct TRestoredPlacement {
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
  };

  QPoint Position() const;
  void PlaceAt(int Left, int Top);
  bool Maximised() const;
  // The work area a window of this outer frame is kept inside (WorkAreaAround).
  TVOK_Rect WorkAreaAround(const TVOK_Rect& Outer) const;
  QMargins CurrentFrameMargins() const;
  QMargins FrameMargins() const;
  QSize OuterSize() const;
  QRect NormalGeometry() const;
  void ApplyPlacementRule(const TVOK_Form::TVOK_PlacementRule& Rule);
  void CentreOnDesktop();
  void MoveInsideWorkArea(QPoint Place);
  void Shown(const QShowEvent& Event);
  void Moved(const QEvent& Event);
  void Hidden();
  void Framed();
  void LearnFrameMargins();
  void TakeRestoredPlacement();
  void KeepRestoredPlacement();

  QMainWindow* FMainWindow = nullptr;  // the window, or null
  QDialog* FDialog = nullptr;          // the window, or null
  bool FCentredOnDesktop = false;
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

}  // namespace VOK_Qt

// The windows behind a form, for tests and the platform's own code.
// Null for a tool window.
QMainWindow* QtMainWindow(TVOK_Form& Form);
const QMainWindow* QtMainWindow(const TVOK_Form& Form);
// Null for a main window.
QDialog* QtDialog(TVOK_Form& Form);
const QDialog* QtDialog(const TVOK_Form& Form);

// Whether a form's centring on the desktop, or its placement by a guessed outer size,
// still waits for the window manager's frame (always, where none frames the window).
bool PlacementWaitsForFrame(const TVOK_Form& Form);
