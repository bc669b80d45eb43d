// SPDX-License-Identifier: BSD-3-Clause
// Damaged files as a bad disk or a cut download leaves them: a page lost or spoilt, a
// keyframe lost, a packet the decoder refuses, at keyframe granule shifts 3 and 6. Every
// frame that reaches the decoder is shown, one frame period after the one before it: none
// goes back, none is passed over unless the clock is past it, and the video plays to its
// last frame before it starts over.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "VideoFixture.h"
#include "tests/support/OggFile.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

using ogvmaker::OgvParams;

enum class Damage { PageDropped, ChecksumSpoilt, PacketRefused };

struct DamageCase {
  const char* Name;
  Damage Kind;
  int Shift;
  int KeyframeInterval;
  int Frames;
  int Packet;  // the data packet lost or refused
  std::vector<int> Duplicates = {};
};

void PrintTo(const DamageCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::vector<std::uint8_t> DamagedFile(const DamageCase& Case) {
  OgvParams spec = SmallSpec(Case.Frames);
  spec.KeyframeInterval = Case.KeyframeInterval;
  spec.KeyframeGranuleShift = Case.Shift;
  spec.DuplicateFrames = Case.Duplicates;
  switch (Case.Kind) {
    case Damage::PageDropped:
      spec.DroppedPages = {Case.Packet};
      break;
    case Damage::ChecksumSpoilt:
      spec.SpoiltPages = {Case.Packet};
      break;
    case Damage::PacketRefused:
      return WithPacketRefused(ogvmaker::MakeOgv(spec), Case.Packet);
  }
  return ogvmaker::MakeOgv(spec);
}

class DamagedFileTest : public VideoTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, EveryFrameLeftIsShownInTurnToTheEnd) {
  const DamageCase& param = GetParam();
  VideoHandle video = OpenBytes(DamagedFile(param));
  ASSERT_TRUE(video->Loaded());
  ASSERT_EQ(video->FrameCount(), param.Frames - 2);  // one data packet fewer
  const double rate = video->FrameRate();

  // Quarter frames: each frame comes due before it is over, so none may be passed over.
  std::vector<std::int64_t> shown{video->CurrentFrame()};
  std::vector<int> markers{MarkerOfCurrentFrame(*video)};
  double lastPlayTime = 0.0;
  for (int step = 0; step < 100000; ++step) {
    video->Advance(video->FrameDuration() / 4);
    if (video->PlayTime() == 0.0) {
      break;  // the end of the data rewound it
    }
    lastPlayTime = video->PlayTime();
    ASSERT_LE(video->PlayTime(), video->NextFrameTime()) << "the clock ran past the frame it shows";
    if (video->CurrentFrame() != shown.back()) {
      ASSERT_GT(video->CurrentFrame(), shown.back()) << "at " << video->PlayTime() << " s";
      // 8 frames a second: every frame time is exact.
      ASSERT_LE(static_cast<double>(video->CurrentFrame()) / rate, video->PlayTime()) << "a frame came early";
      shown.push_back(video->CurrentFrame());
      markers.push_back(MarkerOfCurrentFrame(*video));
    }
  }
  // A duplicate repeats the frame before it: the frame after it is the next one shown.
  std::vector<std::int64_t> expected;
  for (std::int64_t frame = 0; frame <= video->FrameCount(); ++frame) {
    const int packet = static_cast<int>(frame < param.Packet ? frame : frame + 1);
    if (std::find(param.Duplicates.begin(), param.Duplicates.end(), packet) == param.Duplicates.end()) {
      expected.push_back(frame);
    }
  }
  EXPECT_EQ(shown, expected);
  EXPECT_GE(lastPlayTime, video->Duration()) << "the video was cut short";

  // The pictures: each frame's own until the damage, and from the next keyframe on (whose
  // picture is whole again) the frame one on, the one lost being left out.
  const int nextKeyframe = (param.Packet / param.KeyframeInterval + 1) * param.KeyframeInterval;
  for (std::size_t at = 0; at < shown.size() && at < markers.size(); ++at) {
    const int frame = static_cast<int>(shown[at]);
    if (frame < param.Packet) {
      EXPECT_EQ(markers[at], frame);
    } else if (frame >= nextKeyframe - 1) {
      EXPECT_EQ(markers[at], frame + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"PageDropped", Damage::PageDropped, 6, 63, 140, 20},
        DamageCase{"ChecksumSpoilt", Damage::ChecksumSpoilt, 6, 63, 140, 20},
        DamageCase{"KeyframeLostShift6", Damage::PageDropped, 6, 63, 140, 63},
        DamageCase{"KeyframeSpoiltShift6", Damage::ChecksumSpoilt, 6, 63, 140, 63},
        DamageCase{"KeyframeLostShift3", Damage::PageDropped, 3, 8, 40, 8},
        DamageCase{"KeyframeLostShift6ThenDuplicates", Damage::PageDropped, 6, 63, 140, 63, {70, 71, 100, 130}},
        DamageCase{"KeyframeSpoiltShift3", Damage::ChecksumSpoilt, 3, 8, 40, 16},
        // Duplicates where the granule position steps back, right after a frame shown.
        DamageCase{"KeyframeLostShift3ThenDuplicates", Damage::PageDropped, 3, 8, 40, 8, {9, 10}},
        DamageCase{"PacketRefusedShift3", Damage::PacketRefused, 3, 8, 40, 5},
        DamageCase{"KeyframeRefusedShift6", Damage::PacketRefused, 6, 63, 140, 63}),
    [](const ::testing::TestParamInfo<DamageCase>& Info) { return Info.param.Name; });

}  // namespace
}  // namespace VOK_Tests
