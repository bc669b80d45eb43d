/*
 * Gives the video tests a fresh global manager around each test, videos opened from bytes in
 * memory, and playback stepped from one frame's due time to the next, so frame numbers can be
 * checked without a real clock.
 */
#include "VideoTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <ogg/ogg.h>
#include <stdlib.h>

int OpenDescriptorCount() {
  int count = 0;
  // The walk holds a descriptor of its own on this folder while it counts, so compare two calls
  // rather than reading one result as exact.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

ogvmaker::OgvSpec SmallSpec(int Frames) {
  return ogvmaker::OgvSpec{
      .FrameWidth = 64,
      .FrameHeight = 48,
      .FpsNumerator = 8,
      .FpsDenominator = 1,
      .Frames = Frames,
  };
}

void VideoTest::SetUp() {
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  CountFramesOnOpen = true;
}

void VideoTest::TearDown() {
  VideoManager.reset();
  CountFramesOnOpen = false;
}

VideoHandle VideoTest::OpenBytes(std::vector<std::uint8_t> Bytes, StreamCounters* Counters) {
  // Static, because the stream goes on using its counters after this function has returned.
  static StreamCounters unused;
  StreamCounters& counters = Counters != nullptr ? *Counters : unused;
  return VideoHandle(new TVOK_TheoraVideo("memory.ogv", MakeCountingStream(std::move(Bytes), counters)));
}

void AdvanceToNextFrame(TVOK_TheoraVideo& Video) {
  Video.Advance(Video.NextFrameTime() - Video.PlayTime());
}

int MarkerOfCurrentFrame(TVOK_TheoraVideo& Video, int PicX, int PicY) {
  Video.ConvertFrame();
  return ogvmaker::ReadFrameMarker(Video.YCbCr()[0], PicX, PicY);
}

std::vector<std::int64_t> FramesOfOneLoop(TVOK_TheoraVideo& Video) {
  std::vector<std::int64_t> frames{Video.CurrentFrame()};
  for (int step = 0; step < 100000; ++step) {
    AdvanceToNextFrame(Video);
    // An exact compare works here because a rewind sets the time to zero.
    if (Video.PlayTime() == 0.0) {
      break;  // the end of the data rewound it
    }
    frames.push_back(Video.CurrentFrame());
  }
  return frames;
}
