// SPDX-License-Identifier: BSD-3-Clause
// vistrel-pictures: draws the About picture, the application icon and the icon at the
// theme's larger sizes (VistrelIcon48.png, ...) into a folder (the repository's resources/
// folder by default).
//   vistrel-pictures [OUTPUT-FOLDER]
//   vistrel-pictures ico FILE.ico     the Windows icon file, every size of kIcoSizes
//   vistrel-pictures installer FOLDER the installer's pictures, InstallerSide.bmp and
//                                     InstallerHeader.bmp

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pictures/Bmp.h"
#include "tools/pictures/Ico.h"
#include "tools/pictures/Motif.h"
#include "tools/pictures/Png.h"

namespace {

void WritePictures(const std::string& Folder) {
  pictures::WritePng(Folder + "/AboutPicture.png", pictures::DrawAboutPicture());
  pictures::WritePng(Folder + "/VistrelIcon.png", pictures::DrawIcon());
  for (const int size : pictures::kThemeIconSizes) {
    pictures::WritePng(Folder + "/VistrelIcon" + std::to_string(size) + ".png", pictures::DrawIconAt(size));
  }
}

void WriteIconFile(const std::string& Path) {
  std::vector<pictures::Canvas> images;
  for (const int size : pictures::kIcoSizes) {
    images.push_back(pictures::DrawIconAt(size));
  }
  pictures::WriteIco(Path, images);
}

// Both pictures are drawn opaque; a bitmap takes a matte all the same.
void WriteInstallerPictures(const std::string& Folder) {
  constexpr pictures::Rgba kWhite = pictures::Opaque(255, 255, 255);
  pictures::WriteBmp(Folder + "/InstallerSide.bmp", pictures::DrawInstallerSide(), kWhite);
  pictures::WriteBmp(Folder + "/InstallerHeader.bmp", pictures::DrawInstallerHeader(), kWhite);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc >= 2 ? std::string_view(argv[1]) : std::string_view();
  const bool icon = command == "ico", installer = command == "installer";
  if (((icon || installer) && argc != 3) || (!icon && !installer && argc > 2)) {
    std::fputs(
        "usage: vistrel-pictures [OUTPUT-FOLDER]\n       vistrel-pictures ico FILE.ico\n"
        "       vistrel-pictures installer FOLDER\n",
        stderr);
    return 2;
  }
  try {
    if (icon) {
      WriteIconFile(argv[2]);
    } else if (installer) {
      WriteInstallerPictures(argv[2]);
    } else {
      WritePictures(argc == 2 ? std::string(argv[1]) : std::string(VISTREL_RESOURCES_DIR));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vistrel-pictures: %s\n", error.what());
    return 1;
  }
  return 0;
}
