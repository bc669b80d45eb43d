// SPDX-License-Identifier: BSD-3-Clause
// The frame upload of each tick and the time label.

#include <algorithm>
#include <string>

#include "app/FormMain.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_TimeText.h"
#include "video/VOK_TheoraVideo.h"

void TFrmMain::UploadFrame() {
  GL().glBindTexture(GL_TEXTURE_2D, FVideoTexture);
  TVOK_TheoraVideo& video = *FCurrentVideo;
  const std::int64_t frame = video.CurrentFrame();
  // A video with no frame yet (a file cut after its headers) is shown once, as its buffer
  // holds it before any frame: black, at the start of the video.
  const bool noFrameYet = frame < 0 && FFirstUpload;
  if (frame == FLastFrame && !noFrameYet) {
    return;
  }

  // The labels change before the picture of the same frame.
  const std::int64_t shownFrame = std::max<std::int64_t>(frame, 0);
  const auto position = static_cast<double>(static_cast<long double>(shownFrame) / video.FrameRate());
  FTimeLabel.SetCaption(TimeToText(position) + " / " + TimeToText(video.Duration()));
  FProgress.SetPosition(static_cast<std::int32_t>(shownFrame));
  FLastFrame = frame;

  video.ConvertFrame();
  UploadTexels();
}

// The first upload after an opening defines the texture at the frame size; later ones
// replace its texels in place.
void TFrmMain::UploadTexels() {
  const TVOK_TheoraVideo& video = *FCurrentVideo;
  const TVOK_GLEntryPoints& gl = GL();
  if (FFirstUpload) {
    FFirstUpload = false;
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, video.Width(), video.Height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                    video.RGBBuffer());
  } else {
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, video.Width(), video.Height(), GL_RGB, GL_UNSIGNED_BYTE,
                       video.RGBBuffer());
  }
}
