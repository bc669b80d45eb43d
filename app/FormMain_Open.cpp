// SPDX-License-Identifier: BSD-3-Clause
// Opening a video into the main window: the window fit, the hint, the progress range and
// the texture orientation.

#include <algorithm>
#include <stdexcept>

#include "app/FormMain.h"
#include "platform/VOK_ScreenFit.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"
#include "video/VOK_VideoHint.h"

bool IsTurnedVideoFile(const std::string& VideoFile) {
  return LowerAsciiLetters(ExtractFileName(VideoFile)) == "vistrel.ogv";
}

void TFrmMain::OpenVideo(const std::string& VideoFile) {
  GiveUpCurrentVideo();
  FRenderTimer.SetEnabled(false);
  try {
    LoadCurrentVideo(VideoFile);
  } catch (...) {
    // The render loop stays stopped: the panel turns black now, as there is no video.
    RedrawPanel();
    throw;
  }
  if (FCurrentVideo != nullptr) {
    ShowOpenedVideo(VideoFile);
  } else {
    SetHint(std::string());
  }
  // The next tick measures from here, so the time spent reading the file does not
  // advance the videos.
  TimerSystem->ResetFPS();
  TimerSystem->Update();
  // What the panel must show has changed, to the new video or to black.
  FPanelStale = true;
  FRenderTimer.SetEnabled(true);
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
  FProgress.SetPosition(0);
  FFirstUpload = true;
  // The first frame is uploaded whatever its number: a one-frame file would otherwise
  // never replace the picture of the video before it.
  FLastFrame = -1;
  SetTexCoords(IsTurnedVideoFile(VideoFile));
}

// Makes the panel W x H and keeps the window's centre: each edge moves by half the change,
// truncated toward zero. A framed window that would not fit the work area of its screen
// gets a panel scaled down to the picture's aspect ratio, and the window is kept inside
// that area. The arithmetic is made on the window's normal placement, so a maximised
// window stays maximised, with the picture stretched to its panel, and takes the fitted
// placement when it is restored.
void TFrmMain::FitWindowToVideo(int W, int H) {
  const int strip = FInfoPanel.Height();
  FitNormalPlacement([W, H, strip](const TVOK_Rect& Bounds, TVOK_Size Client, const TVOK_Rect& WorkArea) {
    return FitWindowToVideoFrame({W, H}, strip, Bounds, Client, WorkArea);
  });
}

// A range of 0 to 0 would be no range at all: a video of one frame (FrameCount 0) or none
// (-1) gets the range 0 to 1, an empty bar at position 0.
void TFrmMain::SetProgressMax(std::int32_t Max) { FProgress.SetRange(0, std::max<std::int32_t>(Max, 1)); }
