// SPDX-License-Identifier: BSD-3-Clause
// vistrel-fuzz-seeds FOLDER [COUNT_FOLDER]: writes the seed corpus of the video fuzz
// target, and that of the frame count target when a second folder is given.
// Names starting with "play-" are files that open and loop; "still-" ones open but hold
// no frame; "refuse-" ones must not open. The frame count seeds are files of several
// streams and links, and damaged ones: pages lost, spoilt or cut, garbage between pages.
// The seeds are tiny (one setup header, a few small frames each) so that the fuzzer
// spends its time on the structure around them.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "tests/fuzz/OggPageTools.h"
#include "tests/support/Bytes.h"
#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"

namespace VOK_Tests {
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
  auto add = [&](const char* Name, auto Change) {
    ogvmaker::OgvParams spec = Small();
    Change(spec);
    seeds.push_back({Name, spec});
  };
  add("play-basic.ogv", [](ogvmaker::OgvParams&) {});
  add("play-422.ogv", [](ogvmaker::OgvParams& Spec) { Spec.PixelFormat = TH_PF_422; });
  add("play-444.ogv", [](ogvmaker::OgvParams& Spec) { Spec.PixelFormat = TH_PF_444; });
  add("play-stream-before.ogv", [](ogvmaker::OgvParams& Spec) { Spec.StreamBefore = true; });
  add("play-stream-before-422.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.StreamBefore = true;
    Spec.PixelFormat = TH_PF_422;
  });
  add("play-stream-before-444.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.StreamBefore = true;
    Spec.PixelFormat = TH_PF_444;
  });
  add("play-chained.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.Chained = true;
    Spec.Frames = 2;
  });
  add("play-chained-stream-before-444.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.Chained = true;
    Spec.StreamBefore = true;
    Spec.PixelFormat = TH_PF_444;
    Spec.Frames = 2;
  });
  add("play-second-theora.ogv", [](ogvmaker::OgvParams& Spec) { Spec.SecondTheora = true; });
  add("play-duplicates.ogv", [](ogvmaker::OgvParams& Spec) { Spec.DuplicateFrames = {1, 3}; });
  add("play-paged.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.OnePacketPerPage = false;
    Spec.Frames = 6;
  });
  add("play-picture-region.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.FrameWidth = 48;
    Spec.PicX = 3;
    Spec.PicY = 5;
    Spec.PicWidth = 37;
    Spec.PicHeight = 21;
  });
  add("play-slow-rate.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.FpsNumerator = 1;
    Spec.FpsDenominator = 1000;
  });
  add("play-fast-rate.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.FpsNumerator = 4000000000u;
    Spec.FpsDenominator = 1;
  });
  // Damaged files: a page lost, and a keyframe lost or spoilt with more than 2^shift frames
  // after the keyframe before it, where libtheora's granule position steps back.
  add("play-page-dropped.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.Frames = 6;
    Spec.DroppedPages = {2};
  });
  add("play-keyframe-lost-shift3.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.Frames = 20;
    Spec.KeyframeInterval = 8;
    Spec.KeyframeGranuleShift = 3;
    Spec.DroppedPages = {8};
  });
  add("play-keyframe-spoilt-shift3-duplicates.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.Frames = 20;
    Spec.KeyframeInterval = 8;
    Spec.KeyframeGranuleShift = 3;
    Spec.DuplicateFrames = {9, 10};
    Spec.SpoiltPages = {8};
  });
  add("play-keyframe-lost-shift6.ogv", [](ogvmaker::OgvParams& Spec) {
    Spec.Frames = 140;
    Spec.KeyframeInterval = 63;
    Spec.KeyframeGranuleShift = 6;
    Spec.DroppedPages = {63};
  });
  add("still-headers-only.ogv", [](ogvmaker::OgvParams& Spec) { Spec.HeadersOnly = true; });
  add("refuse-cut-in-setup.ogv", [](ogvmaker::OgvParams& Spec) { Spec.CutAfter = 400; });
  return seeds;
}

// A page of the stream: lacing values, then the bytes they measure.
void AppendPage(Bytes& Out, int Serial, std::uint32_t PageNo, std::uint8_t Flags,
                const std::vector<std::uint8_t>& Lacing, const Bytes& Body) {
  Bytes page(kPageHeaderSize, 0);
  page[0] = 'O', page[1] = 'g', page[2] = 'g', page[3] = 'S';
  page[5] = Flags;
  for (int i = 0; i < 4; ++i) {
    page[14 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(Serial) >> (8 * i));
    page[18 + i] = static_cast<std::uint8_t>(PageNo >> (8 * i));
  }
  page[26] = static_cast<std::uint8_t>(Lacing.size());
  page.insert(page.end(), Lacing.begin(), Lacing.end());
  page.insert(page.end(), Body.begin(), Body.end());
  FixChecksums(page);
  Out.insert(Out.end(), page.begin(), page.end());
}

// The Theora stream alone, its packets laid out again on pages of Segments lacing values
// each: most packets then run over pages, and pages end inside packets and between them.
Bytes RePaged(const Bytes& File, std::size_t Segments) {
  constexpr std::uint8_t kContinued = 1, kFirst = 2, kLast = 4;
  const OggFile file = ReadOgg(File);
  int serial = 0;
  for (const OggPage& page : file.Pages) {
    if (page.TheoraStream) {
      serial = page.Serial;
      break;
    }
  }
  std::vector<std::uint8_t> lacing;
  Bytes body;
  for (const OggPacket& packet : file.Packets.at(serial)) {
    std::size_t left = packet.Bytes.size();
    do {
      lacing.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(left, 255)));
      left -= lacing.back();
    } while (lacing.back() == 255);
    body.insert(body.end(), packet.Bytes.begin(), packet.Bytes.end());
  }
  Bytes out;
  std::size_t bodyAt = 0;
  for (std::size_t first = 0; first < lacing.size(); first += Segments) {
    const std::size_t last = std::min(first + Segments, lacing.size());
    const std::vector<std::uint8_t> part(lacing.begin() + static_cast<long>(first),
                                         lacing.begin() + static_cast<long>(last));
    std::size_t size = 0;
    for (const std::uint8_t value : part) {
      size += value;
    }
    const std::uint8_t flags = (first == 0 ? kFirst : 0) |
                               (first > 0 && lacing[first - 1] == 255 ? kContinued : 0) |
                               (last == lacing.size() ? kLast : 0);
    AppendPage(out, serial, static_cast<std::uint32_t>(first / Segments), flags, part,
               Bytes(body.begin() + static_cast<long>(bodyAt), body.begin() + static_cast<long>(bodyAt + size)));
    bodyAt += size;
  }
  return out;
}

using Damage = std::function<void(Bytes&)>;

void DropPage(Bytes& File, std::size_t Index) {
  const PageSpan page = FindPages(File).at(Index);
  File.erase(File.begin() + static_cast<long>(page.Offset), File.begin() + static_cast<long>(page.End()));
}

void SpoilChecksum(Bytes& File, std::size_t Index) {
  File.at(FindPages(File).at(Index).Offset + kChecksumOffset) ^= 0x5A;
}

void GarbageBetweenPages(Bytes& File) {
  const auto pages = FindPages(File);
  const Bytes junk{'O', 'g', 'g', 'S', 0x00, 'O', 'g'};
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
    File.insert(File.begin() + static_cast<long>(page->Offset), junk.begin(), junk.end());
  }
}

struct CountSeed {
  const char* Name;
  ogvmaker::OgvParams Spec;
  std::size_t Segments = 0;  // re-paged with this many lacing values a page when not 0
  Damage Change = {};
};

std::vector<CountSeed> CountSeeds() {
  std::vector<CountSeed> seeds;
  for (const VOK_Tests::Seed& seed : VOK_Tests::Seeds()) {
    seeds.push_back({seed.Name, seed.Spec});
  }
  // Keyframes of a few hundred bytes: on pages of three lacing values they run over pages.
  ogvmaker::OgvParams small = Small();
  small.FrameWidth = 64;
  small.FrameHeight = 64;
  small.Quality = 40;
  small.Frames = 6;
  seeds.push_back({"repaged.ogv", small, 3});
  seeds.push_back({"repaged-page-lost.ogv", small, 3, [](Bytes& File) { DropPage(File, 6); }});
  seeds.push_back({"repaged-bad-checksum.ogv", small, 3, [](Bytes& File) { SpoilChecksum(File, 5); }});
  seeds.push_back({"repaged-garbage.ogv", small, 3, GarbageBetweenPages});
  seeds.push_back({"repaged-cut.ogv", small, 3, [](Bytes& File) { File.resize(File.size() - 20); }});
  seeds.push_back({"repaged-wide-pages.ogv", small, 40});
  return seeds;
}

void WriteCountSeeds(const std::string& Folder) {
  for (const CountSeed& seed : CountSeeds()) {
    Bytes bytes = ogvmaker::MakeOgv(seed.Spec);
    if (seed.Segments != 0) {
      bytes = RePaged(bytes, seed.Segments);
    }
    if (seed.Change) {
      seed.Change(bytes);
    }
    WriteBytes(Folder + "/" + seed.Name, bytes);
  }
}

}  // namespace
}  // namespace VOK_Tests

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: vistrel-fuzz-seeds FOLDER [COUNT_FOLDER]\n", stderr);
    return 2;
  }
  try {
    for (const VOK_Tests::Seed& seed : VOK_Tests::Seeds()) {
      ogvmaker::WriteOgv(std::string(argv[1]) + "/" + seed.Name, seed.Spec);
    }
    if (argc == 3) {
      VOK_Tests::WriteCountSeeds(argv[2]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
