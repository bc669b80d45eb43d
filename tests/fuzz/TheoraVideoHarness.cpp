// SPDX-License-Identifier: BSD-3-Clause
#include "tests/fuzz/TheoraVideoHarness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/VOK_ByteStream.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

// Enough for two passes over anything a fuzzer hands in, small enough to end quickly
// when the clock cannot make progress.
constexpr int kMaxSteps = 20000;
// A jump far past any end of data: must rewind, not spin.
constexpr double kFarJump = 1.0e9;

using VideoHandle = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

// Counts instead of just searching, so that a video entered twice gives 2 and fails the check for
// exactly one entry.
std::size_t TimesListed(const TVOK_TheoraVideo* Video) {
  const auto& videos = VideoManager->Videos();
  return static_cast<std::size_t>(std::count(videos.begin(), videos.end(), Video));
}

// What a video that opened, or did not, must look like.
std::string OpenStateViolation(const TVOK_TheoraVideo& Video) {
  if (!Video.Loaded()) {
    if (Video.Width() != 0 || Video.Height() != 0) {
      return "a video that did not open has a size";
    }
    if (Video.RGBBuffer() != nullptr) {
      return "a video that did not open has a buffer";
    }
    if (TimesListed(&Video) != 0) {
      return "a video that did not open is listed";
    }
    if (Video.CurrentFrame() != -1) {
      return "a video that did not open has a current frame";
    }
    return {};
  }
  // Three bytes a pixel, multiplied in 64 bits because 32 can wrap: 65536 x 21856 pixels need
  // 4297064448 bytes, which would come out as 2097152 in unsigned 32-bit arithmetic and pass the
  // limit below.
  const std::int64_t bufferSize = std::int64_t{Video.Width()} * 3 * std::int64_t{Video.Height()};
  if (Video.Width() <= 0 || Video.Height() <= 0) {
    return "a loaded video has no size";
  }
  if (Video.Width() % 16 != 0 || Video.Height() % 16 != 0) {
    return "a frame size is not a multiple of 16";
  }
  if (bufferSize > std::numeric_limits<std::int32_t>::max()) {
    return "a frame buffer past 32 bits was opened";
  }
  if (Video.RGBBuffer() == nullptr) {
    return "a loaded video has no buffer";
  }
  if (TimesListed(&Video) != 1) {
    return "a loaded video is not listed exactly once";
  }
  // The negated comparison also catches NaN, which compares false with everything; isfinite adds
  // infinity.
  if (!(Video.FrameRate() > 0.0) || !std::isfinite(Video.FrameRate())) {
    return "the frame rate is not positive";
  }
  if (!(Video.FrameDuration() > 0.0) || !std::isfinite(Video.FrameDuration())) {
    return "the frame duration is not positive";
  }
  // The count is the index of the last frame, so -1 is valid and means headers without any frame.
  if (Video.FrameCount() < -1) {
    return "the frame count is below -1";
  }
  return {};
}

class Player {
public:
  Player(TVOK_TheoraVideo& Video, PlayOutcome& Outcome) : FVideo(Video), FOutcome(Outcome) {}

  void ConvertIfNew() {
    if (FVideo.CurrentFrame() != FLastConverted) {
      FVideo.ConvertFrame();
      FLastConverted = FVideo.CurrentFrame();
      ++FOutcome.Conversions;
    }
  }

  // Steps through every frame until playback has gone back to the start twice.
  void PlayTwice() {
    const std::int64_t frames = std::max<std::int64_t>(FVideo.FrameCount(), 0);
    // Allows two passes with some steps to spare: a FrameCount of 5 gives 2 * 7 + 16 = 30 steps. A
    // count of -1 was raised to 0 above and gives 20.
    const std::int64_t maxSteps = std::min<std::int64_t>(2 * (frames + 2) + 16, kMaxSteps);
    while (FOutcome.Loops < 2 && FOutcome.Steps < maxSteps) {
      VideoManager->UpdateAll(NextStep(FVideo));
      ++FOutcome.Steps;
      // NextStep is above zero, so a clock at exactly 0.0 after the update is taken as a return to
      // the start.
      if (FVideo.PlayTime() == 0.0) {
        ++FOutcome.Loops;
      }
      if (!CheckClock()) {
        return;
      }
      ConvertIfNew();
    }
  }

  // Advances the video directly, first by nothing and then far past the end. A failed clock check
  // returns before the frame is converted.
  void JumpFar() {
    FVideo.Advance(0.0);
    if (!CheckClock()) {
      return;
    }
    ConvertIfNew();
    FVideo.Advance(kFarJump);
    if (!CheckClock()) {
      return;
    }
    ConvertIfNew();
  }

private:
  // After any step the clock is back at the start or within the frame it shows.
  bool CheckClock() {
    const double playTime = FVideo.PlayTime();
    const double nextFrameTime = FVideo.NextFrameTime();
    // NaN has no order to compare, so such a step passes.
    if (std::isnan(playTime) || std::isnan(nextFrameTime)) {
      return true;
    }
    if (playTime != 0.0 && playTime > nextFrameTime) {
      FOutcome.Violation = "the clock ran past the frame it shows";
      return false;
    }
    if (FVideo.CurrentFrame() < -1) {
      FOutcome.Violation = "the current frame is below -1";
      return false;
    }
    return true;
  }

  TVOK_TheoraVideo& FVideo;
  PlayOutcome& FOutcome;
  // One below the lowest valid CurrentFrame, so the first ConvertIfNew converts even when no frame
  // is shown yet.
  std::int64_t FLastConverted = -2;
};

}  // namespace

// The result is finite and above zero in every case. With both times at 0.5 the difference of 0 is
// turned down and a FrameDuration of 0.125 is used instead.
double NextStep(const TVOK_TheoraVideo& Video) {
  double step = Video.NextFrameTime() - Video.PlayTime();
  if (!(step > 0.0) || !std::isfinite(step)) {
    step = Video.FrameDuration();
  }
  if (!(step > 0.0) || !std::isfinite(step)) {
    step = 1.0;
  }
  return step;
}

void SetUpVideoUnits() {
  // The initialiser of a static local runs once, so later calls do not replace VideoManager under
  // an open video.
  static const bool kDone = [] {
    VOK_TheoraVideo_Initialization();
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    CountFramesOnOpen = true;
    return true;
  }();
  (void)kDone;
}

PlayOutcome PlayVideo(TVOK_TheoraVideo& Video) {
  PlayOutcome outcome;
  outcome.Loaded = Video.Loaded();
  outcome.Width = Video.Width();
  outcome.Height = Video.Height();
  outcome.FrameCount = Video.FrameCount();
  outcome.Violation = OpenStateViolation(Video);
  if (outcome.Violation.empty() && Video.Loaded()) {
    Player player(Video, outcome);
    player.ConvertIfNew();
    player.PlayTwice();
    // CheckClock overwrites Violation without looking, so this test preserves the message from
    // PlayTwice.
    if (outcome.Violation.empty()) {
      player.JumpFar();
    }
  }
  return outcome;
}

PlayOutcome PlayBytes(const std::uint8_t* Data, std::size_t Size) {
  PlayOutcome outcome;
  {
    // The inner scope drops this reference before the list is examined below; until then the video
    // is rightly listed. The bytes are copied, so Data is needed only during the call.
    VideoHandle video(
        new TVOK_TheoraVideo("memory.ogv", MakeMemoryStream(std::vector<std::uint8_t>(Data, Data + Size))));
    outcome = PlayVideo(*video);
  }
  // Any entry counts, so a video the caller still holds open would be reported here too.
  if (outcome.Violation.empty() && !VideoManager->Videos().empty()) {
    outcome.Violation = "a released video is still listed";
  }
  return outcome;
}

}  // namespace VOK_Tests
