// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Checks on a video that hold whatever file it came from, shared by the video and the
// hostile-file tests.

#include <gtest/gtest.h>

#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {

// A refused video holds nothing, is not listed and reports no size.
inline void ExpectRefused(const TVOK_TheoraVideo& Video) {
  EXPECT_FALSE(Video.Loaded());
  EXPECT_EQ(Video.Width(), 0);
  EXPECT_EQ(Video.Height(), 0);
  EXPECT_EQ(Video.RGBBuffer(), nullptr);
  EXPECT_EQ(Video.FrameCount(), 0);
  EXPECT_EQ(Video.CurrentFrame(), -1);
  EXPECT_TRUE(VideoManager->Videos().empty());
}

// Whatever a file holds, playing it on for a while in steps of 0.1 s, converting every
// frame, stays within its frames.
inline void PlayAWhile(TVOK_TheoraVideo& Video, int Ticks = 40) {
  for (int tick = 0; tick < Ticks; ++tick) {
    Video.Advance(0.1);
    Video.ConvertFrame();
    if (Video.FrameCount() >= 0) {
      EXPECT_LE(Video.CurrentFrame(), Video.FrameCount());
    }
  }
}

}  // namespace VOK_Tests
