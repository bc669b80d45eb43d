// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The five-line description of an open video that the player shows as its tooltip and
// the probe prints.

#include <string>

class TVOK_TheoraVideo;

// "Filename: ", "Size: WxH", "Frame Count: ", "FPS: " and "Duration: " lines, each but
// the last ended by a carriage return alone. The file name is the file-name part of
// VideoFile, the name the video was asked for (not its resolved path). The frame rate is
// truncated toward zero, with a defined result for infinite or NaN rates.
std::string VideoHintText(const std::string& VideoFile, const TVOK_TheoraVideo& Video);
