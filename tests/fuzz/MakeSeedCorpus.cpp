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

using Bytes = std::vector<std::uint8_t>;

// A page of the stream: lacing values, then the bytes they measure.
void AppendPage(Bytes& out, int serial, std::uint32_t pageNo, std::uint8_t flags,
                const std::vector<std::uint8_t>& lacing, const Bytes& body) {
  Bytes page(kPageHeaderSize, 0);
  page[0] = 'O', page[1] = 'g', page[2] = 'g', page[3] = 'S';
  page[5] = flags;
  for (int i = 0; i < 4; ++i) {
    page[14 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(serial) >> (8 * i));
    page[18 + i] = static_cast<std::uint8_t>(pageNo >> (8 * i));
  }
  page[26] = static_cast<std::uint8_t>(lacing.size());
  page.insert(page.end(), lacing.begin(), lacing.end());
  page.insert(page.end(), body.begin(), body.end());
  FixChecksums(page);
  out.insert(out.end(), page.begin(), page.end());
}

// The Theora stream alone, its packets laid out again on pages of Segments lacing values
// each: most packets then run over pages, and pages end inside packets and between them.
Bytes RePaged(const Bytes& bytes, std::size_t segments) {
  constexpr std::uint8_t kContinued = 1, kFirst = 2, kLast = 4;
  const OggFile file = ReadOgg(bytes);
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
  for (std::size_t first = 0; first < lacing.size(); first += segments) {
    const std::size_t last = std::min(first + segments, lacing.size());
    const std::vector<std::uint8_t> part(lacing.begin() + static_cast<long>(first),
                                         lacing.begin() + static_cast<long>(last));
    std::size_t size = 0;
    for (const std::uint8_t value : part) {
      size += value;
    }
    const std::uint8_t flags = (first == 0 ? kFirst : 0) |
                               (first > 0 && lacing[first - 1] == 255 ? kContinued : 0) |
                               (last == lacing.size() ? kLast : 0);
    AppendPage(out, serial, static_cast<std::uint32_t>(first / segments), flags, part,
               Bytes(body.begin() + static_cast<long>(bodyAt), body.begin() + static_cast<long>(bodyAt + size)));
    bodyAt += size;
  }
  return out;
}

using Damage = std::function<void(Bytes&)>;

void DropPage(Bytes& bytes, std::size_t index) {
  const PageSpan page = FindPages(bytes).at(index);
  bytes.erase(bytes.begin() + static_cast<long>(page.Offset), bytes.begin() + static_cast<long>(page.End()));
}

void SpoilChecksum(Bytes& bytes, std::size_t index) {
  bytes.at(FindPages(bytes).at(index).Offset + kChecksumOffset) ^= 0x5A;
}

void GarbageBetweenPages(Bytes& bytes) {
  const auto pages = FindPages(bytes);
  const Bytes junk{'O', 'g', 'g', 'S', 0x00, 'O', 'g'};
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
    bytes.insert(bytes.begin() + static_cast<long>(page->Offset), junk.begin(), junk.end());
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
  seeds.push_back({"repaged-page-lost.ogv", small, 3, [](Bytes& b) { DropPage(b, 6); }});
  seeds.push_back({"repaged-bad-checksum.ogv", small, 3, [](Bytes& b) { SpoilChecksum(b, 5); }});
  seeds.push_back({"repaged-garbage.ogv", small, 3, GarbageBetweenPages});
  seeds.push_back({"repaged-cut.ogv", small, 3, [](Bytes& b) { b.resize(b.size() - 20); }});
  seeds.push_back({"repaged-wide-pages.ogv", small, 40});
  return seeds;
}

void WriteCountSeeds(const std::string& folder) {
  for (const CountSeed& seed : CountSeeds()) {
    Bytes bytes = ogvmaker::MakeOgv(seed.Spec);
    if (seed.Segments != 0) {
      bytes = RePaged(bytes, seed.Segments);
    }
    if (seed.Change) {
      seed.Change(bytes);
    }
    WriteBytes(folder + "/" + seed.Name, bytes);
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
