// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The probe's three commands. Each opens its file as the player does (the video manager
// exists, frames are counted) but takes the path as given, and reports failures by throwing
// TProbeError with the one line to show.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/probe/ProbeError.h"

// The largest frame width and height `frames` writes unless told otherwise: the texture
// size limit of common OpenGL implementations, so by default the probe writes the frames
// of what the player can show, and a forged header cannot make it write gigabytes.
inline constexpr std::int64_t kDefaultMaxFrameSide = 16384;

// The five hint lines, one a line.
void ProbeInfo(const std::string& File, std::ostream& Out);

// One JSON document describing every file, in the order given: its streams and, for the
// Theora stream the player plays, its header and what info prints. A file that cannot be
// opened or played gets an entry with its error. True when every file could be played.
bool ProbeInfoJson(const std::vector<std::string>& Files, std::ostream& Out);

// Writes Dir/frame_NNNNNN.ppm for each frame accepted while the clock steps from frame to
// frame, whose number lies in [First, First + Count), up to the end of the data. A frame
// wider or taller than MaxSide is refused before anything is decoded or written.
void ProbeFrames(const std::string& File, const std::string& Dir, std::int64_t First,
                 std::optional<std::int64_t> Count, std::int64_t MaxSide);

// Times opening, decoding and both conversions over every frame, best of Repeat passes.
void ProbeBench(const std::string& File, int Repeat, std::ostream& Out);
