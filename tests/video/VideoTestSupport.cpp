#include "VideoTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <ogg/ogg.h>
#include <stdlib.h>

namespace {

class CountingStream final : public TVOK_ByteStream {
public:
  CountingStream(std::vector<std::uint8_t> bytes, StreamCounters& counters)
      : FBytes(std::move(bytes)), FCounters(counters) {}

  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t taken = std::min(count, FBytes.size() - FPosition);
    if (taken > 0) {
      std::memcpy(buffer, FBytes.data() + FPosition, taken);
    }
    FPosition += taken;
    FCounters.BytesRead += taken;
    if (taken == 0 && count > 0) {
      FCounters.ReachedEnd = true;
    }
    return taken;
  }

  void Rewind() override {
    FPosition = 0;
    ++FCounters.Rewinds;
  }

private:
  std::vector<std::uint8_t> FBytes;
  std::size_t FPosition = 0;
  StreamCounters& FCounters;
};

bool IsTheoraIdentification(const ogg_packet& packet) {
  return packet.bytes >= 7 && std::memcmp(packet.packet, "\x80theora", 7) == 0;
}

}  // namespace

std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::vector<std::uint8_t> Bytes,
                                                    StreamCounters& Counters) {
  return std::make_unique<CountingStream>(std::move(Bytes), Counters);
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-video-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  FPath = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

void WriteBytes(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!file) {
    throw std::runtime_error("cannot write " + Path);
  }
}

int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

ogvmaker::OgvSpec SmallSpec(int Frames) {
  ogvmaker::OgvSpec spec;
  spec.FrameWidth = 64;
  spec.FrameHeight = 48;
  spec.FpsNumerator = 8;
  spec.FpsDenominator = 1;
  spec.Frames = Frames;
  return spec;
}

void VideoTest::SetUp() {
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  CountFramesOnOpen = true;
}

void VideoTest::TearDown() {
  VideoManager.reset();
  CountFramesOnOpen = false;
}

VideoHandle VideoTest::OpenBytes(std::vector<std::uint8_t> Bytes, StreamCounters* Counters) {
  static StreamCounters unused;
  StreamCounters& counters = Counters != nullptr ? *Counters : unused;
  return VideoHandle(new TVOK_TheoraVideo("memory.ogv", MakeCountingStream(std::move(Bytes), counters)));
}

void AdvanceToNextFrame(TVOK_TheoraVideo& Video) {
  Video.Advance(Video.NextFrameTime() - Video.PlayTime());
}

int MarkerOfCurrentFrame(TVOK_TheoraVideo& Video, int PicX, int PicY) {
  Video.ConvertFrame();
  return ogvmaker::ReadFrameMarker(Video.YCbCr()[0], PicX, PicY);
}

std::vector<std::int64_t> FramesOfOneLoop(TVOK_TheoraVideo& Video) {
  std::vector<std::int64_t> frames{Video.CurrentFrame()};
  for (int step = 0; step < 100000; ++step) {
    AdvanceToNextFrame(Video);
    if (Video.PlayTime() == 0.0) {
      break;  // the end of the data rewound it
    }
    frames.push_back(Video.CurrentFrame());
  }
  return frames;
}

std::vector<PageFacts> ReadPages(const std::vector<std::uint8_t>& Bytes) {
  std::vector<PageFacts> pages;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(Bytes.size()));
  std::memcpy(buffer, Bytes.data(), Bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(Bytes.size()));

  ogg_stream_state theora{};
  bool haveTheora = false;
  int packetsDone = 0;
  std::size_t offset = 0;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    PageFacts facts;
    facts.Offset = offset;
    facts.HeaderLength = static_cast<std::size_t>(page.header_len);
    facts.End = offset + facts.HeaderLength + static_cast<std::size_t>(page.body_len);
    facts.Serial = ogg_page_serialno(&page);
    offset = facts.End;
    if (!haveTheora && ogg_page_bos(&page) != 0) {
      ogg_stream_state candidate;
      ogg_stream_init(&candidate, facts.Serial);
      ogg_stream_pagein(&candidate, &page);
      ogg_packet first;
      if (ogg_stream_packetout(&candidate, &first) > 0 && IsTheoraIdentification(first)) {
        ogg_stream_reset(&candidate);
        theora = candidate;
        haveTheora = true;
      } else {
        ogg_stream_clear(&candidate);
      }
    }
    if (haveTheora && facts.Serial == theora.serialno) {
      facts.TheoraStream = true;
      ogg_stream_pagein(&theora, &page);
      ogg_packet packet;
      while (ogg_stream_packetout(&theora, &packet) > 0) {
        ++packetsDone;
      }
    }
    facts.TheoraPacketsDone = packetsDone;
    pages.push_back(facts);
  }
  if (haveTheora) {
    ogg_stream_clear(&theora);
  }
  ogg_sync_clear(&sync);
  return pages;
}

void FixPageChecksum(std::vector<std::uint8_t>& Bytes, const PageFacts& Page) {
  ogg_page page;
  page.header = Bytes.data() + Page.Offset;
  page.header_len = static_cast<long>(Page.HeaderLength);
  page.body = page.header + Page.HeaderLength;
  page.body_len = static_cast<long>(Page.End - Page.Offset - Page.HeaderLength);
  ogg_page_checksum_set(&page);
}

std::vector<std::uint8_t> WithoutStream(const std::vector<std::uint8_t>& Bytes, int Serial) {
  std::vector<std::uint8_t> kept;
  for (const PageFacts& page : ReadPages(Bytes)) {
    if (page.Serial != Serial) {
      kept.insert(kept.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(page.Offset),
                  Bytes.begin() + static_cast<std::ptrdiff_t>(page.End));
    }
  }
  return kept;
}
