// SPDX-License-Identifier: BSD-3-Clause
// The frame upload of each tick and the time label.

#include <string>

#include "app/FormMain.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_TimeText.h"
#include "video/VOK_TheoraVideo.h"

void TFrmMain::UploadFrame() {
  GL().glBindTexture(GL_TEXTURE_2D, FVideoTexture);
  TVOK_TheoraVideo& video = *FCurrentVideo;
  const std::int64_t frame = video.CurrentFrame();
  if (frame == FLastFrame) {
    return;
  }

  // The labels change before the picture of the same frame.
  const auto position = static_cast<double>(static_cast<long double>(frame) / video.FrameRate());
  FTimeLabel.SetCaption(TimeToText(position) + " / " + TimeToText(video.Duration()));
  FProgress.SetPosition(static_cast<std::int32_t>(frame));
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
