// SPDX-License-Identifier: BSD-3-Clause
// Replays the committed seed corpus and every reproducer the fuzzers found through the
// fuzz harnesses, so each build (and its valgrind and sanitizer passes) checks them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/fuzz/FrameCountHarness.h"
#include "tests/fuzz/PathRulesHarness.h"
#include "tests/fuzz/TheoraVideoHarness.h"
#include "tests/support/TempFolder.h"

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = VISTREL_FUZZ_DIR;

// The files of a folder in name order; a folder that does not exist has none.
std::vector<fs::path> FilesIn(const fs::path& Folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(Folder)) {
    for (const auto& entry : fs::directory_iterator(Folder)) {
      if (entry.is_regular_file()) {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool NameStartsWith(const fs::path& Path, const std::string& Prefix) {
  return Path.filename().string().rfind(Prefix, 0) == 0;
}

class FuzzReplayTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SetUpVideoUnits(); }
};

TEST_F(FuzzReplayTest, VideoSeedsOpenOrAreRefusedAsNamedAndPlayCleanly) {
  const auto seeds = FilesIn(kFuzzDir / "corpus" / "theora_video");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    const auto bytes = ReadBytes(seed);
    const auto outcome = PlayBytes(bytes.data(), bytes.size());
    EXPECT_EQ(outcome.Violation, "");
    if (NameStartsWith(seed, "play-")) {
      EXPECT_TRUE(outcome.Loaded);
      // The whole file is played and looped twice.
      EXPECT_EQ(outcome.Loops, 2);
    } else if (NameStartsWith(seed, "still-")) {
      // Opens, but its first pass finds no frame and it reads no more.
      EXPECT_TRUE(outcome.Loaded);
      EXPECT_EQ(outcome.Loops, 0);
      EXPECT_EQ(outcome.Conversions, 1);
    } else if (NameStartsWith(seed, "refuse-")) {
      EXPECT_FALSE(outcome.Loaded);
    } else {
      ADD_FAILURE() << "a seed's name says none of play-, still- and refuse-";
    }
  }
}

TEST_F(FuzzReplayTest, VideoReproducersPlayCleanly) {
  const auto reproducers = FilesIn(kFuzzDir / "regressions" / "theora_video");
  ASSERT_FALSE(reproducers.empty());
  for (const fs::path& input : reproducers) {
    SCOPED_TRACE(input.filename().string());
    const auto bytes = ReadBytes(input);
    EXPECT_EQ(PlayBytes(bytes.data(), bytes.size()).Violation, "");
  }
}

// Runs a check over a target's seeds, which must exist, and its reproducers, if any.
void CheckSeedsAndReproducers(const std::string& Target,
                              const std::function<std::string(const std::uint8_t*, std::size_t)>& Check) {
  auto inputs = FilesIn(kFuzzDir / "corpus" / Target);
  ASSERT_FALSE(inputs.empty());
  const auto reproducers = FilesIn(kFuzzDir / "regressions" / Target);
  inputs.insert(inputs.end(), reproducers.begin(), reproducers.end());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const auto bytes = ReadBytes(input);
    EXPECT_EQ(Check(bytes.data(), bytes.size()), "");
  }
}

TEST_F(FuzzReplayTest, FrameCountSeedsAndReproducersCountAsLibogg) {
  CheckSeedsAndReproducers("frame_count", CompareFrameCounts);
}

TEST_F(FuzzReplayTest, PathRuleSeedsAndReproducersHold) { CheckSeedsAndReproducers("path_rules", CheckPathRules); }

}  // namespace
}  // namespace VOK_Tests
