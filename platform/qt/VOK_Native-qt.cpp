// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_Native-qt.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/VOK_Application.h"

namespace VOK_Qt {

QString FromUtf8(const std::string& Text) {
  // The length is passed along, so the text ends where the string does and not at a zero byte
  // inside it.
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

namespace {

// The layouts' window font: "MS Sans Serif" at a character height of 11 pixels, 8 points.
constexpr int kWindowFontHeight = -11;
constexpr int kWindowFontPoints = 8;

QPalette::ColorRole PaletteRole(TVOK_SystemColor Color) {
  switch (Color) {
    case TVOK_SystemColor::ButtonFace:
      return QPalette::Window;
    case TVOK_SystemColor::ButtonHighlight:
      return QPalette::Light;
    case TVOK_SystemColor::WindowText:
      return QPalette::WindowText;
  }
  // Reached only by a value outside the enumerators.
  return QPalette::Window;
}

}  // namespace

// An RGB value is taken as it is. A system colour is looked up in the application's palette at the
// time of the call, so the result is a fixed colour that does not follow a later palette change.
QColor QtColor(TVOK_Color Color) {
  return std::visit(
      [](const auto& Value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(Value)>, TVOK_RGB>) {
          return QColor(Value.Red, Value.Green, Value.Blue);
        } else {
          return QApplication::palette().color(PaletteRole(Value));
        }
      },
      VOK_ColorValue(Color));
}

QFont QtFont(const TVOK_Font& Font) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The system font's family stands second, as the fallback where the layout's font is not
  // installed.
  font.setFamilies({FromUtf8(Font.Name), font.family()});
  if (Font.Height == kWindowFontHeight) {
    font.setPointSize(kWindowFontPoints);
  } else {
    // Only the size of the height counts here: -16 and 16 both give 16 pixels. A height of 0
    // becomes 1, as Qt takes no pixel size below 1.
    font.setPixelSize(std::max(1, std::abs(Font.Height)));
  }
  font.setBold(Font.Bold);
  font.setUnderline(false);
  return font;
}

void SetToolTipLines(QWidget* Widget, const std::vector<std::string>& Lines) {
  if (Widget == nullptr) {
    return;
  }
  QStringList lines;
  for (const std::string& line : Lines) {
    lines << FromUtf8(line);
  }
  // A tooltip that looks like markup would be shown as rich text, so the lines are escaped first;
  // the pre mode keeps their breaks and spaces. No lines at all clear the tooltip.
  Widget->setToolTip(Lines.empty() ? QString()
                                   : Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpacePre));
}

QWidget& ParentClient(TVOK_Container& Parent) {
  QWidget* client = Parent.Native().Platform().Client();
  if (client == nullptr) {
    throw std::logic_error("A control's parent has no window");
  }
  return *client;
}

void RunHandler(const TVOK_NotifyEvent& Handler, TVOK_Object* Sender) { Application->Dispatch(Handler, Sender); }

void ReportClick(const TVOK_ControlNative& Native) {
  if (TVOK_Control* control = Native.BoundControl()) {
    RunHandler(control->OnClick, control);
  }
}

// ---------------------------------------------------------------------------------------
// TControlWidget

TControlWidget::TControlWidget(QWidget* Widget, QWidget* Client) : FWidget(Widget), FClient(Client) {}

// FWindow is declared before FWidget and so is initialised first; FWidget can then be read from
// it.
TControlWidget::TControlWidget(std::unique_ptr<QWidget> Window, QWidget* Client)
    : FWindow(std::move(Window)), FWidget(FWindow.get()), FClient(Client) {}

// The filter comes off first, so that no event of the widget's destruction reaches this object. A
// form's window is deleted through its owner, FWindow, alone. Any other widget is deleted through
// the QPointer, which is null if Qt has already deleted it with its parent.
TControlWidget::~TControlWidget() {
  if (FWidget) {
    FWidget->removeEventFilter(this);
  }
  if (FWindow) {
    FWindow.reset();
  } else {
    delete FWidget.data();
  }
}

// Needs a live widget. Native is kept by address and not owned, so it must last as long as clicks
// can arrive.
void TControlWidget::ReportClicks(const TVOK_ControlNative& Native) {
  FNative = &Native;
  FWidget->installEventFilter(this);
}

TVOK_Rect TControlWidget::Bounds() const {
  if (!FWidget) {
    return {};
  }
  const QRect geometry = FWidget->geometry();
  return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

void TControlWidget::SetBounds(const TVOK_Rect& Bounds) {
  if (FWidget) {
    // A negative width or height is taken as 0.
    FWidget->setGeometry(Bounds.Left, Bounds.Top, std::max(0, Bounds.Width), std::max(0, Bounds.Height));
  }
}

TVOK_Size TControlWidget::ClientSize() const {
  return FClient ? TVOK_Size{FClient->width(), FClient->height()} : TVOK_Size{};
}

// This asks for the control's own state: one whose parent is not shown yet still counts as
// visible, which isVisible would deny.
bool TControlWidget::Visible() const { return FWidget != nullptr && !FWidget->isHidden(); }

void TControlWidget::SetVisible(bool Visible) {
  if (FWidget) {
    FWidget->setVisible(Visible);
  }
}

void TControlWidget::SetHintLines(const std::vector<std::string>& Lines) { SetToolTipLines(FClient, Lines); }

void TControlWidget::SetFont(const TVOK_Font& Font) {
  if (!FWidget) {
    return;
  }
  FWidget->setFont(QtFont(Font));
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::WindowText, QtColor(Font.Color));
  FWidget->setPalette(palette);
}

void TControlWidget::SetColor(TVOK_Color Color) {
  if (!FClient) {
    return;
  }
  QPalette palette = FClient->palette();
  palette.setColor(QPalette::Window, QtColor(Color));
  FClient->setPalette(palette);
  // Without this a child widget would not paint its own background in the colour just set.
  FClient->setAutoFillBackground(true);
}

void TControlWidget::SetCursor(TVOK_Cursor Cursor) {
  if (FWidget) {
    FWidget->setCursor(Cursor == TVOK_Cursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

// A click is a left press followed by a left release inside the widget. With a width of 100, a
// release at x = 99 counts and one at x = 100 does not. The release clears the flag either way, so
// a press dragged off the widget leaves nothing behind. The second press of a double click arrives
// as another event type, so a double click reports one click.
bool TControlWidget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FWidget.data()) {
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
      if (FWidget->rect().contains(mouse->position().toPoint()) && FNative != nullptr) {
        ReportClick(*FNative);
      }
    }
  }
  // The event is never consumed, so the widget still handles it itself.
  return false;
}

}  // namespace VOK_Qt
