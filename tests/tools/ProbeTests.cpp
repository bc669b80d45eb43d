// SPDX-License-Identifier: BSD-3-Clause
// Runs the built vistrel-probe on files made by the test-file maker.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "VOK_Version.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace {

namespace fs = std::filesystem;

// std::system hands the line to sh on POSIX and to cmd.exe on Windows.
#ifdef _WIN32
std::string Quoted(const std::string& Text) { return '"' + Text + '"'; }
// cmd /c drops the outermost pair of quotes of a line that starts with one.
std::string ShellLine(const std::string& Line) { return '"' + Line + '"'; }
int ExitCode(int Status) { return Status; }
const std::string kChangeFolder = "cd /d ";
#else
std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }
std::string ShellLine(const std::string& Line) { return Line; }
int ExitCode(int Status) { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }
const std::string kChangeFolder = "cd ";
#endif

// The probe's full path in this system's spelling, with its drive on Windows: the
// command changes folder (and drive) first.
std::string ProbePath() { return fs::absolute(fs::path(VISTREL_PROBE).make_preferred()).string(); }

// What the probe printed, as text: Windows' C runtime ends its lines with CR LF.
std::string ReadText(const fs::path& Path) {
  std::ifstream in(Path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProbeResult {
  int Status = -1;
  std::string Out, Err;
};

std::string ReadFile(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drives the probe through its command line and judges it by exit status, by what it prints on
// each output stream, and by the picture files it leaves behind. A typical test lets Make write a
// clip from an OgvParams, calls Probe on it, and compares the result with a table of cases. Status
// 0 stands for success, 1 for a file or folder the probe could not use, and 2 for a mistake in the
// arguments. For pixels, CoreFrames decodes the same clip inside the test process through the
// global VideoManager; for JSON, JsonFiles and Column take the parsed document apart.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  // A newline at the end of the text adds no empty last line: "a\nb\n" gives two entries. Tests
  // that count lines rely on this.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

class ProbeTest : public ::testing::Test {
protected:
  // Runs the probe in the test's folder, so relative paths are relative to it.
  ProbeResult Probe(const std::string& Arguments) const {
    const fs::path out = FFolder / ".stdout", err = FFolder / ".stderr";
    const std::string command =
        ShellLine(kChangeFolder + Quoted(FFolder.Path().string()) + " && " + Quoted(ProbePath()) + " " +
                  Arguments + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()));
    ProbeResult result;
    result.Status = ExitCode(std::system(command.c_str()));
    result.Out = ReadText(out);
    result.Err = ReadText(err);
    return result;
  }

  void Make(const std::string& Name, const ogvmaker::OgvParams& Spec) const {
    ogvmaker::WriteOgv((FFolder / Name).string(), Spec);
  }

  std::vector<std::string> FramesWritten(const std::string& Dir) const {
    std::vector<std::string> names;
    // The iterator throws when Dir does not exist, so a test that gets a list back, even an empty
    // one, also knows that the probe created the folder.
    for (const auto& entry : fs::directory_iterator(FFolder / Dir)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the list comparable with the expected names.
    std::sort(names.begin(), names.end());
    return names;
  }

  const TempFolder FFolder{"vistrel-probe"};
};

// Leaves every other parameter at the maker's default. Theora codes frames in 16x16 macroblocks,
// and 64 and 48 are both multiples of 16, so the coded frame needs no padding.
ogvmaker::OgvParams SmallSpec(int Frames) {
  return ogvmaker::OgvParams{.FrameWidth = 64, .FrameHeight = 48, .Frames = Frames};
}

TEST_F(ProbeTest, InfoPrintsTheFiveHintLines) {
  ogvmaker::OgvParams spec = SmallSpec(10);
  spec.FpsNumerator = 30000;
  spec.FpsDenominator = 1001;
  Make("clip.ogv", spec);
  const ProbeResult result = Probe("info clip.ogv");
  EXPECT_EQ(result.Status, 0);
  // Ten frames are written but the count shown is 9, one less. The rate 30000/1001 = 29.97 is cut
  // to 29, while the duration still uses the exact rate: 9 / 29.97 = 0.3003 seconds, shown as 300
  // in the last field.
  EXPECT_EQ(result.Out, "Filename: clip.ogv\nSize: 64x48\nFrame Count: 9\nFPS: 29\nDuration: 00:00:300\n");
  EXPECT_EQ(result.Err, "");
}

TEST_F(ProbeTest, PathIsTakenAsGivenWithItsOwnExtension) {
  fs::create_directories(FFolder / "sub");
  Make("sub/movie.theora", SmallSpec(3));
  Make("plain.ogv", SmallSpec(3));
  // Joining through fs::path puts the platform's own separator between folder and name, so the
  // argument is written as a user of that platform would type it. The Filename line then shows the
  // name without its folder.
  const ProbeResult other = Probe((fs::path("info sub") / "movie.theora").string());
  EXPECT_EQ(other.Status, 0);
  EXPECT_EQ(Lines(other.Out).at(0), "Filename: movie.theora");
  // No ".ogv" is added and nothing is looked up in a videos folder.
  const ProbeResult bare = Probe("info plain");
  EXPECT_EQ(bare.Status, 1);
  EXPECT_EQ(bare.Err, "Cannot open file plain\n");
}

TEST_F(ProbeTest, FilesThatDoNotOpenOrDoNotLoad) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // probe starts.
  std::ofstream(FFolder / "text.ogv") << "not an Ogg file\n";
  ogvmaker::OgvParams cut = SmallSpec(5);
  cut.CutAfter = 60;  // inside the first header
  Make("cut.ogv", cut);
  const struct {
    const char* Arguments;
    const char* Error;
  } cases[] = {
      {"info missing.ogv", "Cannot open file missing.ogv\n"},
      {"frames missing.ogv out", "Cannot open file missing.ogv\n"},
      {"bench missing.ogv", "Cannot open file missing.ogv\n"},
      {"info text.ogv", "No Theora video in text.ogv\n"},
      {"info cut.ogv", "No Theora video in cut.ogv\n"},
      {"frames text.ogv out", "No Theora video in text.ogv\n"},
      {"bench cut.ogv --repeat 2", "No Theora video in cut.ogv\n"},
  };
  for (const auto& c : cases) {
    const ProbeResult result = Probe(c.Arguments);
    EXPECT_EQ(result.Status, 1) << c.Arguments;
    EXPECT_EQ(result.Err, c.Error) << c.Arguments;
    EXPECT_EQ(result.Out, "") << c.Arguments;
  }
  // The two frames cases name "out" as their folder; a file that fails to open or load must not
  // leave an empty folder behind.
  EXPECT_FALSE(fs::exists(FFolder / "out"));
}

TEST_F(ProbeTest, UsageErrorsExitWithTwo) {
  Make("clip.ogv", SmallSpec(3));
  for (const char* arguments :
       {"", "info", "info clip.ogv extra", "list clip.ogv", "frames clip.ogv", "frames clip.ogv out --first",
        "frames clip.ogv out --first -1", "frames clip.ogv out --count x",
        "frames clip.ogv out --count 1 --count 2", "frames clip.ogv out --repeat 2", "bench clip.ogv --repeat 0",
        "bench clip.ogv --first 1", "bench clip.ogv --repeat 2x", "--frobnicate", "-h", "--help extra",
        "--version --help", "bench clip.ogv --version"}) {
    const ProbeResult result = Probe(arguments);
    EXPECT_EQ(result.Status, 2) << arguments;
    EXPECT_NE(result.Err.find("usage: vistrel-probe"), std::string::npos) << arguments;
    EXPECT_EQ(result.Out, "") << arguments;
  }
}

TEST_F(ProbeTest, HelpAndVersionGoToStandardOutputAndSucceed) {
  const ProbeResult help = Probe("--help");
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("usage: vistrel-probe info FILE\n", 0), 0u) << help.Out;
  EXPECT_NE(help.Out.find("vistrel-probe --help | --version\n"), std::string::npos) << help.Out;
  EXPECT_EQ(help.Err, "");

  const ProbeResult version = Probe("--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "vistrel-probe " VOK_VERSION "\n");
  EXPECT_EQ(version.Err, "");
}

// The RGB buffer of every accepted frame as the core gives it, for comparison.
struct CoreFrame {
  // The number reported by CurrentFrame(), not a position in the list: duplicates leave gaps, so
  // the entry after frame 4 may be frame 7.
  std::int64_t Number;
  std::vector<std::uint8_t> Rgb;
};

std::vector<CoreFrame> CoreFrames(const fs::path& File) {
  // Fills the global manager for the length of this call; it is reset before the function returns,
  // so a later call starts with a new one.
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  BuildColourTables();
  std::vector<CoreFrame> frames;
  {
    // Released before the manager goes, which would free it.
    const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(File.string()));
    // Three bytes per pixel with no padding between rows: 64 * 48 * 3 = 9216 bytes for the small
    // clip.
    const std::size_t size = static_cast<std::size_t>(video->Width()) * video->Height() * 3;
    // Steps of a quarter frame: each frame comes due and is accepted before the next is over.
    std::int64_t last = -1;
    // Ends when the frame number falls below the last one stored, as it does once playback starts
    // over, or when the video is no longer loaded. While the number stays the same the loop only
    // advances, so a frame seen in several quarter steps is stored once.
    while (video->Loaded() && video->CurrentFrame() >= last) {
      if (video->CurrentFrame() > last) {
        last = video->CurrentFrame();
        video->ConvertFrame();
        // The vector copies the pixels out, so converting the next frame cannot change the ones
        // already stored.
        frames.push_back({last, std::vector<std::uint8_t>(video->RGBBuffer(), video->RGBBuffer() + size)});
      }
      video->Advance(video->FrameDuration() / 4);
    }
  }
  VideoManager.reset();
  return frames;
}

// Zero padding to six digits makes alphabetical order equal numeric order up to frame 999999,
// which lets the sorted list from FramesWritten be compared with names built in frame order. Frame
// 3 gives frame_000003.ppm. The buffer holds even the longest 64-bit number: 6 + 20 + 4 characters
// and the final null make 31.
std::string FrameName(std::int64_t Number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.ppm", static_cast<long long>(Number));
  return name;
}

TEST_F(ProbeTest, FramesWritesEveryAcceptedFrameOnceAsTopDownPpm) {
  // A rate whose frame times are not exact in binary, and repeated frames, which are never
  // accepted and so get no picture.
  ogvmaker::OgvParams spec = SmallSpec(40);
  spec.FpsNumerator = 30000;
  spec.FpsDenominator = 1001;
  spec.DuplicateFrames = {5, 6, 17};
  Make("clip.ogv", spec);
  const ProbeResult result = Probe("frames clip.ogv out");
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "");

  const std::vector<CoreFrame> core = CoreFrames(FFolder / "clip.ogv");
  ASSERT_EQ(core.size(), 37u);
  std::vector<std::string> expectedNames;
  for (const CoreFrame& frame : core) {
    expectedNames.push_back(FrameName(frame.Number));
  }
  EXPECT_EQ(FramesWritten("out"), expectedNames);

  const std::string header = "P6\n64 48\n255\n";
  for (const CoreFrame& frame : core) {
    const std::string ppm = ReadFile(FFolder / "out" / FrameName(frame.Number));
    ASSERT_EQ(ppm.size(), header.size() + 64 * 48 * 3) << frame.Number;
    ASSERT_EQ(ppm.substr(0, header.size()), header);
    // PPM row r is buffer row 47 - r (the buffer holds the bottom row first).
    for (int r = 0; r < 48; ++r) {
      const auto* row = reinterpret_cast<const std::uint8_t*>(ppm.data() + header.size() + r * 64 * 3);
      ASSERT_TRUE(std::equal(row, row + 64 * 3, frame.Rgb.begin() + (47 - r) * 64 * 3))
          << "frame " << frame.Number << " row " << r;
    }
  }
}

// --first and --count describe a range of frame numbers, not a number of files. "--first 3 --count
// 3" covers 3, 4 and 5, and as 4 is a duplicate only two pictures appear. A range that is empty or
// starts after the last frame, 11, still succeeds and leaves an empty folder. The largest 64-bit
// count with --first 9 must run to the end of the clip, although 9 plus that count does not fit in
// 64 bits.
TEST_F(ProbeTest, FramesFirstAndCountSelectByFrameNumber) {
  ogvmaker::OgvParams spec = SmallSpec(12);
  spec.DuplicateFrames = {4};
  Make("clip.ogv", spec);
  const struct {
    const char* Options;
    std::vector<std::string> Names;
  } cases[] = {
      {"--first 3 --count 3", {FrameName(3), FrameName(5)}},
      {"--count 2", {FrameName(0), FrameName(1)}},
      {"--first 10", {FrameName(10), FrameName(11)}},
      {"--count 1 --first 11", {FrameName(11)}},
      {"--first 12", {}},
      {"--count 0", {}},
      {"--first 9 --count 9223372036854775807", {FrameName(9), FrameName(10), FrameName(11)}},
  };
  int run = 0;
  for (const auto& c : cases) {
    // A separate folder for each case keeps pictures from an earlier run out of the list that is
    // compared.
    const std::string dir = "out" + std::to_string(run++);
    const ProbeResult result = Probe("frames clip.ogv " + dir + " " + c.Options);
    ASSERT_EQ(result.Status, 0) << c.Options << ": " << result.Err;
    EXPECT_EQ(FramesWritten(dir), c.Names) << c.Options;
  }
}

// Runs of duplicate frames hold the frame before them on screen for their time; the probe,
// stepping from one due frame to the next, still writes every real frame under its own
// number and none for a duplicate, wherever the run lies and however long it is.
TEST_F(ProbeTest, FramesAroundRunsOfDuplicatesKeepTheirNumbers) {
  const struct {
    const char* Name;
    std::vector<int> Duplicates;
  } cases[] = {
      {"short run", {4, 5}},
      {"long run", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"run at the start", {1, 2, 3}},
      {"run at the end", {13, 14, 15}},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ogvmaker::OgvParams spec = SmallSpec(16);
    spec.DuplicateFrames = c.Duplicates;
    Make("clip.ogv", spec);
    const std::string dir = "out" + std::to_string(run++);
    const ProbeResult result = Probe("frames clip.ogv " + dir);
    ASSERT_EQ(result.Status, 0) << result.Err;
    std::vector<std::string> expected;
    // The expected names are all numbers from 0 to 15 that are not in the case's list; the long
    // run leaves 0, 1, 14 and 15.
    for (int frame = 0; frame < spec.Frames; ++frame) {
      if (std::find(c.Duplicates.begin(), c.Duplicates.end(), frame) == c.Duplicates.end()) {
        expected.push_back(FrameName(frame));
      }
    }
    EXPECT_EQ(FramesWritten(dir), expected);
  }
}

TEST_F(ProbeTest, FramesReportsAFolderItCannotWrite) {
  Make("clip.ogv", SmallSpec(2));
  // A plain file stands where the parent folder would have to be, so creating blocker/out fails
  // whatever rights the user has.
  std::ofstream(FFolder / "blocker") << "a file, not a folder";
  const ProbeResult result = Probe("frames clip.ogv blocker/out");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "Cannot create folder blocker/out\n");
}

TEST_F(ProbeTest, BenchPrintsOneLinePerStage) {
  Make("clip.ogv", SmallSpec(6));
  const ProbeResult result = Probe("bench clip.ogv --repeat 2");
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::vector<std::string> lines = Lines(result.Out);
  ASSERT_EQ(lines.size(), 5u) << result.Out;
  // Only the start of each line is fixed. The fast path line goes on with text that this test
  // leaves open, so its entry stops after the comma.
  const char* stages[] = {"open (including counting):", "decode:", "convert (table path):", "convert (fast path, ",
                          "total:"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i].rfind(stages[i], 0), 0u) << lines[i];
    // Starting values that the checks below would refuse.
    double ms = -1, fps = -1;
    // Parsing starts after the first colon. Without one, npos + 1 wraps to 0 and the whole line is
    // parsed, which fails at the stage name and so is reported.
    const std::size_t colon = lines[i].find(':');
    ASSERT_EQ(std::sscanf(lines[i].c_str() + colon + 1, " %lf ms %lf fps", &ms, &fps), 2) << lines[i];
    // Timings depend on the machine, so the test asks only that they are present and not negative.
    EXPECT_GE(ms, 0.0);
    EXPECT_GE(fps, 0.0);
  }
}

}  // namespace
