// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the Windows tests of files and videos share: a fresh folder under %TEMP% (a path
// with a drive letter), removed afterwards, and the small video they write into it.

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"

namespace VOK_Tests {

inline ogvmaker::OgvParams SmallSpec() {
  return ogvmaker::OgvParams{.FrameWidth = 64, .FrameHeight = 48, .Frames = 4};
}

// A fixture's folder: the folder, its path, and the path with a trailing backslash.
struct WindowsTempFolder {
  const TempFolder FTemp{"vistrel-windows"};
  const std::filesystem::path FFolder = FTemp.Path();
  const std::string FPath = FFolder.string() + "\\";  // FFolder with a trailing backslash
};

}  // namespace VOK_Tests
