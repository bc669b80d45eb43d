// SPDX-License-Identifier: BSD-3-Clause
// vistrel-pictures: draws the About picture, the application icon and the icon at the
// theme's larger sizes (VistrelIcon48.png, ...) into a folder (the repository's resources/
// folder by default).

#include <cstdio>
#include <exception>
#include <string>

#include "tools/pictures/Motif.h"
#include "tools/pictures/Png.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("usage: vistrel-pictures [OUTPUT-FOLDER]\n", stderr);
    return 2;
  }
  const std::string folder = argc == 2 ? std::string(argv[1]) : std::string(VISTREL_RESOURCES_DIR);
  try {
    pictures::WritePng(folder + "/AboutPicture.png", pictures::DrawAboutPicture());
    pictures::WritePng(folder + "/VistrelIcon.png", pictures::DrawIcon());
    for (const int size : pictures::kThemeIconSizes) {
      pictures::WritePng(folder + "/VistrelIcon" + std::to_string(size) + ".png", pictures::DrawIconAt(size));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vistrel-pictures: %s\n", error.what());
    return 1;
  }
  return 0;
}
