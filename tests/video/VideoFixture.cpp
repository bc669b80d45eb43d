// SPDX-License-Identifier: BSD-3-Clause
#include "VideoFixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <ogg/ogg.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace VOK_Tests {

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
  // Declared with one entry, but Count entries follow in the buffer, so the loop in
  // OpenDescriptorCount indexes past the first.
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
  if (query == nullptr) {
    throw std::runtime_error("NtQuerySystemInformation is missing");
  }
  // 16384 elements of 8 bytes, so the first query offers 128 KiB.
  std::vector<std::uint64_t> buffer(1 << 14);  // 8-byte aligned
  for (;;) {
    ULONG needed = 0;
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(buffer[0]));
    const LONG status = query(kSystemExtendedHandleInformation, buffer.data(), size, &needed);
    // The table covers the whole system and its size is not known beforehand, so the buffer
    // doubles until it fits. At 2^26 elements (512 MiB) the growth stops and the mismatch status
    // falls through to the throw below; that size still fits a ULONG.
    if (status == kInfoLengthMismatch && buffer.size() < (std::size_t{1} << 26)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) {
      throw std::runtime_error("the handle table cannot be read");
    }
    break;
  }
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  const ULONG_PTR self = GetCurrentProcessId();
  int count = 0;
  for (ULONG_PTR i = 0; i < table->Count; ++i) {
    if (table->Entries[i].ProcessId == self) {
      ++count;
    }
  }
  return count;
}
#else
int OpenDescriptorCount() {
  int count = 0;
  // Listing the directory takes a descriptor of its own, which is counted too. It adds the same
  // amount to each call, so compare two counts rather than reading one as absolute.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}
#endif

ogvmaker::OgvParams SmallSpec(int Frames) {
  return ogvmaker::OgvParams{
      .FrameWidth = 64,
      .FrameHeight = 48,
      .FpsNumerator = 8,
      .FpsDenominator = 1,
      .Frames = Frames,
  };
}

void VideoTest::SetUp() {
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  CountFramesOnOpen = true;
}

// CountFramesOnOpen is global, so it is put back to false here or it would carry over into tests
// outside this fixture.
void VideoTest::TearDown() {
  VideoManager.reset();
  CountFramesOnOpen = false;
}

VideoHandle VideoTest::OpenBytes(std::vector<std::uint8_t> Bytes, StreamCounters* Counters) {
  // Static because the stream goes on counting after this function returns, for as long as the
  // video reads.
  static StreamCounters unused;
  StreamCounters& counters = Counters != nullptr ? *Counters : unused;
  return VideoHandle(new TVOK_TheoraVideo("memory.ogv", MakeCountingStream(std::move(Bytes), counters)));
}

void AdvanceToNextFrame(TVOK_TheoraVideo& Video) { Video.Advance(Video.NextFrameTime() - Video.PlayTime()); }

// The marker is read from plane 0, the luma of the decoded picture, not from the RGB buffer. PicX
// and PicY give the picture region's offset within the encoded frame.
int MarkerOfCurrentFrame(TVOK_TheoraVideo& Video, int PicX, int PicY) {
  Video.ConvertFrame();
  return ogvmaker::ReadFrameMarker(Video.YCbCr()[0], PicX, PicY);
}

std::vector<std::int64_t> FramesOfOneLoop(TVOK_TheoraVideo& Video) {
  std::vector<std::int64_t> frames{Video.CurrentFrame()};
  // The bound ends the loop for a video that never returns to time 0.
  for (int step = 0; step < 100000; ++step) {
    AdvanceToNextFrame(Video);
    if (Video.PlayTime() == 0.0) {
      break;  // the end of the data rewound it
    }
    frames.push_back(Video.CurrentFrame());
  }
  return frames;
}

}  // namespace VOK_Tests
