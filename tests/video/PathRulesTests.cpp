// SPDX-License-Identifier: BSD-3-Clause
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

namespace Win = VOK_PathRules::Windows;
namespace Posix = VOK_PathRules::Posix;

// The Windows and Posix rules are both called directly and work on plain strings, so their tables
// run on every platform. Only the tests of the free functions, which use a folder kept between
// calls, depend on the system they run on.
struct TruthCase {
  const char* Path;
  bool Expected;
};

struct MappingCase {
  const char* Input;
  const char* Expected;
};

struct PairCase {
  const char* A;
  const char* B;
  const char* Expected;
};

// '@' and '[' are the characters just before 'A' and just after 'Z', so they pin both ends of the
// letter range a drive may come from.
TEST(WindowsPathRulesTest, AbsoluteMeansDriveColonBackslashAndMore) {
  const TruthCase cases[] = {
      {"C:\\", false},  // a bare drive root is three characters
      {"C:\\a", true},
      {"c:\\videos\\clip.ogv", true},
      {"\\\\server\\share", false},
      {"C:/videos", false},
      {"C:videos", false},
      {"1:\\videos", false},
      {"", false},
      {"videos\\clip", false},
      {"z:\\x", true},
      {"@:\\x", false},
      {"[:\\x", false},
  };
  for (const TruthCase& c : cases) {
    EXPECT_EQ(Win::IsAbsolutePath(c.Path), c.Expected) << '"' << c.Path << '"';
  }
}

// The short inputs come back untouched: "abc" gains nothing while "abcd" gets its backslash. A
// closing forward slash is replaced, not followed by a second separator.
TEST(WindowsPathRulesTest, TrailingSeparator) {
  const MappingCase cases[] = {
      {"", ""},
      {"C:", "C:"},
      {"C:\\", "C:\\"},
      {"abc", "abc"},
      {"C:\\videos", "C:\\videos\\"},
      {"C:\\videos\\", "C:\\videos\\"},
      {"C:\\videos/", "C:\\videos\\"},
      {"abcd", "abcd\\"},
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(Win::IncludeTrailingSeparator(c.Input), c.Expected) << '"' << c.Input << '"';
  }
}

TEST(WindowsPathRulesTest, ApplicationAndVideosFolderOfTheExecutable) {
  const PairCase cases[] = {
      {"C:\\Vistrel.exe", "C:\\", "C:\\videos\\"},
      {"C:\\Games\\Vistrel\\Vistrel.exe", "C:\\Games\\Vistrel\\", "C:\\Games\\Vistrel\\videos\\"},
      {"\\\\server\\share\\Vistrel.exe", "\\\\server\\share\\", "\\\\server\\share\\videos\\"},
      {"d:\\a\\b.c\\Vistrel.exe", "d:\\a\\b.c\\", "d:\\a\\b.c\\videos\\"},
  };
  for (const PairCase& c : cases) {
    // The folder keeps its closing separator, and VideosFolder relies on that when it appends its
    // own part: "C:\" becomes "C:\videos\".
    const std::string app = Win::FolderOfExecutable(c.A);
    EXPECT_EQ(app, c.B) << c.A;
    EXPECT_EQ(Win::VideosFolder(app), c.Expected) << c.A;
  }
}

// Only a path that IsAbsolutePath accepts stays as it is. "C:/x" and the bare root "C:\" fail that
// test and are appended to the base like any name. An empty base gives way to the application
// folder, the third argument.
TEST(WindowsPathRulesTest, MakeAbsoluteJoinsWithoutNormalising) {
  struct Case {
    const char* Path;
    const char* Base;
    const char* Expected;
  };
  const Case cases[] = {
      {"clip", "C:\\v\\", "C:\\v\\clip"}, {"D:\\x.ogv", "C:\\v\\", "D:\\x.ogv"},
      {"clip", "", "C:\\app\\clip"},      {"..\\x", "C:\\v\\", "C:\\v\\..\\x"},
      {"C:/x", "C:\\v\\", "C:\\v\\C:/x"}, {"a\\\\b", "C:\\v\\", "C:\\v\\a\\\\b"},
      {"C:\\", "C:\\v\\", "C:\\v\\C:\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Win::MakeAbsolutePath(c.Path, c.Base, "C:\\app\\"), c.Expected) << c.Path;
  }
}

// The last dot, backslash or colon decides. If it is a dot, the text from there on is replaced;
// otherwise the extension is appended. In "C:\v.d\clip" the backslash comes last, so the dot in
// the folder name is left alone.
TEST(WindowsPathRulesTest, ExtensionAfterTheLastDotBackslashOrColon) {
  const MappingCase cases[] = {
      {"C:\\v\\clip", "C:\\v\\clip.ogv"},
      {"C:\\v\\clip.avi", "C:\\v\\clip.ogv"},
      {"C:\\v.d\\clip", "C:\\v.d\\clip.ogv"},
      {"C:clip", "C:clip.ogv"},
      {"C:\\v\\clip.tar.gz", "C:\\v\\clip.tar.ogv"},
      {"C:\\v\\clip.", "C:\\v\\clip.ogv"},
      {"C:\\v\\clip.ogv", "C:\\v\\clip.ogv"},
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(Win::ChangeFileExtension(c.Input, ".ogv"), c.Expected) << c.Input;
  }
}

TEST(WindowsPathRulesTest, FileNamesFoldOnlyAsciiLetters) {
  EXPECT_TRUE(Win::SameFileName("C:\\V\\Clip.OGV", "c:\\v\\clip.ogv"));
  // 0xC4 and 0xE4 also differ by the case bit only, but they lie outside ASCII and so stay
  // different names.
  EXPECT_FALSE(Win::SameFileName("C:\\v\\\xC4.ogv", "C:\\v\\\xE4.ogv"));
  EXPECT_FALSE(Win::SameFileName("C:\\v\\clip.ogv", "C:\\v\\clip.ogv2"));
  EXPECT_FALSE(Win::SameFileName("[", "{"));  // 0x5B and 0x7B differ by the case bit only
  EXPECT_EQ(Win::ExtractFileName("C:\\v\\clip.ogv"), "clip.ogv");
  EXPECT_EQ(Win::ExtractFileName("C:clip.ogv"), "clip.ogv");
}

TEST(PosixPathRulesTest, AbsoluteMeansLeadingSlash) {
  const TruthCase cases[] = {
      {"/", true}, {"/a", true}, {"a", false}, {"", false}, {"./a", false}, {"C:\\a", false},
  };
  for (const TruthCase& c : cases) {
    EXPECT_EQ(Posix::IsAbsolutePath(c.Path), c.Expected) << '"' << c.Path << '"';
  }
}

// A backslash is an ordinary character here, so "a\" still gets a slash. The empty string stays
// empty, as a slash added to it would turn it into the root.
TEST(PosixPathRulesTest, TrailingSeparator) {
  const MappingCase cases[] = {
      {"", ""}, {"/", "/"}, {"/a", "/a/"}, {"/a/", "/a/"}, {"a", "a/"}, {"a\\", "a\\/"},
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(Posix::IncludeTrailingSeparator(c.Input), c.Expected) << '"' << c.Input << '"';
  }
}

TEST(PosixPathRulesTest, ApplicationAndVideosFolderOfTheExecutable) {
  const PairCase cases[] = {
      {"/opt/vistrel/vistrel", "/opt/vistrel/", "/opt/vistrel/videos/"},
      {"/vistrel", "/", "/videos/"},
      {"/a.b/vistrel", "/a.b/", "/a.b/videos/"},
  };
  for (const PairCase& c : cases) {
    const std::string app = Posix::FolderOfExecutable(c.A);
    EXPECT_EQ(app, c.B) << c.A;
    EXPECT_EQ(Posix::VideosFolder(app), c.Expected) << c.A;
  }
}

TEST(PosixPathRulesTest, MakeAbsoluteAndExtension) {
  EXPECT_EQ(Posix::MakeAbsolutePath("clip", "/v/", "/app/"), "/v/clip");
  EXPECT_EQ(Posix::MakeAbsolutePath("clip", "", "/app/"), "/app/clip");
  EXPECT_EQ(Posix::MakeAbsolutePath("/x/clip.ogv", "/v/", "/app/"), "/x/clip.ogv");
  EXPECT_EQ(Posix::MakeAbsolutePath("../x", "/v/", "/app/"), "/v/../x");
  // A leading dot counts as the start of an extension, so ".hidden" becomes ".ogv". With backslash
  // an ordinary character, "a\b.c" is a single file name.
  const MappingCase extensions[] = {
      {"/v/clip", "/v/clip.ogv"},
      {"/v/clip.avi", "/v/clip.ogv"},
      {"/v.d/clip", "/v.d/clip.ogv"},
      {"/v/clip.ogv", "/v/clip.ogv"},
      {"/v/a\\b.c", "/v/a\\b.ogv"},
      {"/v/.hidden", "/v/.ogv"},
      {"clip", "clip.ogv"},
      // Another spelling of the same extension names another file here: kept as it is.
      {"/v/CLIP.OGV", "/v/CLIP.OGV"},
      {"/v/clip.Ogv", "/v/clip.Ogv"},
      {"/v/CLIP.OGG", "/v/CLIP.ogv"},
      {"/v.OGV/clip", "/v.OGV/clip.ogv"},
  };
  for (const MappingCase& c : extensions) {
    EXPECT_EQ(Posix::ChangeFileExtension(c.Input, ".ogv"), c.Expected) << c.Input;
  }
}

TEST(PosixPathRulesTest, FileNamesAreComparedExactly) {
  EXPECT_TRUE(Posix::SameFileName("/v/clip.ogv", "/v/clip.ogv"));
  EXPECT_FALSE(Posix::SameFileName("/v/Clip.ogv", "/v/clip.ogv"));
  EXPECT_EQ(Posix::ExtractFileName("/v/clip.ogv"), "clip.ogv");
  // Without drives a colon separates nothing, so the whole string is the file name; the Windows
  // rules give "clip.ogv" for it.
  EXPECT_EQ(Posix::ExtractFileName("C:clip.ogv"), "C:clip.ogv");
}

// The free functions follow this platform's rules and the folder set at start-up.
class UtilsUnitTest : public ::testing::Test {
protected:
  // The start-up folder outlives a test, and one test replaces and then clears it. Initialising
  // again gives whatever runs next the folder of the real executable.
  void TearDown() override { VOK_Utils_Initialization(); }
};

#ifndef _WIN32  // the Windows rules live: see win32/PathRulesTests-win.cpp
TEST_F(UtilsUnitTest, StartUpFromAnExecutablePath) {
  VOK_Utils_InitializationFrom("/opt/vistrel/bin/vistrel");
  EXPECT_EQ(AppFolder(), "/opt/vistrel/bin/");
  EXPECT_EQ(VideosFolder(), "/opt/vistrel/bin/videos/");
  // An empty base falls back on the folder set at start-up, so this holds only between the
  // initialisation above and the finalisation below.
  EXPECT_EQ(MakeAbsolutePath("clip", ""), "/opt/vistrel/bin/clip");
  std::string path = "clip";
  // This overload rewrites the string it is given instead of returning a new one.
  MakeAbsolutePath(path, "/v/");
  EXPECT_EQ(path, "/v/clip");
  EXPECT_TRUE(IsAbsolutePath("/x"));
  EXPECT_FALSE(SameFileName("A", "a"));
  VOK_Utils_Finalization();
  EXPECT_EQ(AppFolder(), "");
}

TEST_F(UtilsUnitTest, StartUpFindsTheRunningExecutable) {
  VOK_Utils_Initialization();
  // The link is resolved to the real file, so the expected folder does not depend on how the test
  // was started. parent_path ends without a slash, hence the one added in the comparison.
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  EXPECT_EQ(AppFolder(), self.parent_path().string() + "/");
}
#endif

}  // namespace
}  // namespace VOK_Tests
