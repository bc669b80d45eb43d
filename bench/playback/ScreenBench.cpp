// SPDX-License-Identifier: BSD-3-Clause
// vistrel-bench-screen [options] -- PLAYER [ARGS...]: starts a video player and watches the X
// server's screen, the only thing every player shows the same way. It prints how long after
// the start (the fork that execs the player) the first frame of the video was on the screen,
// and, with --seconds, how much processor time the player took per second of playing after
// that: utime + stime of the player and its waited-for children, from /proc.
//
// A frame counts as on the screen once the mapped top-level windows show at least --pixels
// coloured pixels (whose channels differ by at least 48): the benchmark's videos are colourful
// throughout, while the players' windows show only black and the greys of their frames until
// the video's first frame comes.
//
//   --pixels N     coloured pixels that make a frame (default 10000)
//   --seconds S    processor time is measured over S seconds (default 0: not measured)
//   --settle S     seconds left to the player after its first frame before that (default 2)
//   --timeout S    seconds to wait for the first frame (default 60)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// How often the screen is looked at: often enough for a figure in milliseconds, seldom
// enough that the X server, which the players draw through, is not kept busy by the looking.
constexpr auto kPollPause = std::chrono::milliseconds(2);
constexpr int kColourfulSpread = 48;

struct TOptions {
  long Pixels = 10000;
  double Seconds = 0.0;
  double Settle = 2.0;
  double Timeout = 60.0;
  std::vector<char*> Command;  // ended by a null pointer for execvp
};

std::optional<TOptions> ParseOptions(int Count, char** Arguments) {
  TOptions options;
  int i = 1;
  for (; i + 1 < Count && std::string(Arguments[i]) != "--"; i += 2) {
    const std::string name = Arguments[i];
    const double value = std::atof(Arguments[i + 1]);
    if (name == "--pixels") {
      options.Pixels = static_cast<long>(value);
    } else if (name == "--seconds") {
      options.Seconds = value;
    } else if (name == "--settle") {
      options.Settle = value;
    } else if (name == "--timeout") {
      options.Timeout = value;
    } else {
      return std::nullopt;
    }
  }
  if (i >= Count || std::string(Arguments[i]) != "--" || i + 1 >= Count) {
    return std::nullopt;
  }
  options.Command.assign(Arguments + i + 1, Arguments + Count);
  options.Command.push_back(nullptr);
  return options;
}

struct TDisplayCloser {
  void operator()(Display* Connection) const { XCloseDisplay(Connection); }
};
using TDisplay = std::unique_ptr<Display, TDisplayCloser>;

struct TImageDestroyer {
  void operator()(XImage* Image) const { XDestroyImage(Image); }
};
using TImage = std::unique_ptr<XImage, TImageDestroyer>;

// A window can go away between the listing and the look at it; that is no error here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The screens the benchmark runs on are 24 bits deep, a pixel in 32 bits as 0x00RRGGBB.
bool IsDirectColour(const XImage& Image) {
  return Image.bits_per_pixel == 32 && Image.red_mask == 0xFF0000 && Image.green_mask == 0xFF00 &&
         Image.blue_mask == 0xFF;
}

long ColourfulPixels(const XImage& Image) {
  long count = 0;
  for (int y = 0; y < Image.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(Image.data + static_cast<long>(y) * Image.bytes_per_line);
    for (int x = 0; x < Image.width; ++x) {
      const int red = static_cast<int>((row[x] >> 16) & 0xFF);
      const int green = static_cast<int>((row[x] >> 8) & 0xFF);
      const int blue = static_cast<int>(row[x] & 0xFF);
      count += std::max({red, green, blue}) - std::min({red, green, blue}) >= kColourfulSpread ? 1 : 0;
    }
  }
  return count;
}

// The coloured pixels the screen shows in its mapped top-level windows.
long ColourfulPixelsOnScreen(Display& Connection) {
  const Window root = DefaultRootWindow(&Connection);
  const int screenWidth = DisplayWidth(&Connection, DefaultScreen(&Connection));
  const int screenHeight = DisplayHeight(&Connection, DefaultScreen(&Connection));
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int childCount = 0;
  if (XQueryTree(&Connection, root, &rootReturn, &parent, &children, &childCount) == 0) {
    return 0;
  }
  long count = 0;
  for (unsigned int i = 0; i < childCount; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(&Connection, children[i], &attributes) == 0 || attributes.map_state != IsViewable) {
      continue;
    }
    const int left = std::max(attributes.x, 0);
    const int top = std::max(attributes.y, 0);
    const int right = std::min(attributes.x + attributes.width, screenWidth);
    const int bottom = std::min(attributes.y + attributes.height, screenHeight);
    if (right <= left || bottom <= top) {
      continue;
    }
    const TImage image(XGetImage(&Connection, root, left, top, static_cast<unsigned>(right - left),
                                 static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap));
    if (image && IsDirectColour(*image)) {
      count += ColourfulPixels(*image);
    }
  }
  XFree(children);
  return count;
}

pid_t StartPlayer(const TOptions& Options) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execvp(Options.Command[0], Options.Command.data());
    std::perror(Options.Command[0]);
    _exit(127);
  }
  return pid;
}

// Whether the player has ended (and is reaped, here or before).
bool Exited(pid_t Player) {
  int status = 0;
  return waitpid(Player, &status, WNOHANG) != 0;
}

// Ends the player's process group, and waits for it, at last by force.
void StopPlayer(pid_t Player) {
  kill(-Player, SIGTERM);
  const auto deadline = TClock::now() + std::chrono::seconds(5);
  while (!Exited(Player)) {
    if (TClock::now() >= deadline) {
      kill(-Player, SIGKILL);
      waitpid(Player, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(kPollPause);
  }
}

// Processor seconds of the player and its waited-for children so far.
double ProcessorSeconds(pid_t Player) {
  std::ifstream file("/proc/" + std::to_string(Player) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may hold blanks: the
  // state (field 3) first, utime, stime, cutime and cstime are fields 14 to 17.
  std::istringstream fields(text.substr(text.rfind(')') + 1));
  std::string field;
  for (int number = 3; number < 14; ++number) {
    fields >> field;
  }
  long long ticks = 0;
  for (int number = 14; number <= 17; ++number) {
    long long value = 0;
    fields >> value;
    ticks += value;
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SecondsSince(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

// Seconds from the start to the first frame on the screen; none if the player ended or the
// time ran out first.
std::optional<double> WaitForFirstFrame(Display& Connection, const TOptions& Options, pid_t Player,
                                        TClock::time_point Start) {
  while (SecondsSince(Start) < Options.Timeout) {
    if (ColourfulPixelsOnScreen(Connection) >= Options.Pixels) {
      return SecondsSince(Start);
    }
    if (Exited(Player)) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  return std::nullopt;
}

void MeasureProcessor(const TOptions& Options, pid_t Player) {
  std::this_thread::sleep_for(std::chrono::duration<double>(Options.Settle));
  const auto start = TClock::now();
  const double before = ProcessorSeconds(Player);
  std::this_thread::sleep_for(std::chrono::duration<double>(Options.Seconds));
  const double used = ProcessorSeconds(Player) - before;
  std::printf("processor       %.3f s per second\n", used / SecondsSince(start));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: vistrel-bench-screen [--pixels N] [--seconds S] [--settle S] [--timeout S] -- "
                 "PLAYER [ARGS...]\n");
    return 2;
  }
  const TDisplay connection(XOpenDisplay(nullptr));
  if (!connection) {
    std::fprintf(stderr, "vistrel-bench-screen: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  const auto start = TClock::now();
  const pid_t player = StartPlayer(*options);
  if (player < 0) {
    std::perror("fork");
    return 1;
  }
  const std::optional<double> firstFrame = WaitForFirstFrame(*connection, *options, player, start);
  if (!firstFrame) {
    std::fprintf(stderr, "vistrel-bench-screen: %s showed no frame\n", options->Command[0]);
    StopPlayer(player);
    return 1;
  }
  std::printf("first frame     %.3f s\n", *firstFrame);
  if (options->Seconds > 0) {
    MeasureProcessor(*options, player);
  }
  StopPlayer(player);
  return 0;
}
