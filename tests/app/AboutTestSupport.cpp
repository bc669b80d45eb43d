// SPDX-License-Identifier: BSD-3-Clause
#include "AboutTestSupport.h"

#include <QDesktopServices>
#include <QTest>

#include "app/FormAbout.h"
#include "tests/support/WindowManager.h"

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

AboutPlacement MeasureAboutPlacement(const TFrmAbout& box, const QWidget& owner) {
  AboutPlacement placement;
  placement.Visible = box.isVisible();
  placement.Requested = box.frameGeometry().topLeft();
  const auto expected = [&] { return AboutBoxPosition(owner.frameGeometry(), box.frameGeometry().size()); };
  if (guitest::WaitUntilFramed(box)) {
    (void)QTest::qWaitFor([&] { return box.frameGeometry().topLeft() == expected(); });
  }
  placement.Settled = box.frameGeometry().topLeft();
  placement.Expected = expected();
  return placement;
}
