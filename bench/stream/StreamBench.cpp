// SPDX-License-Identifier: BSD-3-Clause
// vistrel-stream-bench: plays generated files headless on the render loop's 1 ms tick and
// prints two things about the stream:
//   - on files with runs of duplicate frames, how early the worst frame became current
//     against its own time (frame number times the frame period), and when the loop
//     started over against the file's length;
//   - after a played file is overwritten in place, the bytes the video reads per second
//     of playing and the frames it still shows.
// It prints figures only; the tests judge the behaviour.
//
//   vistrel-stream-bench [--seconds S]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VOK_ByteStream.h"
#include "tests/support/Bytes.h"
#include "tests/support/CountingStream.h"
#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using VOK_Tests::Bytes;
using VideoHandle = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

constexpr double kTick = 0.001;  // the render timer's interval
constexpr int kFrames = 300;     // 10 s at 30 fps

ogvmaker::OgvParams ScreencastSpec(std::vector<int> Duplicates) {
  ogvmaker::OgvParams spec;
  spec.FrameWidth = 320;
  spec.FrameHeight = 240;
  spec.Frames = kFrames;
  spec.DuplicateFrames = std::move(Duplicates);
  return spec;
}

std::vector<int> Run(int First, int Length) {
  std::vector<int> run(static_cast<std::size_t>(Length));
  for (int i = 0; i < Length; ++i) {
    run[static_cast<std::size_t>(i)] = First + i;
  }
  return run;
}

// Plays one loop on 1 ms ticks: the worst lead of a frame over its own time, and when the
// next loop began against the file's length (a tick late at most, never early).
void PrintDuplicateTiming(const char* Name, const ogvmaker::OgvParams& Spec) {
  VideoHandle video(new TVOK_TheoraVideo("bench.ogv", MakeMemoryStream(ogvmaker::MakeOgv(Spec))));
  if (!video->Loaded()) {
    throw std::runtime_error(std::string(Name) + " did not open");
  }
  const double period = video->FrameDuration();
  double worstLead = 0.0;
  std::int64_t worstFrame = 0;
  std::int64_t shown = video->CurrentFrame();
  double loopStart = 0.0;
  for (long tick = 1; tick < 1000000; ++tick) {
    video->Advance(kTick);
    if (video->CurrentFrame() == shown) {
      continue;
    }
    const double now = static_cast<double>(tick) * kTick;
    if (video->CurrentFrame() < shown) {
      loopStart = now;
      break;
    }
    shown = video->CurrentFrame();
    const double lead = static_cast<double>(shown) * period - now;
    if (lead > worstLead) {
      worstLead = lead;
      worstFrame = shown;
    }
  }
  std::printf("  %-34s worst: frame %3lld came %6.3f s early; the next loop began at %6.3f s of %6.3f s\n", Name,
              static_cast<long long>(worstFrame), worstLead, loopStart, static_cast<double>(Spec.Frames) * period);
}

struct Overwrite {
  const char* Name;
  Bytes With;
};

std::vector<Overwrite> Overwrites(const Bytes& Played) {
  ogvmaker::OgvParams twoStreams = ScreencastSpec({});
  twoStreams.SecondTheora = true;
  const Bytes both = ogvmaker::MakeOgv(twoStreams);
  ogvmaker::OgvParams otherHeaders = ScreencastSpec({});
  otherHeaders.FrameWidth = 640;
  otherHeaders.FrameHeight = 480;
  return {
      {"noise of the same size", VOK_Tests::RandomBytes(Played.size(), 20261225)},
      {"another stream (other serial)",
       VOK_Tests::WithoutStream(both, VOK_Tests::ReadOgg(both).BosSerials.front())},
      {"cut to its headers", VOK_Tests::HeadersOnly(Played)},
      {"same serial, other headers", ogvmaker::MakeOgv(otherHeaders)},
  };
}

// Plays the file for a second, overwrites it in place, plays Seconds more on 1 ms ticks.
void PrintOverwrite(const VOK_Tests::TempFolder& Folder, const Bytes& Played, const Overwrite& Case,
                    double Seconds) {
  const std::string path = Folder.Write("played.ogv", Played);
  VOK_Tests::StreamCounters counters;
  VideoHandle video(new TVOK_TheoraVideo(path, VOK_Tests::MakeCountingStream(OpenFileStream(path), counters)));
  for (int tick = 0; tick < 1000; ++tick) {
    video->Advance(kTick);
  }
  VOK_Tests::WriteBytes(path, Case.With);
  // The overwrite is found on the next pass from the start; let the clock reach it.
  for (int tick = 0; tick < 20000 && video->PlayTime() != 0.0; ++tick) {
    video->Advance(kTick);
  }
  const std::size_t readBefore = counters.BytesRead;
  const std::int64_t frameBefore = video->CurrentFrame();
  int changes = 0;
  const long ticks = static_cast<long>(Seconds / kTick);
  const auto start = std::chrono::steady_clock::now();
  for (long tick = 0; tick < ticks; ++tick) {
    const std::int64_t frame = video->CurrentFrame();
    video->Advance(kTick);
    changes += video->CurrentFrame() != frame ? 1 : 0;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perSecond = static_cast<double>(counters.BytesRead - readBefore) / Seconds;
  std::printf("  %-34s %12.0f bytes/s read, %5d frames shown (from frame %lld), %8.0f ticks/s possible\n",
              Case.Name, perSecond, changes, static_cast<long long>(frameBefore),
              static_cast<double>(ticks) / wall);
}

double ParseSeconds(int argc, char** argv) {
  if (argc == 1) {
    return 5.0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "--seconds") {
    const double seconds = std::stod(argv[2]);
    if (seconds > 0.0) {
      return seconds;
    }
  }
  throw std::invalid_argument("usage: vistrel-stream-bench [--seconds S]");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const double seconds = ParseSeconds(argc, argv);
    VOK_TheoraVideo_Initialization();
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    std::printf("duplicate frames, %d frames at 30 fps, 1 ms ticks:\n", kFrames);
    PrintDuplicateTiming("no duplicates", ScreencastSpec({}));
    PrintDuplicateTiming("short runs (3 at 50, 100, 150)", ScreencastSpec([] {
                           std::vector<int> runs = Run(50, 3);
                           for (int first : {100, 150}) {
                             const std::vector<int> run = Run(first, 3);
                             runs.insert(runs.end(), run.begin(), run.end());
                           }
                           return runs;
                         }()));
    PrintDuplicateTiming("long run (60 from 100)", ScreencastSpec(Run(100, 60)));
    PrintDuplicateTiming("run at the start (40 from 1)", ScreencastSpec(Run(1, 40)));
    PrintDuplicateTiming("run at the end (40 to the last)", ScreencastSpec(Run(kFrames - 40, 40)));

    const VOK_Tests::TempFolder folder("vistrel-stream-bench");
    const Bytes played = ogvmaker::MakeOgv(ScreencastSpec({}));
    std::printf("a played file (%zu bytes) overwritten in place, %.1f s of 1 ms ticks after:\n", played.size(),
                seconds);
    for (const Overwrite& overwrite : Overwrites(played)) {
      PrintOverwrite(folder, played, overwrite, seconds);
    }
    VideoManager.reset();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
