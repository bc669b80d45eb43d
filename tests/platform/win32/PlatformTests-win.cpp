// SPDX-License-Identifier: BSD-3-Clause
// The Windows platform under the core, through the real system calls.

#include <windows.h>

#include <float.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/VOK_ByteStream.h"
#include "platform/VOK_FloatingPoint.h"
#include "platform/VOK_PerformanceCounter.h"
#include "tests/support/TempFolder.h"
#include "timing/VOK_Timer.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {

namespace {

namespace fs = std::filesystem;

ogvmaker::OgvParams SmallSpec() { return ogvmaker::OgvParams{.FrameWidth = 64, .FrameHeight = 48, .Frames = 4}; }

// A fresh folder under %TEMP% (a path with a drive letter), removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
  const TempFolder FTemp{"vistrel-windows"};
  const fs::path FFolder = FTemp.Path();
  const std::string FPath = FFolder.string() + "\\";  // FFolder with a trailing backslash
};

// ----- The file stream.

// Opens Path with the given access and the most generous sharing; true when it opened.
bool OpensFor(const std::string& Path, DWORD Access, DWORD* Error = nullptr) {
  const HANDLE handle = CreateFileA(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (Error != nullptr) {
      *Error = GetLastError();
    }
    return false;
  }
  CloseHandle(handle);
  return true;
}

using WindowsFileStreamTest = TempFolderTest;

TEST_F(WindowsFileStreamTest, AnOpenVideoHoldsItsFileShareDenyWrite) {
  const std::string path = FPath + "held.ogv";
  ogvmaker::WriteOgv(path, SmallSpec());
  ASSERT_TRUE(OpensFor(path, GENERIC_WRITE));
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(path));
  ASSERT_TRUE(video->Loaded());
  DWORD error = 0;
  EXPECT_FALSE(OpensFor(path, GENERIC_WRITE, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(OpensFor(path, GENERIC_READ));
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  video.reset();
  VideoManager.reset();
  EXPECT_TRUE(OpensFor(path, GENERIC_WRITE));  // given back with the video
}

TEST_F(WindowsFileStreamTest, AStreamOpensReadOnlyWhileOthersRead) {
  const std::string path = FPath + "shared.bin";
  ogvmaker::WriteOgv(path, SmallSpec());
  // Another reader that shares reading only: the stream asks for nothing more than reading.
  const HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::unique_ptr<TVOK_ByteStream> stream = OpenFileStream(path);
  std::uint8_t bytes[4] = {};
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), sizeof bytes);
  EXPECT_EQ(std::string(bytes, bytes + 4), "OggS");
  stream->Rewind();
  EXPECT_EQ(stream->Read(bytes, 1), 1u);
  EXPECT_EQ(bytes[0], 'O');
  CloseHandle(reader);
}

// A file open for writing by another program cannot be held share-deny-write.
TEST_F(WindowsFileStreamTest, AFileOthersWriteDoesNotOpen) {
  const std::string path = FPath + "written.ogv";
  ogvmaker::WriteOgv(path, SmallSpec());
  const HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_THROW(OpenFileStream(path), EFOpenError);
  CloseHandle(writer);
  EXPECT_NO_THROW(OpenFileStream(path));
}

// ----- Byte strings: the manifest makes UTF-8 the active code page.

TEST(WindowsCodePage, IsUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

// ----- The performance counter.

TEST(WindowsPerformanceCounter, IsQueryPerformanceCounterAtItsFrequency) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(PerformanceCounterFrequency(), frequency.QuadPart);
  EXPECT_GT(PerformanceCounterFrequency(), 0);

  LARGE_INTEGER before{}, after{};
  QueryPerformanceCounter(&before);
  const std::int64_t ours = ReadPerformanceCounter();
  QueryPerformanceCounter(&after);
  EXPECT_GE(ours, before.QuadPart);
  EXPECT_LE(ours, after.QuadPart);

  // Steady: never back, and on within a bounded number of reads.
  std::int64_t previous = ours;
  bool moved = false;
  for (int i = 0; i < 100'000'000 && !moved; ++i) {
    const std::int64_t current = ReadPerformanceCounter();
    ASSERT_GE(current, previous);
    moved = current > ours;
    previous = current;
  }
  EXPECT_TRUE(moved);

  const TVOK_Timer timer;
  EXPECT_EQ(timer.Frequency(), frequency.QuadPart);
}

// ----- Floating point.

std::uint16_t X87ControlWord() {
  std::uint16_t word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

TEST(WindowsFloatingPoint, TheStartUpMasksEveryExceptionOfX87AndSse) {
  _controlfp(0, _MCW_EM);  // every exception unmasked
  ASSERT_FALSE(FloatingPointExceptionsMasked());
  MaskFloatingPointExceptions();
  EXPECT_TRUE(FloatingPointExceptionsMasked());
  EXPECT_EQ(X87ControlWord() & 0x3F, 0x3F);    // IM DM ZM OM UM PM
  EXPECT_EQ(_mm_getcsr() & 0x1F80u, 0x1F80u);  // the same six in MXCSR
  volatile double zero = 0.0;
  volatile long double extendedZero = 0.0L;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isinf(1.0L / extendedZero));
}

// long double is the x87's 80-bit extended type, and the unit computes with its full
// 64-bit mantissa (precision control 11), so the timer keeps its precision.
TEST(WindowsFloatingPoint, LongDoubleIsExtendedAtFullPrecision) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  EXPECT_EQ((X87ControlWord() >> 8) & 3, 3);
  volatile long double one = 1.0L;
  volatile long double lastBit = std::numeric_limits<long double>::epsilon();
  EXPECT_NE(one + lastBit, one);
  volatile long double big = static_cast<long double>(std::int64_t{1} << 62);
  EXPECT_EQ((big + 1.0L) - big, 1.0L);  // 63 bits: beyond a double's 53
}

}  // namespace

}  // namespace VOK_Tests
