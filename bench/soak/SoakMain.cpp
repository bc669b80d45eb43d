// SPDX-License-Identifier: BSD-3-Clause
// vistrel-soak: plays a short generated file headless for many loops at a fast simulated
// tick, converting every frame shown, then opens and releases it many times through the
// video manager; prints the resident memory at the start and the end of each. It prints
// figures only: whether memory grew is for the reader (and the script) to see.
//
//   vistrel-soak [--loops N] [--cycles N] [--tick SECONDS]

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/VOK_ByteStream.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  long Loops = 10000;
  long Cycles = 1000;
  double Tick = 1.0 / 240.0;  // eight ticks per frame of the 30 fps file
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) {
      throw std::invalid_argument("missing value after " + std::string(arg));
    }
    const char* value = argv[++i];
    if (arg == "--loops") {
      options.Loops = std::stol(value);
    } else if (arg == "--cycles") {
      options.Cycles = std::stol(value);
    } else if (arg == "--tick") {
      options.Tick = std::stod(value);
    } else {
      throw std::invalid_argument("unknown option " + std::string(arg));
    }
  }
  if (options.Loops < 1 || options.Cycles < 1 || !(options.Tick > 0.0)) {
    throw std::invalid_argument("loops and cycles must be at least 1, the tick positive");
  }
  return options;
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"); -1 when not there.
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, key.size() + 1, key + ":") == 0) {
      return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

// Prints and returns the resident set size in kB.
long PrintMemory(const char* phase, const char* when) {
  const long rss = StatusKilobytes("VmRSS");
  std::printf("%-10s %-7s VmRSS %7ld kB   VmHWM %7ld kB\n", phase, when, rss, StatusKilobytes("VmHWM"));
  return rss;
}

void PrintGrowth(const char* phase, long start, long settled, long end) {
  std::printf("%-10s growth  %+ld kB from the start, %+ld kB after the first round\n", phase, end - start,
              end - settled);
}

using VideoHandle = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

ogvmaker::OgvParams ShortFile() {
  return ogvmaker::OgvParams{
      .FrameWidth = 176,
      .FrameHeight = 144,
      .Frames = 12,
      .KeyframeInterval = 4,
      .Quality = 32,
  };
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ticks the video the way the render loop does: advance every listed video, convert when
// the current frame changed. A loop ends when the frame number goes back.
void SoakPlaying(const fs::path& file, const Options& options) {
  VideoHandle video(VideoManager->Load(file.string()));
  if (!video->Loaded()) {
    throw std::runtime_error("the soak file did not open");
  }
  const long rssStart = PrintMemory("playing", "start");
  long rssSettled = rssStart;
  const auto start = std::chrono::steady_clock::now();
  long loops = 0, ticks = 0, conversions = 0;
  std::int64_t shown = -2;
  while (loops < options.Loops) {
    VideoManager->UpdateAll(options.Tick);
    ++ticks;
    const std::int64_t current = video->CurrentFrame();
    if (current != shown) {
      if (current < shown && ++loops == 1) {
        rssSettled = PrintMemory("playing", "loop 1");
      }
      video->ConvertFrame();
      ++conversions;
      shown = current;
    }
  }
  const double seconds = SecondsSince(start);
  PrintGrowth("playing", rssStart, rssSettled, PrintMemory("playing", "end"));
  std::printf("playing    %ld loops of %lld frames, %ld ticks of %.6f s, %ld frames converted, %.2f s wall\n",
              loops, static_cast<long long>(video->FrameCount() + 1), ticks, options.Tick, conversions, seconds);
}

// Opens and releases the file through the manager, playing a few ticks each time.
void SoakOpening(const fs::path& file, const Options& options) {
  const long rssStart = PrintMemory("opening", "start");
  long rssSettled = rssStart;
  const auto start = std::chrono::steady_clock::now();
  for (long cycle = 0; cycle < options.Cycles; ++cycle) {
    if (cycle == 1) {
      rssSettled = PrintMemory("opening", "cycle 1");
    }
    VideoHandle video(VideoManager->Load(file.string()));
    if (!video->Loaded()) {
      throw std::runtime_error("the soak file did not open");
    }
    for (int tick = 0; tick < 8; ++tick) {
      VideoManager->UpdateAll(options.Tick * 4);
    }
    video->ConvertFrame();
  }
  const double seconds = SecondsSince(start);
  PrintGrowth("opening", rssStart, rssSettled, PrintMemory("opening", "end"));
  std::printf("opening    %ld open/release cycles, %.2f s wall, %zu videos still listed\n", options.Cycles,
              seconds, VideoManager->Videos().size());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    VOK_TheoraVideo_Initialization();
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    CountFramesOnOpen = true;
    const VOK_Tests::TempFolder folder("vistrel-soak");
    const fs::path file = folder.Path() / "soak.ogv";
    ogvmaker::WriteOgv(file.string(), ShortFile());
    std::printf("file       %s, %ju bytes\n", file.c_str(), static_cast<std::uintmax_t>(fs::file_size(file)));
    SoakPlaying(file, options);
    SoakOpening(file, options);
    VOK_TheoraVideo_Finalization();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vistrel-soak: %s\n", e.what());
    return 1;
  }
  return 0;
}
