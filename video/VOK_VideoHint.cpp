// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_VideoHint.h"

#include "platform/VOK_Numeric.h"
#include "timing/VOK_TimeText.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

// Joins the file-name part of the requested name with values read from the video at call time, so
// the text is a snapshot.
std::string VideoHintText(const std::string& VideoFile, const TVOK_TheoraVideo& Video) {
  // The frame rate becomes an integer before std::to_string, which would print a floating-point
  // 29.97 as "29.970000"; here it gives "29".
  return "Filename: " + ExtractFileName(VideoFile) + "\r" +                                        //
         "Size: " + std::to_string(Video.Width()) + "x" + std::to_string(Video.Height()) + "\r" +  //
         "Frame Count: " + std::to_string(Video.FrameCount()) + "\r" +                             //
         "FPS: " + std::to_string(TruncateToInteger<std::int64_t>(Video.FrameRate())) + "\r" +     //
         "Duration: " + TimeToText(Video.Duration());
}
