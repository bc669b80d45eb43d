// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The controls on Qt: each is a widget in its parent's client area, which reports its clicks
// (a left press and release both on it) to the control.

#include <QFont>
#include <QObject>

#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/qt/VOK_Native-qt.h"

class QLabel;
class QProgressBar;
class QPushButton;

// A control's widget: its bounds, its tooltip and its clicks.
class TQtControlNative : public QObject, public TQtNative, public virtual TVOK_ControlNative {
public:
  explicit TQtControlNative(QWidget* ControlWidget);
  ~TQtControlNative() override;

  // Reports the widget's clicks to Control's OnClick.
  void ReportClicks(TVOK_Control& Control);

  TVOK_Rect Bounds() const override;
  void SetBounds(const TVOK_Rect& Bounds) override;
  void SetHintLines(const std::vector<std::string>& Lines) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TVOK_Control* FControl = nullptr;
  bool FLeftPressed = false;
};

// A panel's widget, whose client area is the widget itself.
class TQtPanelNative : public TQtControlNative, public TVOK_ContainerNative {
public:
  using TQtControlNative::TQtControlNative;
  TVOK_Size ClientSize() const override;
};

// The widgets behind the controls, for tests and the platform's own code.
QWidget* QtWidget(const TVOK_Control& Control);
QWidget* QtClientArea(const TVOK_Container& Container);
QLabel* QtLabel(const TVOK_Label& Label);
QLabel* QtLabel(const TVOK_Image& Image);
QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar);
QPushButton* QtButton(const TVOK_Button& Button);

// The Qt font of a layout's font: the 8-point window font for a height of -11, else the
// character height in pixels.
QFont QtFont(const TVOK_Font& Font);
