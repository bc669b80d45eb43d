// SPDX-License-Identifier: BSD-3-Clause
// Frame conversion to 24-bit RGB, one thread, on the same decoded 1080p frames:
// our table path and fast paths against libyuv's I420ToRGB24 and swscale's yuv420p->rgb24.
//
//   vistrel-colour-bench [--video=FILE.ogv] [--frames=N] [--rounds=N] [benchmark flags]
//
// Without --video a 1920x1088 clip (picture 1920x1080) is encoded in memory by the test-file
// maker. The frames are decoded by the core and copied into plain planes once; every
// converter then cycles through the same frames into one output buffer, as the player does.
// After Google Benchmark's runs (one converter after the other), the converters are timed
// once more side by side, round by round, and the ratios are printed from both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <libyuv.h>
extern "C" {
#include <libswscale/swscale.h>
}

#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ColourConversion.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace {

struct TFrame {
  int Width = 0, Height = 0, ChromaWidth = 0, ChromaHeight = 0;
  std::vector<std::uint8_t> Y, Cb, Cr;
  th_img_plane Planes[3]{};
};

// Copies a decoded plane row by row into Storage (stride = width, top row first).
th_img_plane CopyPlane(const th_img_plane& Source, std::vector<std::uint8_t>& Storage) {
  Storage.resize(static_cast<std::size_t>(Source.width) * Source.height);
  for (int r = 0; r < Source.height; ++r) {
    std::memcpy(&Storage[static_cast<std::size_t>(r) * Source.width],
                Source.data + static_cast<std::ptrdiff_t>(r) * Source.stride, Source.width);
  }
  return {Source.width, Source.height, Source.width, Storage.data()};
}

std::vector<std::unique_ptr<TFrame>> DecodeFrames(const std::string& File, int MaxFrames) {
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  TVOK_ReferenceHolder<TVOK_TheoraVideo> video;
  if (File.empty()) {
    ogvmaker::OgvParams spec{
        .FrameWidth = 1920,
        .FrameHeight = 1088,
        .PicY = 4,
        .PicWidth = 1920,
        .PicHeight = 1080,
        .Frames = MaxFrames,
    };
    std::fprintf(stderr, "encoding %d frames of 1920x1088 in memory...\n", MaxFrames);
    video.reset(new TVOK_TheoraVideo("generated.ogv", MakeMemoryStream(ogvmaker::MakeOgv(spec))));
  } else {
    video.reset(new TVOK_TheoraVideo(File));
  }
  if (!video->Loaded() || video->PixelFormat() != TH_PF_420) {
    throw std::runtime_error("no 4:2:0 Theora video in " + File);
  }
  std::vector<std::unique_ptr<TFrame>> frames;
  std::int64_t last = -1;
  while (static_cast<int>(frames.size()) < MaxFrames && video->CurrentFrame() > last) {
    last = video->CurrentFrame();
    video->ConvertFrame();
    auto frame = std::make_unique<TFrame>();
    const th_ycbcr_buffer& planes = video->YCbCr();
    frame->Planes[0] = CopyPlane(planes[0], frame->Y);
    frame->Planes[1] = CopyPlane(planes[1], frame->Cb);
    frame->Planes[2] = CopyPlane(planes[2], frame->Cr);
    frame->Width = planes[0].width;
    frame->Height = planes[0].height;
    frames.push_back(std::move(frame));
    video->Advance(video->NextFrameTime() - video->PlayTime());
  }
  video.reset();
  VideoManager.reset();
  return frames;
}

std::vector<std::unique_ptr<TFrame>> Frames;

void SetFrameCounters(benchmark::State& State) {
  const TFrame& first = *Frames.front();
  State.SetItemsProcessed(State.iterations());
  State.counters["ms/frame"] = benchmark::Counter(static_cast<double>(State.iterations()) * 1e-3,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  State.SetLabel(std::to_string(first.Width) + "x" + std::to_string(first.Height) + ", " +
                 std::to_string(Frames.size()) + " frames");
}

// The converters, each writing one whole frame into Out (Width * Height * 3 bytes).
void ConvertLibyuv(const TFrame& F, std::uint8_t* Out) {
  libyuv::I420ToRGB24(F.Y.data(), F.Width, F.Cb.data(), F.Planes[1].stride, F.Cr.data(), F.Planes[2].stride, Out,
                      F.Width * 3, F.Width, F.Height);
}

struct TSwsRelease {
  void operator()(SwsContext* Context) const { sws_freeContext(Context); }
};

// swscale's unscaled yuv420p -> rgb24 converter, one context for the frame size.
class TSwscaleConverter {
public:
  explicit TSwscaleConverter(const TFrame& First)
      : FContext(sws_getContext(First.Width, First.Height, AV_PIX_FMT_YUV420P, First.Width, First.Height,
                                AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr),
                 TSwsRelease{}) {
    if (!FContext) {
      throw std::runtime_error("sws_getContext failed");
    }
  }
  void operator()(const TFrame& F, std::uint8_t* Out) const {
    const std::uint8_t* source[3] = {F.Y.data(), F.Cb.data(), F.Cr.data()};
    const int sourceStrides[3] = {F.Width, F.Planes[1].stride, F.Planes[2].stride};
    std::uint8_t* destination[1] = {Out};
    const int destinationStrides[1] = {F.Width * 3};
    sws_scale(FContext.get(), source, sourceStrides, 0, F.Height, destination, destinationStrides);
  }

private:
  std::shared_ptr<SwsContext> FContext;  // shared: the converter is copied into std::function
};

using TConverter = std::function<void(const TFrame&, std::uint8_t*)>;

TConverter OursConverter(TVOK_ConversionPath Path) {
  auto cache = std::make_shared<TVOK_ConversionCache>();
  return [Path, cache](const TFrame& F, std::uint8_t* Out) {
    YCbCrToRGBWith(Path, *cache, F.Planes, Out, F.Width, F.Height);
  };
}

std::vector<std::pair<std::string, TConverter>> MakeConverters() {
  std::vector<std::pair<std::string, TConverter>> converters;
  for (const TVOK_ConversionPath path :
       {TVOK_ConversionPath::Table, TVOK_ConversionPath::Portable, TVOK_ConversionPath::SSE2,
        TVOK_ConversionPath::AVX2, TVOK_ConversionPath::AVX512}) {
    if (ConversionPathSupported(path)) {
      converters.emplace_back(std::string("ours/") + ConversionPathName(path), OursConverter(path));
    }
  }
  converters.emplace_back("libyuv/I420ToRGB24", ConvertLibyuv);
  converters.emplace_back("swscale/yuv420p_rgb24", TSwscaleConverter(*Frames.front()));
  return converters;
}

void BM_Convert(benchmark::State& State, const TConverter& Converter) {
  const TFrame& first = *Frames.front();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(first.Width) * first.Height * 3);
  std::size_t next = 0;
  for (auto _ : State) {
    Converter(*Frames[next], out.data());
    next = (next + 1) % Frames.size();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetFrameCounters(State);
}

// The ratios of the fast path the player uses (Fast) to the peers and to the table path,
// and of every other fast path of ours to the faster peer.
void PrintRatios(const std::map<std::string, double>& Times, const std::string& Fast) {
  const auto time = [&Times](const std::string& Name) {
    const auto found = Times.find(Name);
    return found == Times.end() ? 0.0 : found->second;
  };
  const double ours = time("ours/" + Fast);
  const double libyuv = time("libyuv/I420ToRGB24");
  const double swscale = time("swscale/yuv420p_rgb24");
  const double table = time("ours/table");
  if (ours <= 0 || libyuv <= 0 || swscale <= 0 || table <= 0) {
    return;
  }
  const double fasterPeer = std::min(libyuv, swscale);
  std::printf("ours (%s) / libyuv I420ToRGB24 = %.3f\n", Fast.c_str(), ours / libyuv);
  std::printf("ours (%s) / swscale rgb24      = %.3f\n", Fast.c_str(), ours / swscale);
  std::printf("ours (%s) / faster peer        = %.3f\n", Fast.c_str(), ours / fasterPeer);
  std::printf("ours (%s) / ours table path    = %.3f\n", Fast.c_str(), ours / table);
  for (const auto& [name, value] : Times) {
    if (name.rfind("ours/", 0) == 0 && name != "ours/" + Fast && name != "ours/table") {
      std::printf("%s / faster peer = %.3f\n", name.c_str(), value / fasterPeer);
    }
  }
}

// Console output as usual, plus the processor time per frame of each converter, for the
// ratios (on a loaded machine the real time also counts time given to other processes):
// the median when there are repetitions, else the one run.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Reports) override {
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& run : Reports) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        FTimes[name] = run.GetAdjustedCPUTime();
        FMedian[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !FMedian[name]) {
        FTimes[name] = run.GetAdjustedCPUTime();
      }
    }
  }

  void PrintSummary(const std::string& Fast) const {
    const bool medians =
        std::any_of(FMedian.begin(), FMedian.end(), [](const auto& Entry) { return Entry.second; });
    std::printf("\nGoogle Benchmark, processor ms per frame%s:\n", medians ? ", median of the repetitions" : "");
    for (const auto& [name, value] : FTimes) {
      std::printf("  %-24s %8.3f\n", name.c_str(), value);
    }
    PrintRatios(FTimes, Fast);
  }

private:
  std::map<std::string, double> FTimes;
  std::map<std::string, bool> FMedian;
};

// Processor time of this thread: time the machine gives to other processes is not counted.
double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The same converters timed side by side: each round converts the round's frame with every
// converter in turn (the order rotating), so load changes on the machine hit all alike.
// Reports the median time per frame of each.

void PrintSideBySide(const std::vector<std::pair<std::string, TConverter>>& Converters, int Rounds,
                     const std::string& Fast) {
  const TFrame& first = *Frames.front();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(first.Width) * first.Height * 3);
  std::vector<std::vector<double>> times(Converters.size());
  for (int round = 0; round < Rounds; ++round) {
    const TFrame& frame = *Frames[static_cast<std::size_t>(round) % Frames.size()];
    for (std::size_t k = 0; k < Converters.size(); ++k) {
      const std::size_t which = (k + static_cast<std::size_t>(round)) % Converters.size();
      const double start = ThreadCpuMilliseconds();
      Converters[which].second(frame, out.data());
      benchmark::DoNotOptimize(out.data());
      times[which].push_back(ThreadCpuMilliseconds() - start);
    }
  }
  std::map<std::string, double> median;
  std::printf("\nside by side, %d rounds over %zu frames of %dx%d, median thread processor ms per frame:\n",
              Rounds, Frames.size(), first.Width, first.Height);
  for (std::size_t k = 0; k < Converters.size(); ++k) {
    std::sort(times[k].begin(), times[k].end());
    median[Converters[k].first] = times[k][times[k].size() / 2];
    std::printf("  %-24s %8.3f\n", Converters[k].first.c_str(), median[Converters[k].first]);
  }
  PrintRatios(median, Fast);
}

std::string TakeFlag(int& Argc, char** Argv, std::string_view Prefix) {
  std::string value;
  int kept = 1;
  for (int i = 1; i < Argc; ++i) {
    const std::string_view arg = Argv[i];
    if (arg.substr(0, Prefix.size()) == Prefix) {
      value = std::string(arg.substr(Prefix.size()));
    } else {
      Argv[kept++] = Argv[i];
    }
  }
  Argc = kept;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = TakeFlag(argc, argv, "--video=");
  const std::string frameCount = TakeFlag(argc, argv, "--frames=");
  const std::string rounds = TakeFlag(argc, argv, "--rounds=");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  try {
    BuildColourTables();
    Frames = DecodeFrames(file, frameCount.empty() ? 8 : std::max(1, std::stoi(frameCount)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  if (Frames.empty()) {
    std::fprintf(stderr, "no frames decoded\n");
    return 1;
  }
  const auto converters = MakeConverters();
  for (const auto& [name, converter] : converters) {
    benchmark::RegisterBenchmark(name.c_str(), BM_Convert, converter)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string fast = ConversionPathName(FastestConversionPath());
  reporter.PrintSummary(fast);
  PrintSideBySide(converters, rounds.empty() ? 400 : std::max(1, std::stoi(rounds)), fast);
  benchmark::Shutdown();
  Frames.clear();
  return 0;
}
