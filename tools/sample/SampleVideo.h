// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The sample video videos/Vistrel.ogv: the fish of the About picture swimming through
// water with bubbles under the program's name, with a frame counter. The player shows
// every file of this name turned a quarter turn clockwise, so each frame is stored turned
// a quarter turn counter-clockwise and comes out upright on screen.
//
// No mark in the picture tells a program which frame it is: every frame is drawn anew and
// the scene moves from each frame to the next, so a decoded frame is told by the drawing it
// is nearest to (EncoderInput).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/Drawing.h"

namespace sample {

inline constexpr int kSide = 480;
inline constexpr int kFrames = 300;
inline constexpr std::uint32_t kFpsNumerator = 30000;
inline constexpr std::uint32_t kFpsDenominator = 1001;
inline constexpr int kQuality = 32;  // libtheora's 0..63
inline constexpr int kKeyframeInterval = 150;
inline constexpr int kSerialNumber = 0x56495354;

// Frame `frame` as it is meant to be seen (upright), opaque RGB. Every movement repeats
// after kFrames frames, so the loop has no visible seam.
pictures::Canvas DrawUprightFrame(int frame);
// The picture turned a quarter turn counter-clockwise: the upright top row becomes the
// stored left column, read from the bottom up.
pictures::Canvas TurnCounterClockwise(const pictures::Canvas& upright);

// A frame as the encoder takes it: turned, in BT.601 studio range, with chroma halved
// both ways (the rounded mean of each 2 x 2 block).
struct Planes {
  std::vector<std::uint8_t> Y, Cb, Cr;
};
Planes EncoderInput(int frame);

// The whole file. Deterministic: the same bytes on every run.
std::vector<std::uint8_t> MakeSampleVideo();
// Throws std::runtime_error when the file cannot be written.
void WriteSampleVideo(const std::string& path);

}  // namespace sample
