// SPDX-License-Identifier: BSD-3-Clause
// vistrel-bench-playback FILE.ogv [SECONDS]: plays FILE in the real main window, driven by
// the window's own render timer, and prints how the render loop kept up with the video's
// clock and what it cost in processor time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/FormMain.h"
#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace {

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts what the window shows after each tick: a change of LastFrame is a frame shown;
// the frame numbers jumped over on the way (across the loop too) are frames skipped.
struct TFrameCounter {
  std::int64_t FrameCount = 0;
  std::int64_t Previous = -1;
  long long Ticks = 0;
  long long Shown = 0;
  long long Skipped = 0;

  void AfterTick(std::int64_t lastFrame) {
    ++Ticks;
    if (lastFrame == Previous) {
      return;
    }
    if (Previous >= 0) {
      Skipped += lastFrame > Previous ? lastFrame - Previous - 1 : (FrameCount - Previous) + lastFrame;
    }
    ++Shown;
    Previous = lastFrame;
  }
};

// What one frame costs on this machine outside the window: decoding every frame in turn,
// and converting one to RGB.
void PrintFrameCosts(const std::string& file) {
  // Given back before the window opens the file, which then opens it anew.
  TVOK_TheoraVideo* video = VideoManager->Load(file);
  if (!video->Loaded()) {
    video->Release(true);
    return;
  }
  const std::int64_t frames = std::min<std::int64_t>(video->FrameCount() + 1, 120);
  double decode = 0.0;
  double convert = 0.0;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    video->Advance(video->FrameDuration());
    const auto decoded = std::chrono::steady_clock::now();
    video->ConvertFrame();
    const auto converted = std::chrono::steady_clock::now();
    decode += std::chrono::duration<double>(decoded - start).count();
    convert += std::chrono::duration<double>(converted - decoded).count();
  }
  std::printf("decode          %.2f ms per frame (%lld frames, outside the window)\n", decode * 1e3 / frames,
              static_cast<long long>(frames));
  std::printf("convert         %.2f ms per frame\n", convert * 1e3 / frames);
  video->Release(true);
}

bool WaitUntilExposed(const TFrmMain& window) {
  QElapsedTimer waited;
  waited.start();
  while (window.PanelDC() != nullptr && !window.PanelDC()->isExposed() && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return window.PanelDC() != nullptr && window.PanelDC()->isExposed();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vistrel-bench-playback FILE.ogv [SECONDS]\n");
    return 2;
  }
  // A relative name would be looked for in the videos folder beside the executable.
  const std::string file = std::filesystem::absolute(argv[1]).string();
  const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;

  StartProgramUnits();
  int result = 0;
  {
    TVOK_Application application(argv[0]);
    application.SetErrorReporter(
        [](const std::string&, const std::string& text) { std::fprintf(stderr, "report: %s\n", text.c_str()); });
    auto window = std::make_unique<TFrmMain>();
    FrmMain = window.get();
    window->show();
    if (!WaitUntilExposed(*window)) {
      std::fprintf(stderr, "the panel never came on screen\n");
      return 1;
    }
    try {
      PrintFrameCosts(file);
      window->OpenVideo(file);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return 1;
    }
    const TVOK_TheoraVideo* video = window->CurrentVideo();
    if (video == nullptr) {
      std::fprintf(stderr, "%s: no Theora video\n", file.c_str());
      return 1;
    }

    TFrameCounter counter;
    counter.FrameCount = video->FrameCount();
    // Connected after the window's own handler, so it runs right after each tick.
    QObject::connect(window->RenderTimer(), &QTimer::timeout, window.get(),
                     [&counter, &window] { counter.AfterTick(window->LastFrame()); });
    QTimer::singleShot(static_cast<int>(seconds * 1000), window.get(), [] { QCoreApplication::quit(); });

    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    application.Run();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = ProcessorSeconds() - processorStart;

    // The opening shows frame 0 at once; from then on one frame falls due per frame time.
    const long long due = static_cast<long long>(std::floor(elapsed * video->FrameRate())) + 1;
    std::printf("file            %s\n", file.c_str());
    std::printf("frame           %dx%d at %.3f fps, %lld frames\n", video->Width(), video->Height(),
                video->FrameRate(), static_cast<long long>(video->FrameCount() + 1));
    std::printf("panel           %dx%d device pixels\n", window->PanelDC()->width(), window->PanelDC()->height());
    std::printf("played          %.2f s\n", elapsed);
    std::printf("frames due      %lld\n", due);
    std::printf("frames shown    %lld\n", counter.Shown);
    std::printf("frames skipped  %lld\n", counter.Skipped);
    std::printf("ticks           %lld (%.1f per second)\n", counter.Ticks, counter.Ticks / elapsed);
    std::printf("FPS label       %s\n", window->FPSLabel()->text().toStdString().c_str());
    std::printf("processor       %.3f s per second of playback\n", processor / elapsed);
    FinishProgramUnits();
    FrmMain = nullptr;
    window.reset();
  }
  return result;
}
