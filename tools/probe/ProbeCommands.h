// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The probe's three commands. Each opens its file as the player does (the video manager
// exists, frames are counted) but takes the path as given, and reports failures by throwing
// TProbeError with the one line to show.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/probe/ProbeError.h"

// The five hint lines, one a line.
void ProbeInfo(const std::string& File, std::ostream& Out);

// Writes Dir/frame_NNNNNN.ppm for each frame accepted while the clock steps from frame to
// frame, whose number lies in [First, First + Count), up to the end of the data.
void ProbeFrames(const std::string& File, const std::string& Dir, std::int64_t First,
                 std::optional<std::int64_t> Count);

// Times opening, decoding and both conversions over every frame, best of Repeat passes.
void ProbeBench(const std::string& File, int Repeat, std::ostream& Out);
