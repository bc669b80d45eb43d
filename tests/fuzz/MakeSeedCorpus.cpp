// SPDX-License-Identifier: BSD-3-Clause
// vistrel-fuzz-seeds FOLDER: writes the seed corpus of the video fuzz target.
// Names starting with "play-" are files that open and loop; "still-" ones open but hold
// no frame; "refuse-" ones must not open.
// The seeds are tiny (one setup header, a few small frames each) so that the fuzzer
// spends its time on the structure around them.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/ogvmaker/OgvMaker.h"

namespace {

struct Seed {
  const char* Name;
  ogvmaker::OgvParams Spec;
};

ogvmaker::OgvParams Small() {
  return ogvmaker::OgvParams{
      .FrameWidth = 32, .FrameHeight = 32, .Frames = 4, .KeyframeInterval = 2, .Quality = 8};
}

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const char* name, auto change) {
    ogvmaker::OgvParams spec = Small();
    change(spec);
    seeds.push_back({name, spec});
  };
  add("play-basic.ogv", [](ogvmaker::OgvParams&) {});
  add("play-422.ogv", [](ogvmaker::OgvParams& s) { s.PixelFormat = TH_PF_422; });
  add("play-444.ogv", [](ogvmaker::OgvParams& s) { s.PixelFormat = TH_PF_444; });
  add("play-stream-before.ogv", [](ogvmaker::OgvParams& s) { s.StreamBefore = true; });
  add("play-stream-before-422.ogv", [](ogvmaker::OgvParams& s) {
    s.StreamBefore = true;
    s.PixelFormat = TH_PF_422;
  });
  add("play-stream-before-444.ogv", [](ogvmaker::OgvParams& s) {
    s.StreamBefore = true;
    s.PixelFormat = TH_PF_444;
  });
  add("play-chained.ogv", [](ogvmaker::OgvParams& s) {
    s.Chained = true;
    s.Frames = 2;
  });
  add("play-chained-stream-before-444.ogv", [](ogvmaker::OgvParams& s) {
    s.Chained = true;
    s.StreamBefore = true;
    s.PixelFormat = TH_PF_444;
    s.Frames = 2;
  });
  add("play-second-theora.ogv", [](ogvmaker::OgvParams& s) { s.SecondTheora = true; });
  add("play-duplicates.ogv", [](ogvmaker::OgvParams& s) { s.DuplicateFrames = {1, 3}; });
  add("play-paged.ogv", [](ogvmaker::OgvParams& s) {
    s.OnePacketPerPage = false;
    s.Frames = 6;
  });
  add("play-picture-region.ogv", [](ogvmaker::OgvParams& s) {
    s.FrameWidth = 48;
    s.PicX = 3;
    s.PicY = 5;
    s.PicWidth = 37;
    s.PicHeight = 21;
  });
  add("play-slow-rate.ogv", [](ogvmaker::OgvParams& s) {
    s.FpsNumerator = 1;
    s.FpsDenominator = 1000;
  });
  add("play-fast-rate.ogv", [](ogvmaker::OgvParams& s) {
    s.FpsNumerator = 4000000000u;
    s.FpsDenominator = 1;
  });
  add("still-headers-only.ogv", [](ogvmaker::OgvParams& s) { s.HeadersOnly = true; });
  add("refuse-cut-in-setup.ogv", [](ogvmaker::OgvParams& s) { s.CutAfter = 400; });
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vistrel-fuzz-seeds FOLDER\n", stderr);
    return 2;
  }
  try {
    for (const Seed& seed : Seeds()) {
      ogvmaker::WriteOgv(std::string(argv[1]) + "/" + seed.Name, seed.Spec);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
