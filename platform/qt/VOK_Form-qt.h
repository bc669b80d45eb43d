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

#include <optional>
#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/qt/VOK_Native-qt.h"

class QDialog;
class QKeyEvent;
class QMainWindow;
class QShowEvent;

class TQtFormNative final : public QObject,
                            public TQtNative,
                            public TVOK_ContainerNative,
                            public TVOK_CaptionNative {
public:
  // ----- The window (VOK_Form-qt.cpp)

  explicit TQtFormNative(TVOK_BorderStyle Style);
  ~TQtFormNative() override;

  void Attach(TVOK_Form& Form);

  QMainWindow* MainWindow() const { return FMainWindow; }
  QDialog* Dialog() const { return FDialog; }

  void SetCaption(const std::string& Caption) override;
  void SetHintLines(const std::vector<std::string>& Lines) override;

  // The height the main window's layout gives the menu bar at a window width.
  int MenuBarHeight(int WindowWidth) const;
  TVOK_Size ClientSize() const override;
  void SetClientSize(QSize Size);

  // ----- The placement (VOK_FormPlacement-qt.cpp)

  TVOK_Rect Bounds() const override;
  void SetBounds(const TVOK_Rect& Bounds) override;
  QPoint Position() const;
  void PlaceAt(int Left, int Top);
  bool PlacementWaits() const;
  bool Maximised() const;
  TVOK_Rect NormalBounds() const;
  TVOK_Size NormalClientSize() const;
  void SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight);
  void FitNormalPlacement(const TVOK_Form::TVOK_PlacementRule& Rule);
  // The work area a window of this outer frame is kept inside (WorkAreaAround).
  TVOK_Rect WorkAreaAround(const TVOK_Rect& Outer) const;

  bool CentredOnDesktop = false;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // ----- The window (VOK_Form-qt.cpp)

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

TQtFormNative& QtFormNative(const TVOK_Form& Form);

// The windows behind a form, for tests and the platform's own code.
QMainWindow* QtMainWindow(const TVOK_Form& Form);  // null for a tool window
QDialog* QtDialog(const TVOK_Form& Form);          // null for a main window

// Whether a form's centring on the desktop, or its placement by a guessed outer size,
// still waits for the window manager's frame (always, where none frames the window).
bool PlacementWaitsForFrame(const TVOK_Form& Form);
