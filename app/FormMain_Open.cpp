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
  if (FCurrentVideo == nullptr) return;
  TVOK_TheoraVideo* video = FCurrentVideo;
  FCurrentVideo = nullptr;
  video->Release();
}

void TFrmMain::LoadCurrentVideo(const std::string& VideoFile) {
  // Only a start-up that failed before the manager was made leaves it missing.
  if (!VideoManager) throw std::runtime_error("No video can be opened: the player did not start up completely");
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
// truncated toward zero. A maximised window is fitted in its normal placement and then
// maximised again.
void TFrmMain::FitWindowToVideo(int W, int H) {
  constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
  const bool maximised = isMaximized();
  setWindowState(windowState() & ~kNotNormal);
  move(x() - (W - ClientWidth()) / 2, y());
  move(x(), y() - (H - (ClientHeight() - FInfoPanel->height())) / 2);
  SetClientWidth(W);
  SetClientHeight(H + FInfoPanel->height());
  if (maximised) setWindowState(windowState() | Qt::WindowMaximized);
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
