// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_Native-qt.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QStringList>
#include <QTextDocument>

#include <stdexcept>
#include <type_traits>
#include <variant>

#include "platform/VOK_Application.h"

// Object and Widget are QPointers, null once Qt has deleted their targets, so deleting them again
// does nothing. With a Window set, Widget is left alone and Window's unique_ptr frees the form's
// window afterwards.
TQtNative::~TQtNative() {
  delete Object.data();
  if (!Window) {
    delete Widget.data();
  }
}

// Casting to a reference throws std::bad_cast for a native of another kind instead of giving null.
TQtNative& QtNative(TVOK_Native& Native) { return dynamic_cast<TQtNative&>(Native); }

TQtNative& QtNative(const TVOK_Control& Control) { return QtNative(Control.Native()); }

QWidget& ParentClient(const TVOK_Container& Parent) {
  QWidget* client = QtNative(Parent).Client;
  if (client == nullptr) {
    throw std::logic_error("A control's parent has no window");
  }
  return *client;
}

void SetToolTipLines(QWidget* Widget, const std::vector<std::string>& Lines) {
  if (Widget == nullptr) {
    return;
  }
  QStringList lines;
  for (const std::string& line : Lines) {
    lines << FromUtf8(line);
  }
  // The conversion escapes markup, so a hint such as "a <b> c" shows its brackets, and
  // WhiteSpacePre keeps spaces and line breaks. No lines at all clears the tooltip.
  Widget->setToolTip(Lines.empty() ? QString()
                                   : Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpacePre));
}

QString FromUtf8(const std::string& Text) {
  // Passing the size keeps text after an embedded null character.
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

namespace {

QPalette::ColorRole PaletteRole(TVOK_SystemColor Color) {
  switch (Color) {
    case TVOK_SystemColor::ButtonFace:
      return QPalette::Window;
    case TVOK_SystemColor::ButtonHighlight:
      return QPalette::Light;
    case TVOK_SystemColor::WindowText:
      return QPalette::WindowText;
  }
  return QPalette::Window;
}

}  // namespace

QColor QtColor(TVOK_Color Color) {
  return std::visit(
      [](const auto& Value) {
        // A fixed colour passes straight through; a system colour is looked up in the palette at
        // the time of the call, so a colour kept from earlier does not follow a palette change.
        if constexpr (std::is_same_v<std::decay_t<decltype(Value)>, TVOK_RGB>) {
          return QColor(Value.Red, Value.Green, Value.Blue);
        } else {
          return QApplication::palette().color(PaletteRole(Value));
        }
      },
      VOK_ColorValue(Color));
}

void RunHandler(const TVOK_NotifyEvent& Handler, TVOK_Object* Sender) { Application->Dispatch(Handler, Sender); }
