// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Shared helpers of the video tests: a fixture with a fresh video manager, small test
// videos, and stepping through their frames.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VOK_ByteStream.h"
#include "tests/support/CountingStream.h"
#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {

using VideoHandle = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

// Number of file descriptors this process has open.
int OpenDescriptorCount();

// A small test video: frame rate 8 per second, so every frame time is exact in binary.
ogvmaker::OgvParams SmallSpec(int Frames = 10);

// Each video test gets a fresh manager and counts frames at open unless it says otherwise.
class VideoTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  VideoHandle OpenBytes(std::vector<std::uint8_t> Bytes, StreamCounters* Counters = nullptr);
  VideoHandle Open(const ogvmaker::OgvParams& Spec, StreamCounters* Counters = nullptr) {
    return OpenBytes(ogvmaker::MakeOgv(Spec), Counters);
  }
};

// Advances the clock exactly to the moment the next frame is due.
void AdvanceToNextFrame(TVOK_TheoraVideo& Video);
// Converts the current frame and reads back the frame number drawn into its picture.
int MarkerOfCurrentFrame(TVOK_TheoraVideo& Video, int PicX = 0, int PicY = 0);
// The frame numbers shown while playing from the open until the video loops.
std::vector<std::int64_t> FramesOfOneLoop(TVOK_TheoraVideo& Video);

}  // namespace VOK_Tests
