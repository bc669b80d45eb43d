// SPDX-License-Identifier: BSD-3-Clause
#include "app/FormAbout.h"

#include <algorithm>
#include <string>

#include <QDesktopServices>
#include <QFont>
#include <QFontDatabase>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QShowEvent>
#include <QUrl>
#include <QWindow>

#include "video/VOK_Utils.h"

TFrmAbout* FrmAbout = nullptr;

namespace {

constexpr int kClientWidth = 345;
constexpr int kClientHeight = 233;
constexpr int kHeaderHeight = 90;
constexpr int kRoleLeft = 16;
constexpr int kLinkLeft = 168;
constexpr int kFirstRowTop = 120;
constexpr int kRowPitch = 16;
// The least room between a role and its link, for a platform font wider than the layout's.
constexpr int kMinRoleToLinkGap = 8;

// The layout's 8-point sans serif, and the heading's 19 pixels.
QFont WindowFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  font.setBold(false);
  font.setUnderline(false);
  return font;
}

void PlaceRoleLabel(QLabel& label, const char* caption, int top) {
  QFont font = WindowFont();
  font.setBold(true);
  label.setFont(font);
  label.setText(QString::fromLatin1(caption));
  label.adjustSize();
  label.move(kRoleLeft, top);
}

void PlaceLinkLabel(QLabel& label, const QString& caption, const QString& address, int left, int top,
                    QObject* clicks) {
  label.setFont(WindowFont());
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label.setPalette(palette);
  label.setText(caption);
  label.setToolTip(address);
  label.setCursor(Qt::PointingHandCursor);
  label.adjustSize();
  label.move(left, top);
  label.installEventFilter(clicks);
}

void PlaceBevel(QFrame& bevel, int left, int top, int width) {
  bevel.setFrameShape(QFrame::HLine);
  bevel.setFrameShadow(QFrame::Sunken);
  bevel.setGeometry(left, top, width, 3);
}

}  // namespace

QPoint AboutBoxPosition(const QRect& OwnerFrame, const QSize& BoxFrame) {
  return {OwnerFrame.left() + OwnerFrame.width() / 2 - BoxFrame.width() / 2,
          OwnerFrame.top() + OwnerFrame.height() / 2 - BoxFrame.height() / 2};
}

TFrmAbout::TFrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Panel1(this),
      Image1(&Panel1),
      Label1(&Panel1),
      Bevel1(this),
      Bevel2(this),
      CloseButton(this),
      Label2(this),
      Label3(this),
      Label4(this),
      Label5(this),
      Label6(this),
      Label7(this) {
  setWindowTitle(QStringLiteral(" "));
  setFont(WindowFont());
  setFixedSize(kClientWidth, kClientHeight);

  // The light header band with the picture and the title.
  Panel1.setGeometry(0, 0, kClientWidth, kHeaderHeight);
  Panel1.setAutoFillBackground(true);
  QPalette band = Panel1.palette();
  band.setColor(QPalette::Window, band.color(QPalette::Light));
  Panel1.setPalette(band);

  const QPixmap picture(QStringLiteral(":/resources/AboutPicture.png"));
  Image1.setPixmap(picture);
  Image1.setGeometry(0, 0, picture.isNull() ? 120 : picture.width(), picture.isNull() ? 90 : picture.height());

  QFont heading = WindowFont();
  heading.setPixelSize(19);
  Label1.setFont(heading);
  Label1.setText(QStringLiteral("Vistrel"));
  Label1.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label1.setGeometry(kClientWidth - 215, 0, 215, kHeaderHeight);

  PlaceBevel(Bevel1, 0, kHeaderHeight, kClientWidth);
  PlaceBevel(Bevel2, 8, 195, 329);

  CloseButton.setText(QStringLiteral("Close"));
  CloseButton.setGeometry(265, 203, 72, 25);
  CloseButton.setAutoDefault(false);
  CloseButton.setDefault(false);
  connect(&CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(&CloseButton); });

  PlaceRoleLabel(Label2, "Main Application:", kFirstRowTop);
  PlaceRoleLabel(Label4, "OpenGL Headers:", kFirstRowTop + kRowPitch);
  PlaceRoleLabel(Label6, "Theora, Vorbis and OGG:", kFirstRowTop + 2 * kRowPitch);
  // The links keep their column unless the platform's bold font would run a role into it.
  const int widestRole = std::max({Label2.width(), Label4.width(), Label6.width()});
  const int linkLeft = std::max(kLinkLeft, kRoleLeft + widestRole + kMinRoleToLinkGap);
  PlaceLinkLabel(Label3, QStringLiteral("Vistrel contributors"), ReadmeAddress(), linkLeft, kFirstRowTop, this);
  PlaceLinkLabel(Label5, QStringLiteral("Mesa"), QStringLiteral("https://www.mesa3d.org/"), linkLeft,
                 kFirstRowTop + kRowPitch, this);
  PlaceLinkLabel(Label7, QStringLiteral("Xiph.Org Foundation"), QStringLiteral("https://xiph.org/"), linkLeft,
                 kFirstRowTop + 2 * kRowPitch, this);
}

QString TFrmAbout::ReadmeAddress() {
  return QUrl::fromLocalFile(QString::fromStdString(AppFolder() + "README.md")).toString();
}

QSize TFrmAbout::OuterSize(const QWidget& Owner) const {
  const QMargins current = CurrentFrameMargins();
  if (!current.isNull()) {
    return size().grownBy(current);
  }
  if (FFrameKnown) {
    return size().grownBy(FFrameMargins);
  }
  return size() + (Owner.frameGeometry().size() - Owner.size());
}

void TFrmAbout::CentreOver(const QWidget& Owner) {
  FOwner = &Owner;
  // Without a frame seen yet the size is a guess, to be checked once the box is framed.
  FCentreWhenFramed = CurrentFrameMargins().isNull();
  move(AboutBoxPosition(Owner.frameGeometry(), OuterSize(Owner)));
}

QMargins TFrmAbout::CurrentFrameMargins() const {
  const QWindow* window = windowHandle();
  return window != nullptr && isVisible() ? window->frameMargins() : QMargins();
}

void TFrmAbout::LearnFrameMargins() {
  const QMargins current = CurrentFrameMargins();
  if (current.isNull()) {
    return;
  }
  FFrameMargins = current;
  FFrameKnown = true;
}

void TFrmAbout::CloseButtonClick(QObject* /*Sender*/) { done(QDialog::Rejected); }

void TFrmAbout::Label3Click(QObject* Sender) {
  const auto* label = qobject_cast<const QLabel*>(Sender);
  if (label == nullptr) {
    return;
  }
  // Whether a handler took the address is not looked at: the box stays as it is.
  QDesktopServices::openUrl(QUrl(label->toolTip()));
}

void TFrmAbout::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    CentreOnceFramed();
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* label = qobject_cast<const QLabel*>(watched);
    if (label != nullptr && mouse->button() == Qt::LeftButton &&
        label->rect().contains(mouse->position().toPoint())) {
      Label3Click(watched);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CloseButton.setFocus(Qt::OtherFocusReason);
  // Each showing has a native window of its own, framed by the time it is exposed.
  if (windowHandle() != nullptr) {
    windowHandle()->installEventFilter(this);
  }
}

void TFrmAbout::hideEvent(QHideEvent* event) {
  LearnFrameMargins();
  FCentreWhenFramed = false;
  QDialog::hideEvent(event);
}

// If the frame differs from the one the placement took, the box is centred again by its
// real outer size.
void TFrmAbout::CentreOnceFramed() {
  const QMargins current = CurrentFrameMargins();
  if (current.isNull()) {
    return;
  }
  const bool guessed = !FFrameKnown || current != FFrameMargins;
  LearnFrameMargins();
  if (!FCentreWhenFramed) {
    return;
  }
  FCentreWhenFramed = false;
  if (guessed && FOwner) {
    move(AboutBoxPosition(FOwner->frameGeometry(), OuterSize(*FOwner)));
  }
}
