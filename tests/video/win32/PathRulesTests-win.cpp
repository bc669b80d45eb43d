// SPDX-License-Identifier: BSD-3-Clause
// The path rules the Windows build lives by, through the real system calls.

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/VOK_ExecutablePath.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {

namespace {

TEST(WindowsLivePathRules, AreTheWindowsRuleSet) {
  VOK_Utils_InitializationFrom("C:\\Games\\Vistrel\\vistrel.exe");
  EXPECT_EQ(AppFolder(), "C:\\Games\\Vistrel\\");
  EXPECT_EQ(VideosFolder(), "C:\\Games\\Vistrel\\videos\\");
  EXPECT_TRUE(IsAbsolutePath("d:\\clip.ogv"));
  EXPECT_FALSE(IsAbsolutePath("/clip.ogv"));
  // A bare drive root does not count as absolute; something must follow the backslash.
  EXPECT_FALSE(IsAbsolutePath("C:\\"));
  // The closing slash is replaced, not followed by a second separator.
  EXPECT_EQ(IncludeTrailingSeparator("C:\\a/"), "C:\\a\\");
  // An empty base stands for the application folder.
  EXPECT_EQ(MakeAbsolutePath("clip", ""), "C:\\Games\\Vistrel\\clip");
  EXPECT_EQ(ChangeFileExtension("C:\\v.d\\CLIP.OGV", ".ogv"), "C:\\v.d\\CLIP.ogv");
  EXPECT_EQ(ExtractFileName("C:\\v\\clip.ogv"), "clip.ogv");
  EXPECT_TRUE(SameFileName("C:\\V\\Clip.OGV", "c:\\v\\clip.ogv"));
  EXPECT_EQ(NormaliseVideoName("clip"), "C:\\Games\\Vistrel\\videos\\clip.ogv");
  // With a forward slash after the colon the name counts as relative, so all of it goes behind the
  // videos folder, and .avi still becomes .ogv.
  EXPECT_EQ(NormaliseVideoName("C:/x/clip.avi"), "C:\\Games\\Vistrel\\videos\\C:/x/clip.ogv");
  EXPECT_EQ(NormaliseVideoName("D:\\x.y\\clip"), "D:\\x.y\\clip.ogv");
  VOK_Utils_InitializationFrom("C:\\vistrel.exe");
  EXPECT_EQ(AppFolder(), "C:\\");
  EXPECT_EQ(VideosFolder(), "C:\\videos\\");
  // The folders are global state, so the real ones are put back for later tests.
  VOK_Utils_Initialization();
}

TEST(WindowsLivePathRules, TheApplicationFolderIsTheModulesFolderWithABackslash) {
  char module[MAX_PATH * 4] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, module, sizeof module), 0u);
  const std::string self = module;
  EXPECT_EQ(ExecutableRealPath(), self);
  VOK_Utils_Initialization();
  // The + 1 keeps the backslash: for C:\a\b.exe the last one is at index 4, and five characters
  // give C:\a\.
  EXPECT_EQ(AppFolder(), self.substr(0, self.rfind('\\') + 1));
  EXPECT_TRUE(IsAbsolutePath(AppFolder())) << AppFolder();
  EXPECT_EQ(VideosFolder(), AppFolder() + "videos\\");
}

}  // namespace

}  // namespace VOK_Tests
