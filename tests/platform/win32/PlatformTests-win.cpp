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
#include "platform/VOK_ExecutablePath.h"
#include "platform/VOK_FloatingPoint.h"
#include "platform/VOK_PerformanceCounter.h"
#include "tests/support/TempFolder.h"
#include "timing/VOK_Timer.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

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

// ----- Paths: the Windows rules are the live ones.

TEST(WindowsLivePathRules, AreTheWindowsRuleSet) {
  VOK_Utils_InitializationFrom("C:\\Games\\Vistrel\\vistrel.exe");
  EXPECT_EQ(AppFolder(), "C:\\Games\\Vistrel\\");
  EXPECT_EQ(VideosFolder(), "C:\\Games\\Vistrel\\videos\\");
  EXPECT_TRUE(IsAbsolutePath("d:\\clip.ogv"));
  EXPECT_FALSE(IsAbsolutePath("/clip.ogv"));
  EXPECT_FALSE(IsAbsolutePath("C:\\"));
  EXPECT_EQ(IncludeTrailingSeparator("C:\\a/"), "C:\\a\\");
  EXPECT_EQ(MakeAbsolutePath("clip", ""), "C:\\Games\\Vistrel\\clip");
  EXPECT_EQ(ChangeFileExtension("C:\\v.d\\CLIP.OGV", ".ogv"), "C:\\v.d\\CLIP.ogv");
  EXPECT_EQ(ExtractFileName("C:\\v\\clip.ogv"), "clip.ogv");
  EXPECT_TRUE(SameFileName("C:\\V\\Clip.OGV", "c:\\v\\clip.ogv"));
  EXPECT_EQ(NormaliseVideoName("clip"), "C:\\Games\\Vistrel\\videos\\clip.ogv");
  EXPECT_EQ(NormaliseVideoName("C:/x/clip.avi"), "C:\\Games\\Vistrel\\videos\\C:/x/clip.ogv");
  EXPECT_EQ(NormaliseVideoName("D:\\x.y\\clip"), "D:\\x.y\\clip.ogv");
  VOK_Utils_InitializationFrom("C:\\vistrel.exe");
  EXPECT_EQ(AppFolder(), "C:\\");
  EXPECT_EQ(VideosFolder(), "C:\\videos\\");
  VOK_Utils_Initialization();
}

TEST(WindowsLivePathRules, TheApplicationFolderIsTheModulesFolderWithABackslash) {
  char module[MAX_PATH * 4] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, module, sizeof module), 0u);
  const std::string self = module;
  EXPECT_EQ(ExecutableRealPath(), self);
  VOK_Utils_Initialization();
  EXPECT_EQ(AppFolder(), self.substr(0, self.rfind('\\') + 1));
  EXPECT_TRUE(IsAbsolutePath(AppFolder())) << AppFolder();
  EXPECT_EQ(VideosFolder(), AppFolder() + "videos\\");
}

// The videos folder beside an executable in a temporary folder holds the test files.
class WindowsVideoManagerTest : public TempFolderTest {
protected:
  void SetUp() override {
    VOK_Utils_InitializationFrom(FPath + "vistrel.exe");
    fs::create_directories(FFolder / "videos");
    fs::create_directories(FFolder / "elsewhere");
    ogvmaker::WriteOgv(FPath + "videos\\clip.ogv", SmallSpec());
    ogvmaker::WriteOgv(FPath + "elsewhere\\abs.ogv", SmallSpec());
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    CountFramesOnOpen = true;
  }
  void TearDown() override {
    VideoManager.reset();
    CountFramesOnOpen = false;
    VOK_Utils_Initialization();
  }
};

TEST_F(WindowsVideoManagerTest, ARelativeNameOpensInTheVideosFolderWithTheOgvExtension) {
  for (const char* name : {"clip", "clip.avi", "CLIP.OGV"}) {
    SCOPED_TRACE(name);
    TVOK_TheoraVideo* video = VideoManager->Load(name);
    ASSERT_TRUE(video->Loaded());
    EXPECT_TRUE(SameFileName(video->FileName(), FPath + "videos\\clip.ogv")) << video->FileName();
    EXPECT_EQ(video->FrameCount(), 3);
    video->Release(false);
  }
}

TEST_F(WindowsVideoManagerTest, FindMatchesANameInOtherLetters) {
  TVOK_TheoraVideo* video = VideoManager->Load("clip");
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FileName(), FPath + "videos\\clip.ogv");
  EXPECT_EQ(VideoManager->Find("Clip", false), video);
  EXPECT_EQ(VideoManager->Find("CLIP.MKV", false), video);
  EXPECT_EQ(VideoManager->Find(LowerAsciiLetters(FPath) + "VIDEOS\\clip.ogv", false), video);
  EXPECT_EQ(VideoManager->Find("clip2", false), nullptr);
  EXPECT_EQ(VideoManager->Load("cLiP"), video);
  EXPECT_EQ(video->RefCount(), 2);
  video->Release(true);
  EXPECT_TRUE(VideoManager->Videos().empty());
}

TEST_F(WindowsVideoManagerTest, ADriveLetterPathIsTakenAsItIsWithTheExtensionSet) {
  ASSERT_TRUE(IsAbsolutePath(FPath)) << FPath;
  TVOK_TheoraVideo* video = VideoManager->Load(FPath + "elsewhere\\abs.mkv");
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FileName(), FPath + "elsewhere\\abs.ogv");
  video->Release(false);
  // A forward slash after the colon makes it relative: it is looked for in the videos folder.
  std::string slashed = FPath + "elsewhere\\abs";
  slashed[2] = '/';
  try {
    VideoManager->Load(slashed);
    ADD_FAILURE() << "opened " << slashed;
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + FPath + "videos\\" + slashed + ".ogv");
  }
}

TEST_F(WindowsVideoManagerTest, TheOpenErrorNamesTheBackslashPath) {
  try {
    VideoManager->Load("sub\\missing");
    ADD_FAILURE() << "opened a missing file";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + FPath + "videos\\sub\\missing.ogv");
  }
  EXPECT_TRUE(VideoManager->Videos().empty());
}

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

TEST_F(WindowsVideoManagerTest, ANameWithLettersOutsideAsciiOpensThroughTheAFunctions) {
  // The file is made through the wide function, so its name on disk is certainly the
  // non-ASCII one; the core then opens it by its UTF-8 bytes.
  const std::wstring wide = FFolder.wstring() + L"\\videos\\Gr\u00FC\u00DFe \u65E5\u672C.ogv";
  const std::vector<std::uint8_t> bytes = ogvmaker::MakeOgv(SmallSpec());
  const HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);

  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE6\x97\xA5\xE6\x9C\xAC";
  TVOK_TheoraVideo* video = VideoManager->Load(utf8);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FileName(), FPath + "videos\\" + utf8 + ".ogv");
  EXPECT_EQ(ExtractFileName(video->FileName()), utf8 + ".ogv");
  video->Release(false);
}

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
