// SPDX-License-Identifier: BSD-3-Clause
// vistrel-bench-playback FILE.ogv [SECONDS]: plays FILE in the real main window, driven by
// the window's own render timer, and prints how the render loop kept up with the video's
// clock and what it cost in processor time. Written against the class library only, so
// that it builds for every platform the player does.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include "app/FormMain.h"
#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using TClock = std::chrono::steady_clock;

double ProcessorSeconds() {
#if defined(_WIN32)
  FILETIME creation{};
  FILETIME exit{};
  FILETIME kernel{};
  FILETIME user{};
  GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
  const auto seconds = [](const FILETIME& time) {
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) /
           1e7;
  };
  return seconds(kernel) + seconds(user);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

// Counts what the window shows after each tick: a change of LastFrame is a frame shown;
// the frame numbers jumped over on the way (across the loop too) are frames skipped.
struct TFrameCounter {
  std::int64_t FrameCount = 0;
  std::int64_t Previous = -1;
  long long Ticks = 0;
  long long Shown = 0;
  long long Skipped = 0;

  void AfterTick(std::int64_t LastFrame) {
    ++Ticks;
    if (LastFrame == Previous) {
      return;
    }
    if (Previous >= 0) {
      Skipped += LastFrame > Previous ? LastFrame - Previous - 1 : (FrameCount - Previous) + LastFrame;
    }
    ++Shown;
    Previous = LastFrame;
  }
};

// What one frame costs on this machine outside the window: decoding every frame in turn,
// and converting one to RGB.
void PrintFrameCosts(const std::string& File) {
  // Given back before the window opens the file, which then opens it anew.
  TVOK_TheoraVideo* video = VideoManager->Load(File);
  if (!video->Loaded()) {
    video->Release(true);
    return;
  }
  const std::int64_t frames = std::min<std::int64_t>(video->FrameCount() + 1, 120);
  double decode = 0.0;
  double convert = 0.0;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    const auto start = TClock::now();
    video->Advance(video->FrameDuration());
    const auto decoded = TClock::now();
    video->ConvertFrame();
    const auto converted = TClock::now();
    decode += std::chrono::duration<double>(decoded - start).count();
    convert += std::chrono::duration<double>(converted - decoded).count();
  }
  std::printf("decode          %.2f ms per frame (%lld frames, outside the window)\n", decode * 1e3 / frames,
              static_cast<long long>(frames));
  std::printf("convert         %.2f ms per frame\n", convert * 1e3 / frames);
  video->Release(true);
}

// Shows the window; the panel is on screen once the window system has asked for it to be
// drawn, which on Windows may happen inside the showing itself.
bool ShowAndWaitUntilPainted(TFrmMain& Window, TVOK_Application& App) {
  bool painted = false;
  const TVOK_NotifyEvent paint = Window.OGLPanel()->OnPaint;
  Window.OGLPanel()->OnPaint = [&painted, paint](TVOK_Object* Sender) {
    painted = true;
    if (paint) {
      paint(Sender);
    }
  };
  Window.Show();
  const auto start = TClock::now();
  while (!painted && TClock::now() - start < std::chrono::seconds(10)) {
    App.ProcessMessages();
  }
  Window.OGLPanel()->OnPaint = paint;
  return painted;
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
    if (!ShowAndWaitUntilPainted(*window, application)) {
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
    const auto start = TClock::now();
    const auto end = start + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(seconds));
    // Runs right after each of the window's own ticks; closing the main window at the end
    // ends the message loop. The time is taken before the closing, which some window
    // systems make wait.
    TFrmMain& form = *window;
    const double processorStart = ProcessorSeconds();
    double elapsed = 0.0;
    double processor = 0.0;
    form.RenderTimer()->OnTimer = [&](TVOK_Object* Sender) {
      form.RenderTimerTimer(Sender);
      counter.AfterTick(form.LastFrame());
      const auto now = TClock::now();
      if (now >= end) {
        elapsed = std::chrono::duration<double>(now - start).count();
        processor = ProcessorSeconds() - processorStart;
        form.RenderTimer()->SetEnabled(false);
        form.Close();
      }
    };
    application.Run();

    // The opening shows frame 0 at once; from then on one frame falls due per frame time.
    const long long due = static_cast<long long>(std::floor(elapsed * video->FrameRate())) + 1;
    std::printf("file            %s\n", file.c_str());
    std::printf("frame           %dx%d at %.3f fps, %lld frames\n", video->Width(), video->Height(),
                video->FrameRate(), static_cast<long long>(video->FrameCount() + 1));
    std::printf("panel           %dx%d device pixels\n", window->OGLPanel()->PixelWidth(),
                window->OGLPanel()->PixelHeight());
    std::printf("played          %.2f s\n", elapsed);
    std::printf("frames due      %lld\n", due);
    std::printf("frames shown    %lld\n", counter.Shown);
    std::printf("frames skipped  %lld\n", counter.Skipped);
    std::printf("ticks           %lld (%.1f per second)\n", counter.Ticks, counter.Ticks / elapsed);
    std::printf("FPS label       %s\n", window->FPSLabel()->Caption().c_str());
    std::printf("processor       %.3f s per second of playback\n", processor / elapsed);
    FinishProgramUnits();
    FrmMain = nullptr;
    window.reset();
  }
  return result;
}
