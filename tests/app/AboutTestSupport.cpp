// SPDX-License-Identifier: BSD-3-Clause
#include "AboutTestSupport.h"

#include <QDesktopServices>
#include <QTest>

#include "app/FormAbout.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/support/WindowManager.h"

namespace VOK_Tests {

// Takes over the desktop's opening of https, http and file addresses while a recorder lives, and
// measures where a box window lands over its owner. Qt keeps one handler per scheme for the whole
// process and finds the slot by the name "Open".
UrlRecorder::UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
  }
}

UrlRecorder::~UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
}

AboutPlacement MeasureAboutPlacement(const TFrmAbout& Box, const TVOK_Form& Owner) {
  const QWidget& boxWindow = *QtWidget(Box);
  const QWidget& ownerWindow = *QtWidget(Owner);
  AboutPlacement placement;
  placement.Visible = boxWindow.isVisible();
  // Read before any waiting, since the waits below handle events that may move the box.
  placement.Requested = boxWindow.frameGeometry().topLeft();
  // Worked out afresh at each poll: the centre shifts when a window manager's frame changes the
  // outer sizes.
  const auto expected = [&] {
    const QRect ownerFrame = ownerWindow.frameGeometry();
    const QSize boxFrame = boxWindow.frameGeometry().size();
    const TVOK_Point centred =
        AboutBoxPosition({ownerFrame.x(), ownerFrame.y(), ownerFrame.width(), ownerFrame.height()},
                         {boxFrame.width(), boxFrame.height()});
    return QPoint(centred.X, centred.Y);
  };
  // A timeout is not reported here; it shows as Settled differing from Expected.
  if (WaitUntilFramed(boxWindow)) {
    (void)QTest::qWaitFor([&] { return boxWindow.frameGeometry().topLeft() == expected(); });
  }
  placement.Settled = boxWindow.frameGeometry().topLeft();
  placement.Expected = expected();
  return placement;
}

}  // namespace VOK_Tests
