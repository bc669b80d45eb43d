// SPDX-License-Identifier: BSD-3-Clause
// Runs the built vistrel-probe on files made by the test-file maker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "VOK_Version.h"
#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/probe/JsonReader.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

using ProbeResult = ToolResult;

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

class ProbeTest : public ::testing::Test {
protected:
  // Runs the probe in the test's folder, so relative paths are relative to it.
  ProbeResult Probe(const std::string& Arguments) const {
    return RunTool(VISTREL_PROBE, Arguments, FFolder.Path());
  }

  void Make(const std::string& Name, const ogvmaker::OgvParams& Spec) const {
    ogvmaker::WriteOgv((FFolder / Name).string(), Spec);
  }

  std::vector<std::string> FramesWritten(const std::string& Dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FFolder / Dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const TempFolder FFolder{"vistrel-probe"};
};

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
  EXPECT_EQ(result.Out, "Filename: clip.ogv\nSize: 64x48\nFrame Count: 9\nFPS: 29\nDuration: 00:00:300\n");
  EXPECT_EQ(result.Err, "");
}

TEST_F(ProbeTest, PathIsTakenAsGivenWithItsOwnExtension) {
  fs::create_directories(FFolder / "sub");
  Make("sub/movie.theora", SmallSpec(3));
  Make("plain.ogv", SmallSpec(3));
  const ProbeResult other = Probe((fs::path("info sub") / "movie.theora").string());
  EXPECT_EQ(other.Status, 0);
  EXPECT_EQ(Lines(other.Out).at(0), "Filename: movie.theora");
  // No ".ogv" is added and nothing is looked up in a videos folder.
  const ProbeResult bare = Probe("info plain");
  EXPECT_EQ(bare.Status, 1);
  EXPECT_EQ(bare.Err, "Cannot open file plain\n");
}

TEST_F(ProbeTest, FilesThatDoNotOpenOrDoNotLoad) {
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
  EXPECT_FALSE(fs::exists(FFolder / "out"));
}

TEST_F(ProbeTest, UsageErrorsNameTheMistakeAndExitWithTwo) {
  Make("clip.ogv", SmallSpec(3));
  // The first line of standard error (none when the line is empty), then the usage of the
  // command named, or of them all.
  const struct {
    const char* Arguments;
    const char* Message;
    const char* Usage;
  } cases[] = {
      {"", nullptr, "usage: vistrel-probe info FILE\n"},
      {"info", "info: FILE is missing", "usage: vistrel-probe info FILE\n"},
      {"info --json", "info: FILE is missing", "usage: vistrel-probe info FILE\n"},
      {"info clip.ogv extra", "info: unexpected argument extra", "usage: vistrel-probe info FILE\n"},
      {"info clip.ogv --frobnicate", "--frobnicate: not an option of info", "usage: vistrel-probe info FILE\n"},
      {"list clip.ogv", "list: unknown command", "usage: vistrel-probe info FILE\n"},
      {"--frobnicate", "--frobnicate: unknown option", "usage: vistrel-probe info FILE\n"},
      {"frames clip.ogv", "frames: DIR is missing", "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --first", "--first: needs a value", "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --first -1", "--first -1: must be at least 0", "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --count x", "--count x: not a whole number", "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --count 99999999999999999999", "--count 99999999999999999999: too large",
       "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --count 1 --count 2", "--count: given twice", "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --max-size 0", "--max-size 0: must be at least 1",
       "usage: vistrel-probe frames FILE DIR"},
      {"frames clip.ogv out --repeat 2", "--repeat: not an option of frames",
       "usage: vistrel-probe frames FILE DIR"},
      {"bench clip.ogv --repeat 0", "--repeat 0: must be at least 1", "usage: vistrel-probe bench FILE"},
      {"bench clip.ogv --repeat 1000001", "--repeat 1000001: must be at most 1000000",
       "usage: vistrel-probe bench FILE"},
      {"bench clip.ogv --repeat 2x", "--repeat 2x: not a whole number", "usage: vistrel-probe bench FILE"},
      {"bench clip.ogv --first 1", "--first: not an option of bench", "usage: vistrel-probe bench FILE"},
      {"bench clip.ogv --version", "--version: not an option of bench", "usage: vistrel-probe bench FILE"},
      {"--help extra", "--help: takes no arguments", "usage: vistrel-probe info FILE\n"},
      {"--version --help", "--version: takes no arguments", "usage: vistrel-probe info FILE\n"},
  };
  for (const auto& c : cases) {
    const ProbeResult result = Probe(c.Arguments);
    EXPECT_EQ(result.Status, 2) << c.Arguments;
    EXPECT_EQ(result.Out, "") << c.Arguments;
    const std::string expectedStart = c.Message ? std::string(c.Message) + "\n" + c.Usage : c.Usage;
    EXPECT_EQ(result.Err.rfind(expectedStart, 0), 0u) << c.Arguments << ":\n" << result.Err;
  }
}

TEST_F(ProbeTest, HelpAndVersionGoToStandardOutputAndSucceed) {
  for (const char* arguments : {"--help", "-h"}) {
    const ProbeResult help = Probe(arguments);
    EXPECT_EQ(help.Status, 0) << arguments;
    EXPECT_EQ(help.Out.rfind("usage: vistrel-probe info FILE\n", 0), 0u) << help.Out;
    for (const char* line :
         {"       vistrel-probe info --json FILE...\n", "       vistrel-probe frames FILE DIR",
          "       vistrel-probe bench FILE", "       vistrel-probe -h | --help | -V | --version\n"}) {
      EXPECT_NE(help.Out.find(line), std::string::npos) << help.Out;
    }
    EXPECT_EQ(help.Err, "");
  }
  for (const char* arguments : {"--version", "-V"}) {
    const ProbeResult version = Probe(arguments);
    EXPECT_EQ(version.Status, 0) << arguments;
    EXPECT_EQ(version.Out, "vistrel-probe " VOK_VERSION "\n");
    EXPECT_EQ(version.Err, "");
  }
}

// -h or --help anywhere among a command's options prints that command's usage and what its
// options do, and nothing is opened; after "--" it is a file name like any other.
TEST_F(ProbeTest, HelpAfterACommandPrintsThatCommandsUsage) {
  const struct {
    const char* Arguments;
    const char* Usage;
    const char* Option;
  } cases[] = {
      {"info --help", "usage: vistrel-probe info FILE\n       vistrel-probe info --json FILE...\n", "--json"},
      {"info -h missing.ogv", "usage: vistrel-probe info FILE\n", "--json"},
      {"frames missing.ogv out --count 3 -h", "usage: vistrel-probe frames FILE DIR", "--max-size S"},
      {"bench --help --repeat 0", "usage: vistrel-probe bench FILE [--repeat R]\n", "--repeat R"},
  };
  for (const auto& c : cases) {
    const ProbeResult result = Probe(c.Arguments);
    EXPECT_EQ(result.Status, 0) << c.Arguments;
    EXPECT_EQ(result.Out.rfind(c.Usage, 0), 0u) << c.Arguments << ":\n" << result.Out;
    EXPECT_NE(result.Out.find(c.Option), std::string::npos) << c.Arguments;
    EXPECT_EQ(result.Out.find("usage: vistrel-probe", 1), std::string::npos)
        << "other commands in " << c.Arguments;
    EXPECT_EQ(result.Err, "") << c.Arguments;
  }
  EXPECT_FALSE(fs::exists(FFolder / "out"));

  const ProbeResult named = Probe("info -- --help");
  EXPECT_EQ(named.Status, 1);
  EXPECT_EQ(named.Err, "Cannot open file --help\n");
}

// The RGB buffer of every accepted frame as the core gives it, for comparison.
struct CoreFrame {
  std::int64_t Number;
  std::vector<std::uint8_t> Rgb;
};

std::vector<CoreFrame> CoreFrames(const fs::path& File) {
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  BuildColourTables();
  std::vector<CoreFrame> frames;
  {
    // Released before the manager goes, which would free it.
    const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(File.string()));
    const std::size_t size = static_cast<std::size_t>(video->Width()) * video->Height() * 3;
    // Steps of a quarter frame: each frame comes due and is accepted before the next is over.
    std::int64_t last = -1;
    while (video->Loaded() && video->CurrentFrame() >= last) {
      if (video->CurrentFrame() > last) {
        last = video->CurrentFrame();
        video->ConvertFrame();
        frames.push_back({last, std::vector<std::uint8_t>(video->RGBBuffer(), video->RGBBuffer() + size)});
      }
      video->Advance(video->FrameDuration() / 4);
    }
  }
  VideoManager.reset();
  return frames;
}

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
    const std::vector<std::uint8_t> ppm = ReadBytes(FFolder / "out" / FrameName(frame.Number));
    ASSERT_EQ(ppm.size(), header.size() + 64 * 48 * 3) << frame.Number;
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    // PPM row r is buffer row 47 - r (the buffer holds the bottom row first).
    for (int r = 0; r < 48; ++r) {
      const std::uint8_t* row = ppm.data() + header.size() + r * 64 * 3;
      ASSERT_TRUE(std::equal(row, row + 64 * 3, frame.Rgb.begin() + (47 - r) * 64 * 3))
          << "frame " << frame.Number << " row " << r;
    }
  }
}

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
    for (int frame = 0; frame < spec.Frames; ++frame) {
      if (std::find(c.Duplicates.begin(), c.Duplicates.end(), frame) == c.Duplicates.end()) {
        expected.push_back(FrameName(frame));
      }
    }
    EXPECT_EQ(FramesWritten(dir), expected);
  }
}

// Damaged files: the probe writes the frames the player shows, under the numbers it gives
// them. A packet the decoder refuses (TH_EBADPACKET) and a duplicate after it hold frame 0 on
// screen for their time, and the player plays on past them; after a lost keyframe, every
// frame left follows the one before it.
TEST_F(ProbeTest, FramesOfDamagedFilesAreThePlayersFrames) {
  ogvmaker::OgvParams refused = SmallSpec(12);
  refused.DuplicateFrames = {2, 7};
  ogvmaker::OgvParams keyframeLost = SmallSpec(24);
  keyframeLost.KeyframeInterval = 8;
  keyframeLost.KeyframeGranuleShift = 3;
  keyframeLost.DroppedPages = {8};
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    std::vector<int> Frames;
  } cases[] = {
      // Packet 1 is refused as a header out of place, so the packets after it take the
      // numbers one down: the duplicates become 1 and 6, the last packet 10.
      {"refused.ogv", WithPacketRefused(ogvmaker::MakeOgv(refused), 1), {0, 2, 3, 4, 5, 7, 8, 9, 10}},
      {"keyframe-lost.ogv", ogvmaker::MakeOgv(keyframeLost), {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                              12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(FFolder / c.Name, c.Bytes);
    const std::string dir = "out" + std::to_string(run++);
    const ProbeResult result = Probe("frames " + std::string(c.Name) + " " + dir);
    ASSERT_EQ(result.Status, 0) << result.Err;
    std::vector<std::string> expected;
    for (const int frame : c.Frames) {
      expected.push_back(FrameName(frame));
    }
    EXPECT_EQ(FramesWritten(dir), expected);
    std::vector<std::string> core;
    for (const CoreFrame& frame : CoreFrames(FFolder / c.Name)) {
      core.push_back(FrameName(frame.Number));
    }
    EXPECT_EQ(core, expected);
  }
}

TEST_F(ProbeTest, FramesReportsAFolderItCannotWrite) {
  Make("clip.ogv", SmallSpec(2));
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
  const char* stages[] = {"open (including counting):", "decode:", "convert (table path):", "convert (fast path, ",
                          "total:"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i].rfind(stages[i], 0), 0u) << lines[i];
    double ms = -1, fps = -1;
    const std::size_t colon = lines[i].find(':');
    ASSERT_EQ(std::sscanf(lines[i].c_str() + colon + 1, " %lf ms %lf fps", &ms, &fps), 2) << lines[i];
    EXPECT_GE(ms, 0.0);
    EXPECT_GE(fps, 0.0);
  }
}

// --- info --json -------------------------------------------------------------------------

// The "files" array of the probe's document, which must parse as strict JSON.
std::vector<JsonValue> JsonFiles(const ProbeResult& Result) {
  const JsonValue document = ParseJson(Result.Out);
  EXPECT_EQ(document.Keys(), std::vector<std::string>{"files"});
  return document["files"].Items;
}

// One member of every element of Array, checked to be of the JSON kind T stands for.
template <class T>
std::vector<T> Column(const JsonValue& Array, std::string_view Name) {
  std::vector<T> column;
  for (const JsonValue& item : Array.Items) {
    const JsonValue& value = item[Name];
    if constexpr (std::is_same_v<T, std::string>) {
      EXPECT_EQ(value.Type, JsonValue::Kind::String) << Name;
      column.push_back(value.Text);
    } else if constexpr (std::is_same_v<T, bool>) {
      EXPECT_EQ(value.Type, JsonValue::Kind::Boolean) << Name;
      column.push_back(value.Flag);
    } else {
      EXPECT_EQ(value.Type, JsonValue::Kind::Number) << Name;
      column.push_back(value.Number);
    }
  }
  return column;
}

// Every file in one call: each stream its start page announces, in their order, with the
// link it belongs to, and the one stream the player plays.
TEST_F(ProbeTest, InfoJsonListsEveryStreamAndTheOneThatPlays) {
  using ogvmaker::ForeignStream;
  const auto foreign = [](ForeignStream Kind) {
    ogvmaker::OgvParams spec = SmallSpec(4);
    spec.StreamBefore = true;
    spec.StreamBeforeKind = Kind;
    return spec;
  };
  ogvmaker::OgvParams second = SmallSpec(4), chained = foreign(ForeignStream::Vorbis);
  second.SecondTheora = true;
  chained.Chained = true;
  const struct {
    const char* Name;
    ogvmaker::OgvParams Spec;
    std::vector<std::string> Types;
    std::vector<double> Links;
    std::vector<bool> Plays;
  } cases[] = {
      {"single.ogv", SmallSpec(4), {"theora"}, {0}, {true}},
      {"vorbis.ogv", foreign(ForeignStream::Vorbis), {"vorbis", "theora"}, {0, 0}, {false, true}},
      {"opus.ogv", foreign(ForeignStream::Opus), {"opus", "theora"}, {0, 0}, {false, true}},
      {"skeleton.ogv", foreign(ForeignStream::Skeleton), {"skeleton", "theora"}, {0, 0}, {false, true}},
      {"unknown.ogv", foreign(ForeignStream::Unknown), {"other", "theora"}, {0, 0}, {false, true}},
      {"two.ogv", second, {"theora", "theora"}, {0, 0}, {true, false}},
      {"chained.ogv", chained, {"vorbis", "theora", "theora"}, {0, 0, 1}, {false, true, false}},
  };
  std::string arguments = "info --json";
  for (const auto& c : cases) {
    Make(c.Name, c.Spec);
    arguments += std::string(" ") + c.Name;
  }
  const ProbeResult result = Probe(arguments);
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const std::vector<JsonValue> files = JsonFiles(result);
  ASSERT_EQ(files.size(), std::size(cases));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& c = cases[i];
    const JsonValue& entry = files[i];
    EXPECT_EQ(entry.Keys(), (std::vector<std::string>{"file", "file_size", "streams", "theora"})) << c.Name;
    EXPECT_EQ(entry["file"].Text, c.Name);
    const JsonValue& streams = entry["streams"];
    for (const JsonValue& stream : streams.Items) {
      EXPECT_EQ(stream.Keys(), (std::vector<std::string>{"serial", "link", "type", "plays"})) << c.Name;
    }
    EXPECT_EQ(Column<std::string>(streams, "type"), c.Types) << c.Name;
    EXPECT_EQ(Column<double>(streams, "link"), c.Links) << c.Name;
    EXPECT_EQ(Column<bool>(streams, "plays"), c.Plays) << c.Name;
    // The serial numbers as an independent reading of the pages gives them, unsigned.
    std::vector<double> serials;
    for (const int serial : ReadOgg(ReadBytes(FFolder / c.Name)).BosSerials) {
      serials.push_back(static_cast<double>(static_cast<std::uint32_t>(serial)));
    }
    EXPECT_EQ(Column<double>(streams, "serial"), serials) << c.Name;
    const std::size_t plays =
        static_cast<std::size_t>(std::find(c.Plays.begin(), c.Plays.end(), true) - c.Plays.begin());
    EXPECT_EQ(entry["theora"]["serial"].Number, serials.at(plays)) << c.Name;
  }
}

// Lines of info, "Name: value", by name.
std::string InfoValue(const std::string& Info, const std::string& Name) {
  for (const std::string& line : Lines(Info)) {
    if (line.rfind(Name + ": ", 0) == 0) {
      return line.substr(Name.size() + 2);
    }
  }
  return {};
}

// The Theora stream's header as the maker wrote it, and the frame count and duration as
// info gives them (the duration in seconds), with the file's size and mean bit rate.
TEST_F(ProbeTest, InfoJsonDescribesTheTheoraStreamThatPlays) {
  const struct {
    ogvmaker::OgvParams Spec;
    const char* Format;
  } cases[] = {
      {{.FrameWidth = 96,
        .FrameHeight = 64,
        .PicX = 3,
        .PicY = 5,
        .PicWidth = 85,
        .PicHeight = 53,
        .FpsNumerator = 30000,
        .FpsDenominator = 1001,
        .Frames = 14,
        .DuplicateFrames = {4, 5}},
       "4:2:0"},
      {{.FrameWidth = 80,
        .FrameHeight = 48,
        .PicX = 1,
        .PicY = 2,
        .PicWidth = 75,
        .PicHeight = 43,
        .PixelFormat = TH_PF_422,
        .FpsNumerator = 25,
        .Frames = 12},
       "4:2:2"},
      {{.FrameWidth = 64,
        .FrameHeight = 64,
        .PixelFormat = TH_PF_444,
        .FpsNumerator = 24000,
        .FpsDenominator = 1001,
        .Frames = 1},
       "4:4:4"},
  };
  int run = 0;
  for (const auto& c : cases) {
    const std::string name = "clip" + std::to_string(run++) + ".ogv";
    Make(name, c.Spec);
    const ProbeResult info = Probe("info " + name);
    const ProbeResult result = Probe("info " + name + " --json");
    ASSERT_EQ(result.Status, 0) << result.Err;
    const std::vector<JsonValue> files = JsonFiles(result);
    ASSERT_EQ(files.size(), 1u);
    const JsonValue& theora = files[0]["theora"];
    EXPECT_EQ(theora.Keys(),
              (std::vector<std::string>{"serial", "frame_width", "frame_height", "picture", "pixel_format",
                                        "colour_space", "frame_rate", "aspect_ratio", "frame_count", "duration",
                                        "mean_bit_rate"}));
    EXPECT_EQ(theora["frame_width"].Number, c.Spec.FrameWidth) << name;
    EXPECT_EQ(theora["frame_height"].Number, c.Spec.FrameHeight) << name;
    EXPECT_EQ(InfoValue(info.Out, "Size"), theora["frame_width"].Text + "x" + theora["frame_height"].Text);
    const JsonValue& picture = theora["picture"];
    EXPECT_EQ(picture.Keys(), (std::vector<std::string>{"x", "y", "width", "height"}));
    const bool whole = c.Spec.PicWidth == 0;
    EXPECT_EQ(picture["x"].Number, c.Spec.PicX) << name;
    EXPECT_EQ(picture["y"].Number, c.Spec.PicY) << name;
    EXPECT_EQ(picture["width"].Number, whole ? c.Spec.FrameWidth : c.Spec.PicWidth) << name;
    EXPECT_EQ(picture["height"].Number, whole ? c.Spec.FrameHeight : c.Spec.PicHeight) << name;
    EXPECT_EQ(theora["pixel_format"].Text, c.Format);
    EXPECT_EQ(theora["colour_space"].Text, "unspecified");
    EXPECT_EQ(theora["frame_rate"].Keys(), (std::vector<std::string>{"numerator", "denominator"}));
    EXPECT_EQ(theora["frame_rate"]["numerator"].Number, c.Spec.FpsNumerator);
    EXPECT_EQ(theora["frame_rate"]["denominator"].Number, c.Spec.FpsDenominator);
    EXPECT_EQ(theora["aspect_ratio"]["numerator"].Number, 1);
    EXPECT_EQ(theora["aspect_ratio"]["denominator"].Number, 1);

    EXPECT_EQ(theora["frame_count"].Text, InfoValue(info.Out, "Frame Count")) << name;
    const double rate = static_cast<double>(c.Spec.FpsNumerator) / c.Spec.FpsDenominator;
    const double frameCount = c.Spec.Frames - 1;
    EXPECT_EQ(theora["duration"].Number, frameCount / rate) << theora["duration"].Text;
    const double fileSize = static_cast<double>(fs::file_size(FFolder / name));
    EXPECT_EQ(files[0]["file_size"].Number, fileSize);
    EXPECT_EQ(theora["mean_bit_rate"].Number, std::round(fileSize * 8 * rate / c.Spec.Frames)) << name;
  }
}

// A stream cut after its headers has no frame (-1) and lasts no time: nothing negative in
// the lines or the JSON, and no bit rate over no time.
TEST_F(ProbeTest, AStreamWithoutFramesLastsNoTime) {
  for (const std::uint32_t fps : {15u, 30u}) {
    Make("cut.ogv", {.FpsNumerator = fps, .Frames = 1, .HeadersOnly = true});
    const ProbeResult info = Probe("info cut.ogv");
    ASSERT_EQ(info.Status, 0) << info.Err;
    EXPECT_EQ(InfoValue(info.Out, "Frame Count"), "-1");
    EXPECT_EQ(InfoValue(info.Out, "Duration"), "00:00:000");
    const ProbeResult result = Probe("info --json cut.ogv");
    ASSERT_EQ(result.Status, 0) << result.Err;
    const std::vector<JsonValue> files = JsonFiles(result);
    ASSERT_EQ(files.size(), 1u);
    const JsonValue& theora = files[0]["theora"];
    EXPECT_EQ(theora["frame_count"].Number, -1);
    EXPECT_EQ(theora["duration"].Text, "0");
    EXPECT_EQ(theora["mean_bit_rate"].Type, JsonValue::Kind::Null);
  }
}

// The colour space and the aspect ratio as the identification header holds them, written
// into the maker's header in place (bytes 30 to 36 of the packet: the aspect ratio's two
// 24-bit parts, then the colour space).
TEST_F(ProbeTest, InfoJsonNamesTheColourSpaceAndGivesTheAspectRatioAsWritten) {
  const struct {
    std::uint8_t ColourSpace;
    std::uint32_t AspectNumerator, AspectDenominator;
    const char* Name;
  } cases[] = {
      {0, 0, 0, "unspecified"},
      {1, 10, 11, "rec470m"},
      {2, 0xFFFFFF, 1, "rec470bg"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = ogvmaker::MakeOgv(SmallSpec(2));
    const OggPage first = ReadOgg(bytes).Pages.at(0);
    std::uint8_t* header = bytes.data() + first.Offset + first.HeaderLength;
    ASSERT_EQ(std::string(header + 1, header + 7), "theora");
    for (int i = 0; i < 3; ++i) {
      header[30 + i] = static_cast<std::uint8_t>(c.AspectNumerator >> (16 - 8 * i));
      header[33 + i] = static_cast<std::uint8_t>(c.AspectDenominator >> (16 - 8 * i));
    }
    header[36] = c.ColourSpace;
    FixPageChecksum(bytes, first);
    WriteBytes(FFolder / "clip.ogv", bytes);
    const ProbeResult result = Probe("info --json clip.ogv");
    ASSERT_EQ(result.Status, 0) << c.Name << ": " << result.Out;
    const std::vector<JsonValue> files = JsonFiles(result);
    const JsonValue& theora = files.at(0)["theora"];
    EXPECT_EQ(theora["colour_space"].Text, c.Name);
    EXPECT_EQ(theora["aspect_ratio"]["numerator"].Number, c.AspectNumerator) << c.Name;
    EXPECT_EQ(theora["aspect_ratio"]["denominator"].Number, c.AspectDenominator) << c.Name;
  }
}

// A file that cannot be opened or played still gets its entry, in its place, with the
// error that info gives; the call then exits with 1 and prints nothing else.
TEST_F(ProbeTest, InfoJsonGivesFilesThatFailAnEntryWithTheirError) {
  Make("good.ogv", SmallSpec(3));
  std::ofstream(FFolder / "text.ogv") << "not an Ogg file\n";
  ogvmaker::OgvParams withVorbis = SmallSpec(3);
  withVorbis.StreamBefore = true;
  const std::vector<std::uint8_t> both = ogvmaker::MakeOgv(withVorbis);
  WriteBytes(FFolder / "vorbis.ogv", WithoutStream(both, ReadOgg(both).BosSerials.at(1)));
  ogvmaker::OgvParams cut = SmallSpec(3);
  cut.CutAfter = 200;  // after the start page, inside the other two headers
  Make("cut.ogv", cut);
  const ProbeResult result = Probe("info --json good.ogv missing.ogv text.ogv vorbis.ogv cut.ogv");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "");
  const std::vector<JsonValue> files = JsonFiles(result);
  ASSERT_EQ(files.size(), 5u);
  EXPECT_FALSE(files[0].Has("error"));
  EXPECT_EQ(files[1].Keys(), (std::vector<std::string>{"file", "error"}));
  EXPECT_EQ(files[1]["error"].Text, "Cannot open file missing.ogv");
  const std::vector<std::string> unplayable{"file", "file_size", "streams", "error"};
  EXPECT_EQ(files[2].Keys(), unplayable);
  EXPECT_EQ(files[2]["streams"].Items.size(), 0u);
  EXPECT_EQ(files[2]["error"].Text, "No Theora video in text.ogv");
  EXPECT_EQ(files[3].Keys(), unplayable);
  EXPECT_EQ(Column<std::string>(files[3]["streams"], "type"), std::vector<std::string>{"vorbis"});
  EXPECT_EQ(Column<bool>(files[3]["streams"], "plays"), std::vector<bool>{false});
  EXPECT_EQ(files[3]["error"].Text, "No Theora video in vorbis.ogv");
  EXPECT_EQ(files[3]["file_size"].Number, static_cast<double>(fs::file_size(FFolder / "vorbis.ogv")));
  // A Theora stream whose headers do not decode is listed, but does not play.
  EXPECT_EQ(files[4].Keys(), unplayable);
  EXPECT_EQ(Column<std::string>(files[4]["streams"], "type"), std::vector<std::string>{"theora"});
  EXPECT_EQ(Column<bool>(files[4]["streams"], "plays"), std::vector<bool>{false});
  EXPECT_EQ(files[4]["file_size"].Number, 200);
  EXPECT_EQ(files[4]["error"].Text, "No Theora video in cut.ogv");
}

#ifndef _WIN32
// File names are bytes: whatever they hold, the document is valid JSON in UTF-8, with the
// name's well-formed UTF-8 kept and each other byte read as U+FFFD. (Windows names cannot
// hold most of these bytes; the escaping itself is tested on both in ProbeJsonTests.)
TEST_F(ProbeTest, InfoJsonEscapesAnyFileName) {
  const std::string name = "a\"b\\c\x01\n\x7f\xff\xc3\xa9\xe2\x82.ogv";
  const std::string shown = "a\"b\\c\x01\n\x7f\xef\xbf\xbd\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd.ogv";
  Make("\xc3\xa9t\xc3\xa9.ogv", SmallSpec(2));
  const ProbeResult result = Probe("info --json " + Quoted(name) + " \xc3\xa9t\xc3\xa9.ogv");
  EXPECT_EQ(result.Status, 1);
  const std::vector<JsonValue> files = JsonFiles(result);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["file"].Text, shown);
  EXPECT_EQ(files[0]["error"].Text, "Cannot open file " + shown);
  EXPECT_EQ(files[1]["file"].Text, "\xc3\xa9t\xc3\xa9.ogv");
  EXPECT_FALSE(files[1].Has("error"));
  EXPECT_NE(result.Out.find("\"a\\\"b\\\\c\\u0001\\n\\u007f\\ufffd\xc3\xa9\\ufffd\\ufffd.ogv\""),
            std::string::npos)
      << result.Out;
}
#endif

// --- the frame size limit ----------------------------------------------------------------

// A header may claim a frame far larger than the data: frames refuses one wider or taller
// than the limit before it writes anything, while info describes it as before.
TEST_F(ProbeTest, FramesRefusesFramesAboveTheSizeLimit) {
  const struct {
    std::uint32_t HeaderHeight;  // 0: the encoded 64x48
    const char* Options;
    const char* Refusal;  // nullptr: one frame is written
  } cases[] = {
      {16384, "", nullptr},
      {16400, "",
       "Frame size 64x16400 of clip.ogv is above the limit of 16384 pixels a side (--max-size raises it)"},
      {16400, "--max-size 16400", nullptr},
      {0, "--max-size 64", nullptr},
      {0, "--max-size 63",
       "Frame size 64x48 of clip.ogv is above the limit of 63 pixels a side (--max-size raises it)"},
      {0, "--max-size 47",
       "Frame size 64x48 of clip.ogv is above the limit of 47 pixels a side (--max-size raises it)"},
  };
  int run = 0;
  for (const auto& c : cases) {
    ogvmaker::OgvParams spec = SmallSpec(2);
    if (c.HeaderHeight != 0) {
      spec.HeaderFrameWidth = 64;
      spec.HeaderFrameHeight = c.HeaderHeight;
    }
    Make("clip.ogv", spec);
    const std::string dir = "out" + std::to_string(run++);
    const ProbeResult result = Probe("frames clip.ogv " + dir + " --count 1 " + c.Options);
    if (c.Refusal == nullptr) {
      EXPECT_EQ(result.Status, 0) << c.Options << ": " << result.Err;
      EXPECT_EQ(FramesWritten(dir), std::vector<std::string>{FrameName(0)}) << c.Options;
    } else {
      EXPECT_EQ(result.Status, 1) << c.Options;
      EXPECT_EQ(result.Err, std::string(c.Refusal) + "\n");
      EXPECT_FALSE(fs::exists(FFolder / dir)) << c.Options;
    }
    const ProbeResult info = Probe("info clip.ogv");
    EXPECT_EQ(info.Status, 0);
    EXPECT_EQ(InfoValue(info.Out, "Size"), "64x" + std::to_string(c.HeaderHeight != 0 ? c.HeaderHeight : 48));
  }
}

}  // namespace
}  // namespace VOK_Tests
