// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Opens bytes as a video from memory and plays them through twice, checking on the way
// what must hold for any input. Shared by the fuzz target and the replay of its corpus
// and reproducers in the ordinary test suite.

#include <cstddef>
#include <cstdint>
#include <string>

class TVOK_TheoraVideo;

namespace VOK_Tests {

struct PlayOutcome {
  bool Loaded = false;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int64_t FrameCount = 0;
  int Loops = 0;          // times playback went back to the start
  int Steps = 0;          // clock steps taken
  int Conversions = 0;    // frames converted
  std::string Violation;  // empty when every check held
};

// Colour tables, VideoManager and CountFramesOnOpen, once per process.
void SetUpVideoUnits();

// Needs SetUpVideoUnits. Leaves VideoManager's list as it found it (empty).
PlayOutcome PlayBytes(const std::uint8_t* Data, std::size_t Size);

// The same checks and playing for a video opened elsewhere (from a file, say); the
// caller keeps its reference. The video is advanced through VideoManager, so it should
// be the only one listed.
PlayOutcome PlayVideo(TVOK_TheoraVideo& Video);

// The clock step that reaches the video's next frame, or one frame period (or one
// second) when that is no step forward.
double NextStep(const TVOK_TheoraVideo& Video);

}  // namespace VOK_Tests
