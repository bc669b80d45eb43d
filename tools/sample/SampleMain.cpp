// SPDX-License-Identifier: BSD-3-Clause
// vistrel-mksample: makes the sample video (the repository's videos/Vistrel.ogv by
// default); with --png FRAME FILE it writes one upright frame as a picture instead.

#include <cstdio>
#include <exception>
#include <string>

#include "tools/pictures/Png.h"
#include "tools/sample/SampleVideo.h"

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--png") {
      pictures::WritePng(argv[3], sample::DrawUprightFrame(std::stoi(argv[2])));
      return 0;
    }
    if (argc > 2) {
      std::fputs("usage: vistrel-mksample [OUT.ogv] | --png FRAME OUT.png\n", stderr);
      return 2;
    }
    sample::WriteSampleVideo(argc == 2 ? std::string(argv[1]) : std::string(VISTREL_SAMPLE_PATH));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vistrel-mksample: %s\n", error.what());
    return 1;
  }
  return 0;
}
