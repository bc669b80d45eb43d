// SPDX-License-Identifier: BSD-3-Clause
// Opening a video into the main window: the window fit, the hint, the progress range and
// the texture orientation.

#include "app/FormMain.h"

#include <QProgressBar>
#include <QString>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"
#include "video/VOK_VideoHint.h"

bool IsTurnedVideoFile(const std::string& VideoFile) {
  return LowerAsciiLetters(ExtractFileName(VideoFile)) == "vistrel.ogv";
}

void TFrmMain::OpenVideo(const std::string& VideoFile) {
  GiveUpCurrentVideo();
  FRenderTimer->stop();
  LoadCurrentVideo(VideoFile);
  if (FCurrentVideo != nullptr) {
    ShowOpenedVideo(VideoFile);
  } else {
    SetHint(std::string());
  }
  // The next tick measures from here, so the time spent reading the file does not
  // advance the videos.
  TimerSystem->ResetFPS();
  TimerSystem->Update();
  FRenderTimer->start();
}

void TFrmMain::GiveUpCurrentVideo() {
  if (FCurrentVideo == nullptr) {
    return;
  }
  TVOK_TheoraVideo* video = FCurrentVideo;
  FCurrentVideo = nullptr;
  video->Release();
}

void TFrmMain::LoadCurrentVideo(const std::string& VideoFile) {
  // Only a start-up that failed before the manager was made leaves it missing.
  if (!VideoManager) {
    throw std::runtime_error("No video can be opened: the player did not start up completely");
  }
  FCurrentVideo = VideoManager->Load(VideoFile);
  if (FCurrentVideo != nullptr && !FCurrentVideo->Loaded()) {
    // Never listed by the manager, so nothing else holds it.
    FCurrentVideo->Release(true);
    FCurrentVideo = nullptr;
  }
}

void TFrmMain::ShowOpenedVideo(const std::string& VideoFile) {
  const TVOK_TheoraVideo& video = *FCurrentVideo;
  FitWindowToVideo(video.Width(), video.Height());
  SetHint(VideoHintText(VideoFile, video));
  // FrameCount taken as a signed 32-bit number (a count beyond that range wraps).
  SetProgressMax(static_cast<std::int32_t>(video.FrameCount()));
  SetProgressPosition(0);
  FFirstUpload = true;
  // The first frame is uploaded whatever its number: a one-frame file would otherwise
  // never replace the picture of the video before it.
  FLastFrame = -1;
  SetTexCoords(IsTurnedVideoFile(VideoFile));
}

// Makes the panel W x H and keeps the window's centre: each edge moves by half the change,
// truncated toward zero. A maximised window stays maximised, with the picture stretched to
// its panel; the fit is made on the placement it is restored to.
void TFrmMain::FitWindowToVideo(int W, int H) {
  if (isMaximized()) {
    FitRestoredPlacement(W, H);
    return;
  }
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen));
  move(FittedTopLeft(pos(), QSize(ClientWidth(), ClientHeight()), W, H));
  SetClientWidth(W);
  SetClientHeight(H + FInfoPanel->height());
}

// Where a window whose top left is TopLeft and whose client area is Client goes when its
// panel becomes W x H, so that it keeps its centre.
QPoint TFrmMain::FittedTopLeft(QPoint TopLeft, QSize Client, int W, int H) const {
  return {TopLeft.x() - (W - Client.width()) / 2,
          TopLeft.y() - (H - (Client.height() - FInfoPanel->height())) / 2};
}

// The window system changes a window's state asynchronously: leaving the maximised state
// here would have the fit read the maximised geometry. The arithmetic is made on the
// restored geometry instead (the one a fit while maximised left, else the window's normal
// geometry), and the window takes the result when it is restored.
void TFrmMain::FitRestoredPlacement(int W, int H) {
  QRect restored = FRestoredPlacement.value_or(normalGeometry());
  if (!restored.isValid()) {
    restored = geometry();
  }
  const QSize client(restored.width(), restored.height() - MenuBarHeight(restored.width()));
  FRestoredPlacement = QRect(FittedTopLeft(restored.topLeft(), client, W, H),
                             QSize(W, H + FInfoPanel->height() + MenuBarHeight(W)));
}

void TFrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    TakeRestoredPlacement();
  }
}

void TFrmMain::TakeRestoredPlacement() {
  constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
  if (!FRestoredPlacement || (windowState() & kNotNormal) != 0) {
    return;
  }
  const QRect placement = *FRestoredPlacement;
  FRestoredPlacement.reset();
  setGeometry(placement);
}

// The hint keeps its carriage returns; the tooltip shows them as line breaks, as plain
// text whatever characters the file name holds.
void TFrmMain::SetHint(const std::string& Hint) {
  FHint = Hint;
  if (Hint.empty()) {
    FClientArea->setToolTip(QString());
    return;
  }
  QString lines = QString::fromUtf8(Hint.data(), static_cast<qsizetype>(Hint.size()));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  FClientArea->setToolTip(Qt::convertFromPlainText(lines, Qt::WhiteSpacePre));
}

// A range of 0 to 0 is Qt's busy indicator, a moving striped bar: a video of one frame
// (FrameCount 0) or none (-1) gets the range 0 to 1, an empty bar at position 0.
void TFrmMain::SetProgressMax(std::int32_t Max) { FProgress->setRange(0, std::max<std::int32_t>(Max, 1)); }

// Like a native progress bar, a position outside the range shows at the nearer end.
void TFrmMain::SetProgressPosition(std::int32_t Position) {
  FProgress->setValue(std::clamp(Position, FProgress->minimum(), FProgress->maximum()));
}
