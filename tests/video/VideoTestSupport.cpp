#include "VideoTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include <ogg/ogg.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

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

#ifdef _WIN32
// Windows has no mkdtemp: a random name is tried until a folder of that name is made here.
TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / ("vistrel-video-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      FPath = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}
#else
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-video-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  FPath = pattern;
}
#endif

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

#ifdef _WIN32
namespace {

// The system's handle table, as ntdll's NtQuerySystemInformation gives it
// (SystemExtendedHandleInformation). GetProcessHandleCount would be simpler, but Wine
// answers it with 0.
struct HandleEntry {
  PVOID Object;
  ULONG_PTR ProcessId;
  ULONG_PTR Handle;
  ULONG GrantedAccess;
  USHORT CreatorBackTraceIndex;
  USHORT ObjectTypeIndex;
  ULONG Attributes;
  ULONG Reserved;
};
struct HandleTable {
  ULONG_PTR Count;
  ULONG_PTR Reserved;
  HandleEntry Entries[1];
};
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004L);
using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

}  // namespace

// Every kernel handle of the process; a file held open is one of them.
int OpenDescriptorCount() {
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) throw std::runtime_error("NtQuerySystemInformation is missing");
  std::vector<std::uint64_t> buffer(1 << 14);  // 8-byte aligned
  for (;;) {
    ULONG needed = 0;
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(buffer[0]));
    const LONG status = query(kSystemExtendedHandleInformation, buffer.data(), size, &needed);
    if (status == kInfoLengthMismatch && buffer.size() < (std::size_t{1} << 26)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) throw std::runtime_error("the handle table cannot be read");
    break;
  }
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  const ULONG_PTR self = GetCurrentProcessId();
  int count = 0;
  for (ULONG_PTR i = 0; i < table->Count; ++i) {
    if (table->Entries[i].ProcessId == self) ++count;
  }
  return count;
}
#else
int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}
#endif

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
