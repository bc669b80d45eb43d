// SPDX-License-Identifier: BSD-3-Clause
// Hostile files, each with the state it must end in: playing (with its frame size and
// frame count), refused (not Loaded, no size), or not opened at all ("Cannot open file").
// Every file that opens is also played through twice with every frame converted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/VOK_ByteStream.h"
#include "tests/fuzz/TheoraVideoHarness.h"
#include "tests/hostile/HostileFiles.h"
#include "tests/support/CountingStream.h"
#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VideoChecks.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

enum class End { Plays, Refused, OpenError };

struct EndState {
  End State = End::Refused;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int64_t FrameCount = 0;
};

EndState Plays(std::int64_t FrameCount, std::int32_t Width = kBaseWidth, std::int32_t Height = kBaseHeight) {
  return {End::Plays, Width, Height, FrameCount};
}
const EndState kRefused{End::Refused, 0, 0, 0};
const EndState kBasePlays = Plays(kBaseFrames - 1);

using VideoHandle = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

class HostileFileTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SetUpVideoUnits(); }

  fs::path Write(const std::string& Name, const Bytes& File) const { return FFolder.Write(Name, File); }

  // The end state in the form the table gives it, through a file opened by the manager
  // (which sets the extension to .ogv) or, for other names, by the video itself.
  static EndState OpenFile(const fs::path& Path, std::string& Error, PlayOutcome& Outcome) {
    try {
      VideoHandle video(Path.extension() == ".ogv" ? VideoManager->Load(Path.string())
                                                   : new TVOK_TheoraVideo(Path.string()));
      Outcome = PlayVideo(*video);
      return {video->Loaded() ? End::Plays : End::Refused, video->Width(), video->Height(),
              video->Loaded() ? video->FrameCount() : 0};
    } catch (const EFOpenError& e) {
      Error = e.what();
      return {End::OpenError, 0, 0, 0};
    }
  }

  const TempFolder FFolder{"vistrel-hostile"};
};

void ExpectEndState(const EndState& Expected, const EndState& Actual) {
  EXPECT_EQ(static_cast<int>(Actual.State), static_cast<int>(Expected.State));
  EXPECT_EQ(Actual.Width, Expected.Width);
  EXPECT_EQ(Actual.Height, Expected.Height);
  EXPECT_EQ(Actual.FrameCount, Expected.FrameCount);
}

// ----- Files given as bytes: from memory and from a real file, same end state.

struct ByteCase {
  const char* Name;
  std::function<Bytes()> Make;
  EndState End;
};

Bytes DamagedDataPages(bool RepairChecksum, const std::vector<std::size_t>& DataPages) {
  Bytes bytes = BaseFile();
  const auto pages = Pages(bytes);
  for (std::size_t index : DataPages) {
    DamageBody(bytes, pages.at(kFirstDataPage + index), RepairChecksum);
  }
  return bytes;
}

// A case's file with those data pages damaged, made when the case runs.
std::function<Bytes()> WithDamagedDataPages(bool RepairChecksum, std::vector<std::size_t> DataPages) {
  return [=] { return DamagedDataPages(RepairChecksum, DataPages); };
}

Bytes DamagedHeaderPage(std::size_t Page, bool RepairChecksum) {
  Bytes bytes = BaseFile();
  DamageBody(bytes, Pages(bytes).at(Page), RepairChecksum);
  return bytes;
}

Bytes MakeWith(void (*Change)(ogvmaker::OgvParams&)) {
  ogvmaker::OgvParams spec = BaseSpec();
  Change(spec);
  return ogvmaker::MakeOgv(spec);
}

const std::vector<ByteCase>& ByteCases() {
  static const std::vector<ByteCase> kCases = {
      {"Empty", [] { return Bytes{}; }, kRefused},
      {"RandomBytes", [] { return RandomBytes(64 * 1024, 7); }, kRefused},
      {"OggPagesOfRandomPackets", [] { return OggPagesOfRandomPackets(11); }, kRefused},
      {"ForeignStreamOnly", ForeignStreamOnly, kRefused},
      {"ForeignStreamBeforeTheora", [] { return MakeWith([](auto& Spec) { Spec.StreamBefore = true; }); },
       kBasePlays},
      {"SecondTheoraStreamIgnored", [] { return MakeWith([](auto& Spec) { Spec.SecondTheora = true; }); },
       kBasePlays},
      {"HeadersOnly", [] { return MakeWith([](auto& Spec) { Spec.HeadersOnly = true; }); }, Plays(-1)},
      {"OnlyDuplicateFramesAfterTheFirst",
       [] {
         return MakeWith([](auto& Spec) {
           Spec.KeyframeInterval = 8;
           Spec.DuplicateFrames = {1, 2, 3, 4, 5};
         });
       },
       kBasePlays},
      // Frame sizes: the largest the header can claim, and sizes whose RGB buffer does not
      // fit 32 bits, one of them wrapping round to 2 MiB in unsigned 32-bit arithmetic.
      {"Frame65535x65535Macroblocks", [] { return WithFrameMacroblocks(BaseFile(), 65535, 65535); }, kRefused},
      {"FrameBufferWrapsTo2MiBIn32Bits", [] { return WithFrameMacroblocks(BaseFile(), 4096, 1366); }, kRefused},
      {"FrameBufferJustPast31Bits", [] { return WithFrameMacroblocks(BaseFile(), 65535, 43); }, kRefused},
      {"FrameWidthZeroMacroblocks", [] { return WithFrameMacroblocks(BaseFile(), 0, 3); }, kRefused},
      // What the identification header parser refuses.
      {"ReservedPixelFormat", [] { return WithReservedPixelFormat(BaseFile()); }, kRefused},
      {"PictureWiderThanTheFrame", [] { return WithIdentField(BaseFile(), kIdentPictureWidth, 65, 3); }, kRefused},
      // Taken by the header parser, but the decoder cannot be set up for it.
      {"ColourSpaceTheDecoderCannotSetUp", [] { return WithIdentField(BaseFile(), kIdentColourSpace, 7, 1); },
       kRefused},
      {"UnknownMajorVersion", [] { return WithIdentField(BaseFile(), kIdentVersionMajor, 4, 1); }, kRefused},
      {"Pixels422", [] { return MakeWith([](auto& Spec) { Spec.PixelFormat = TH_PF_422; }); }, kBasePlays},
      {"Pixels444", [] { return MakeWith([](auto& Spec) { Spec.PixelFormat = TH_PF_444; }); }, kBasePlays},
      // The header parser refuses a zero in either part of the frame rate.
      {"ZeroFrameRateNumerator", [] { return MakeWith([](auto& Spec) { Spec.FpsNumerator = 0; }); }, kRefused},
      {"ZeroFrameRateDenominator", [] { return MakeWith([](auto& Spec) { Spec.FpsDenominator = 0; }); }, kRefused},
      {"ZeroFrameRateBoth",
       [] {
         return MakeWith([](auto& Spec) {
           Spec.FpsNumerator = 0;
           Spec.FpsDenominator = 0;
         });
       },
       kRefused},
      {"HighestFrameRate",
       [] {
         return MakeWith([](auto& Spec) {
           Spec.FpsNumerator = 0xFFFFFFFFu;
           Spec.FpsDenominator = 1;
         });
       },
       kBasePlays},
      {"LowestFrameRate",
       [] {
         return MakeWith([](auto& Spec) {
           Spec.FpsNumerator = 1;
           Spec.FpsDenominator = 0xFFFFFFFFu;
         });
       },
       kBasePlays},
      // Damaged data with valid checksums reaches the decoder; with broken ones the page is
      // dropped, and with it its frame.
      {"DataDamagedChecksumsValid", WithDamagedDataPages(true, {0, 1, 2, 3, 4, 5}), kBasePlays},
      {"DataDamagedChecksumsBroken", WithDamagedDataPages(false, {1, 3}), Plays(kBaseFrames - 3)},
      {"FirstDataPageChecksumBroken", WithDamagedDataPages(false, {0}), Plays(kBaseFrames - 2)},
      {"SetupHeaderChecksumBroken", [] { return DamagedHeaderPage(2, false); }, kRefused},
      {"CommentHeaderChecksumBroken", [] { return DamagedHeaderPage(1, false); }, kRefused},
      {"IdentificationChecksumBroken", [] { return DamagedHeaderPage(0, false); }, kRefused},
      {"SetupHeaderDamagedChecksumValid", [] { return DamagedHeaderPage(2, true); }, kRefused},
      {"IdentificationDamagedChecksumValid", [] { return DamagedHeaderPage(0, true); }, kRefused},
      {"HostileGranulePositions", [] { return WithHostileGranulePositions(BaseFile()); }, kBasePlays},
      {"PageSequenceGaps", [] { return WithSequenceGaps(BaseFile()); }, kBasePlays},
  };
  return kCases;
}

TEST_F(HostileFileTest, EveryByteCaseEndsInItsStateFromMemoryAndFromAFile) {
  for (const ByteCase& hostileCase : ByteCases()) {
    SCOPED_TRACE(hostileCase.Name);
    const Bytes bytes = hostileCase.Make();
    const auto fromMemory = PlayBytes(bytes.data(), bytes.size());
    EXPECT_EQ(fromMemory.Violation, "");
    ExpectEndState(hostileCase.End, {fromMemory.Loaded ? End::Plays : End::Refused, fromMemory.Width,
                                     fromMemory.Height, fromMemory.Loaded ? fromMemory.FrameCount : 0});
    if (fromMemory.Loaded) {
      // A video without frames finds none in its first pass and reads no more.
      EXPECT_EQ(fromMemory.Loops, hostileCase.End.FrameCount >= 0 ? 2 : 0);
    }

    std::string error;
    PlayOutcome fromFile;
    const fs::path path = Write(std::string(hostileCase.Name) + ".ogv", bytes);
    ExpectEndState(hostileCase.End, OpenFile(path, error, fromFile));
    EXPECT_EQ(fromFile.Violation, "");
    EXPECT_TRUE(VideoManager->Videos().empty());
  }
}

// ----- Cut-off files: the end state follows from the whole pages.

// The one rule for a file cut after Length bytes: it keeps the Theora packets that its
// whole pages complete. With fewer than the three headers it is refused; otherwise it opens
// and counts its data packets, one frame each.
EndState ExpectedForCut(const std::vector<OggPage>& Pages, std::size_t Length, std::int32_t Width,
                        std::int32_t Height) {
  int packetsDone = 0;
  for (const OggPage& page : Pages) {
    if (page.End <= Length) {
      packetsDone = page.TheoraPacketsDone;
    }
  }
  if (packetsDone < 3) {
    return kRefused;
  }
  return Plays(packetsDone - 3 - 1, Width, Height);
}

struct CutFile {
  const char* Name;
  ogvmaker::OgvParams Spec;
  int Ticks;  // steps of 0.1 s played after the open, each frame converted
};

// The small file of the video tests (frame rate 8, one page per frame) and the base file
// most hostile cases start from.
ogvmaker::OgvParams SmallFile(int Frames) { return ogvmaker::OgvParams{.FpsNumerator = 8, .Frames = Frames}; }

// Opens the first Length bytes through a stream that counts its reads and checks the state
// the rule gives: a refused video holds nothing, is not listed, has no size and read to the
// end; a playing one has the frames of its whole pages and stays within them while it plays
// on, and then plays through twice under every check of the fuzz harness.
void ExpectCutEndsRight(const Bytes& Whole, const std::vector<OggPage>& Pages, const CutFile& File,
                        std::size_t Length) {
  SCOPED_TRACE(std::string(File.Name) + " cut after " + std::to_string(Length) + " of " +
               std::to_string(Whole.size()) + " bytes");
  const EndState expected = ExpectedForCut(Pages, Length, static_cast<std::int32_t>(File.Spec.FrameWidth),
                                           static_cast<std::int32_t>(File.Spec.FrameHeight));
  StreamCounters counters;
  {
    const VideoHandle video(new TVOK_TheoraVideo(
        "memory.ogv",
        MakeCountingStream(Bytes(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Length)), counters)));
    if (expected.State == End::Refused) {
      ExpectRefused(*video);
      EXPECT_TRUE(counters.ReachedEnd);
    } else {
      ASSERT_TRUE(video->Loaded());
      EXPECT_EQ(video->CurrentFrame(), expected.FrameCount >= 0 ? 0 : -1);
    }
    ExpectEndState(expected, {video->Loaded() ? End::Plays : End::Refused, video->Width(), video->Height(),
                              video->FrameCount()});
    PlayAWhile(*video, File.Ticks);
    EXPECT_EQ(PlayVideo(*video).Violation, "");
  }
  EXPECT_TRUE(VideoManager->Videos().empty());
}

const CutFile kCutFiles[] = {
    {"small", SmallFile(8), 40},
    {"base", BaseSpec(), 40},
};

TEST_F(HostileFileTest, FilesCutAroundEveryPageEdgeEndInTheStateTheirWholePagesGive) {
  for (const CutFile& file : kCutFiles) {
    const Bytes whole = ogvmaker::MakeOgv(file.Spec);
    const std::vector<OggPage> pages = ReadOgg(whole).Pages;
    ASSERT_EQ(pages.back().TheoraPacketsDone, 3 + file.Spec.Frames);
    ASSERT_EQ(pages.size(), 3u + static_cast<std::size_t>(file.Spec.Frames));  // one page a packet
    std::vector<std::size_t> lengths = {0, 1, 27, 28, whole.size() - 1, whole.size()};
    for (const OggPage& page : pages) {
      const std::size_t body = page.Offset + page.HeaderLength;
      for (std::size_t length : {page.Offset, page.Offset + 1, page.Offset + 26, body,
                                 body + (page.End - body) / 2, page.End - 1, page.End}) {
        lengths.push_back(length);
      }
    }
    for (std::size_t length : lengths) {
      ExpectCutEndsRight(whole, pages, file, length);
    }
  }
}

TEST_F(HostileFileTest, ExhaustiveCutAtEveryLength) {
  const CutFile files[] = {{"small", SmallFile(4), 8}, {"base", BaseSpec(), 8}};
  for (const CutFile& file : files) {
    const Bytes whole = ogvmaker::MakeOgv(file.Spec);
    const std::vector<OggPage> pages = ReadOgg(whole).Pages;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
      ExpectCutEndsRight(whole, pages, file, length);
    }
  }
}

// ----- Things that are not regular files, or cannot be read: the open error.

TEST_F(HostileFileTest, WhatIsNotARegularReadableFileGivesTheOpenError) {
  const fs::path folder = FFolder / "folder.ogv";
  fs::create_directory(folder);
  std::vector<fs::path> paths = {FFolder / "missing.ogv", folder};
#ifdef _WIN32
  // Devices, pipes and folders by their Windows names. (Windows holds an open video's file
  // share-deny-write, so the file cannot change under it: the tests of a changing file
  // below are for POSIX only.)
  paths.insert(paths.end(),
               {FFolder / "missing" / "inside.ogv", "NUL", "CON", "COM1", "\\\\.\\pipe\\vistrel-no-such-pipe"});
#else
  const fs::path fifo = FFolder / "fifo.ogv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path toZero = FFolder / "zero.ogv";
  fs::create_symlink("/dev/zero", toZero);
  const fs::path dangling = FFolder / "dangling.ogv";
  fs::create_symlink(FFolder / "nowhere.ogv", dangling);
  paths.insert(paths.end(), {fifo, toZero, dangling, "/dev/null", "/dev/zero"});
#endif
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    std::string error;
    PlayOutcome outcome;
    EXPECT_EQ(static_cast<int>(OpenFile(path, error, outcome).State), static_cast<int>(End::OpenError));
    EXPECT_EQ(error, "Cannot open file " + path.string());
    EXPECT_TRUE(VideoManager->Videos().empty());
  }
}

#ifndef _WIN32

TEST_F(HostileFileTest, ALinkToAGoodFilePlays) {
  const fs::path target = Write("target.ogv", BaseFile());
  const fs::path link = FFolder / "link.ogv";
  fs::create_symlink(target, link);
  std::string error;
  PlayOutcome outcome;
  ExpectEndState(kBasePlays, OpenFile(link, error, outcome));
  EXPECT_EQ(outcome.Violation, "");
}

TEST_F(HostileFileTest, AFileWithoutReadPermissionGivesTheOpenError) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permissions do not deny reading to root";
  }
  const fs::path path = Write("locked.ogv", BaseFile());
  fs::permissions(path, fs::perms::none);
  std::string error;
  PlayOutcome outcome;
  EXPECT_EQ(static_cast<int>(OpenFile(path, error, outcome).State), static_cast<int>(End::OpenError));
  EXPECT_EQ(error, "Cannot open file " + path.string());
}

// ----- A file that changes under an open video.

class ChangingFileTest : public HostileFileTest {
protected:
  static constexpr int kFrames = 24;

  void SetUp() override {
    HostileFileTest::SetUp();
    ogvmaker::OgvParams spec = BaseSpec();
    spec.FrameWidth = 128;
    spec.FrameHeight = 96;
    spec.Frames = kFrames;
    spec.Quality = 40;
    FWhole = ogvmaker::MakeOgv(spec);
    FPath = Write("changing.ogv", FWhole);
    FVideo.reset(VideoManager->Load(FPath.string()));
    ASSERT_TRUE(FVideo->Loaded());
    ASSERT_EQ(FVideo->FrameCount(), kFrames - 1);
  }
  void TearDown() override {
    FVideo.reset();
    HostileFileTest::TearDown();
  }

  void Rewrite(const Bytes& File) const {
    std::ofstream file(FPath, std::ios::binary | std::ios::trunc);  // same file, not a new one
    file.write(reinterpret_cast<const char*>(File.data()), static_cast<std::streamsize>(File.size()));
  }
  void Truncate(std::size_t Size) const { fs::resize_file(FPath, Size); }

  // Plays until the clock went back to the start twice; the highest frame shown after the
  // first return to the start (-1 if none), so data read before the change does not count.
  std::int64_t HighestFrameOfAFullPass() {
    int loops = 0;
    std::int64_t highest = -1;
    for (int step = 0; step < 10 * kFrames && loops < 2; ++step) {
      VideoManager->UpdateAll(NextStep(*FVideo));
      if (FVideo->PlayTime() == 0.0) {
        ++loops;
      }
      if (loops >= 1) {
        highest = std::max(highest, FVideo->CurrentFrame());
      }
      FVideo->ConvertFrame();
    }
    EXPECT_EQ(loops, 2);
    return highest;
  }

  std::size_t EndOfDataPage(int Frame) const {
    return Pages(FWhole).at(kFirstDataPage + static_cast<std::size_t>(Frame)).End();
  }

  std::size_t EndOfHeaders() const { return Pages(FWhole).at(kFirstDataPage - 1).End(); }

  Bytes FWhole;
  fs::path FPath;
  VideoHandle FVideo;
};

TEST_F(ChangingFileTest, AShrunkFileLoopsOverWhatIsLeftAndAGrownOneOverAllOfIt) {
  ASSERT_GT(FWhole.size(), 3 * 4096u) << "the file must span several reads";
  EXPECT_EQ(HighestFrameOfAFullPass(), kFrames - 1);
  Truncate(EndOfDataPage(9));
  EXPECT_EQ(HighestFrameOfAFullPass(), 9);
  Truncate(EndOfDataPage(4) + 5);  // mid-page: the page of frame 5 is lost
  EXPECT_EQ(HighestFrameOfAFullPass(), 4);
  Rewrite(FWhole);
  EXPECT_EQ(HighestFrameOfAFullPass(), kFrames - 1);
  EXPECT_TRUE(FVideo->Loaded());
  EXPECT_EQ(FVideo->FrameCount(), kFrames - 1);  // counted once, at the open
}

TEST_F(ChangingFileTest, AFileEmptiedOrCutIntoItsHeadersKeepsItsFrameAndRecovers) {
  for (int step = 0; step < 5; ++step) {
    VideoManager->UpdateAll(NextStep(*FVideo));
  }
  for (std::size_t size : {std::size_t{0}, EndOfHeaders() - 10, EndOfHeaders()}) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    Truncate(size);
    // Whatever was read before the cut plays out; after that, nothing new shows.
    for (int step = 0; step < 4 * kFrames; ++step) {
      VideoManager->UpdateAll(NextStep(*FVideo));
      FVideo->ConvertFrame();
    }
    const std::int64_t kept = FVideo->CurrentFrame();
    for (int step = 0; step < 20; ++step) {
      VideoManager->UpdateAll(NextStep(*FVideo));
      EXPECT_EQ(FVideo->CurrentFrame(), kept);
    }
    EXPECT_TRUE(FVideo->Loaded());
  }
  Rewrite(FWhole);
  EXPECT_EQ(HighestFrameOfAFullPass(), kFrames - 1);
}

TEST_F(ChangingFileTest, GarbageAppendedWhileOpenIsSkipped) {
  Bytes grown = FWhole;
  const Bytes garbage = RandomBytes(20000, 3);
  grown.insert(grown.end(), garbage.begin(), garbage.end());
  Rewrite(grown);
  EXPECT_EQ(HighestFrameOfAFullPass(), kFrames - 1);
}

#endif  // _WIN32

}  // namespace
}  // namespace VOK_Tests
