// SPDX-License-Identifier: BSD-3-Clause
// vistrel-open-bench: one measured step of opening a file, for bench/open/run-open.sh,
// which runs each step as a process of its own beside oggz-info.
//
//   vistrel-open-bench fast FILE        the frame count as the open makes it
//   vistrel-open-bench reference FILE   the same count through libogg in 4096-byte pieces
//   vistrel-open-bench open FILE        the whole open with CountFramesOnOpen: headers,
//                                       count and the first frame decoded
//
// Prints the frame count (the number of the last frame) and the milliseconds the step took.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/VOK_ByteStream.h"
#include "video/VOK_FrameCounter.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// The Theora stream's serial number, from an open that does not count.
std::int32_t TheoraSerialNo(const std::string& File) {
  CountFramesOnOpen = false;
  const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(File));
  if (!video->Loaded()) {
    throw std::runtime_error(File + " does not open as a Theora video");
  }
  return video->SerialNo();
}

int Measure(std::string_view Step, const std::string& File) {
  std::int64_t frames = -1;
  double milliseconds = 0.0;
  if (Step == "open") {
    CountFramesOnOpen = true;
    const Clock::time_point start = Clock::now();
    const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(File));
    milliseconds = MillisecondsSince(start);
    frames = video->Loaded() ? video->FrameCount() : -2;
  } else if (Step == "fast" || Step == "reference") {
    const std::int32_t serialNo = TheoraSerialNo(File);
    const std::unique_ptr<TVOK_ByteStream> stream = OpenFileStream(File);
    const Clock::time_point start = Clock::now();
    frames = Step == "fast" ? FastCountFrames(*stream, serialNo) : ReferenceCountFrames(*stream, serialNo);
    milliseconds = MillisecondsSince(start);
  } else {
    std::fputs("usage: vistrel-open-bench fast|reference|open FILE\n", stderr);
    return 2;
  }
  std::printf("frames %lld ms %.3f\n", static_cast<long long>(frames), milliseconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vistrel-open-bench fast|reference|open FILE\n", stderr);
    return 2;
  }
  try {
    VOK_TheoraVideo_Initialization();
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    const int status = Measure(argv[1], argv[2]);
    VOK_TheoraVideo_Finalization();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vistrel-open-bench: %s\n", e.what());
    return 1;
  }
}
