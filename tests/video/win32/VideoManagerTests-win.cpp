// SPDX-License-Identifier: BSD-3-Clause
// The video manager on Windows: names with drive letters, backslashes, other letter cases
// and letters outside ASCII, opened through the real file system.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VOK_ByteStream.h"
#include "tests/support/win32/WindowsTempFolder-win.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {

namespace {

namespace fs = std::filesystem;

// The videos folder beside an executable in a fresh folder under %TEMP% (a path with a drive
// letter, removed afterwards) holds the test files.
class WindowsVideoManagerTest : public ::testing::Test, protected WindowsTempFolder {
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

}  // namespace

}  // namespace VOK_Tests
