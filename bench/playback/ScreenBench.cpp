// SPDX-License-Identifier: BSD-3-Clause
// vistrel-bench-screen [options] -- PLAYER [ARGS...]: starts a video player and watches the X
// server's screen, the only thing every player shows the same way. It prints how long after
// the start (the fork that execs the player) the first frame of the video was on the screen,
// and, with --seconds, how much processor time the player took per second of playing after
// that: utime + stime of every process of the player's process group (all their threads)
// and of their waited-for children, from /proc, and its wake-ups per second: the voluntary
// and involuntary context switches of all their threads.
//
// With --pacing FPS it is also the pacing meter, for files whose whole picture is the frame's
// mark (vistrel-mkogv --full-frame-marker): over the same seconds it reads the 16 cells of
// the mark in the player's window about 2,000 times a second (the middle of each cell of a
// 4 x 4 grid over the window, four one-pixel rows a look) and records when each new frame
// comes on the screen, and prints the frames shown against those due at FPS, the standard
// deviation of the intervals between them against the frame period, and the share of the
// intervals more than 5 ms off it. With --minimise the player's window is minimised first
// (a window manager must run) and only the processor time and the wake-ups are measured.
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
//   --pacing FPS   the pacing meter at the file's frame rate FPS (default 0: not measured)
//   --minimise 1   minimises the player's window before measuring

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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
  double PacingFps = 0.0;
  bool Minimise = false;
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
    } else if (name == "--pacing") {
      options.PacingFps = value;
    } else if (name == "--minimise") {
      options.Minimise = value != 0.0;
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

// The processes of the player's process group: the player and what it started (Wine's
// loader and the program it runs among them).
std::vector<std::string> GroupProcesses(pid_t Player) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) {
    return found;
  }
  while (const dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::ifstream file("/proc/" + name + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    // After the command name: the state, the parent and the process group.
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    long parent = 0;
    long group = 0;
    fields >> state >> parent >> group;
    if (group == Player) {
      found.push_back(name);
    }
  }
  closedir(proc);
  return found;
}

// Processor seconds of the player's process group and its waited-for children so far.
double ProcessorSeconds(pid_t Player) {
  long long ticks = 0;
  for (const std::string& process : GroupProcesses(Player)) {
    std::ifstream file("/proc/" + process + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold blanks: the
    // state (field 3) first, utime, stime, cutime and cstime are fields 14 to 17.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string field;
    for (int number = 3; number < 14; ++number) {
      fields >> field;
    }
    for (int number = 14; number <= 17; ++number) {
      long long value = 0;
      fields >> value;
      ticks += value;
    }
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The context switches of every thread of the player's process group so far: each is a
// wake-up, asked for (voluntary) or not.
long long ContextSwitches(pid_t Player) {
  long long switches = 0;
  for (const std::string& process : GroupProcesses(Player)) {
    const std::string tasks = "/proc/" + process + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) {
      continue;
    }
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] == '.') {
        continue;
      }
      std::ifstream status(tasks + "/" + entry->d_name + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
          switches += std::atoll(line.substr(line.find(':') + 1).c_str());
        }
      }
    }
    closedir(folder);
  }
  return switches;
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

// The player's window: the largest viewable top-level one, the window manager's frame
// where one runs (the client inside it is what has WM_STATE).
struct TPlayerWindow {
  Window Frame = 0;
  Window Client = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

Window ClientOf(Display& Connection, Window Candidate) {
  const Atom wmState = XInternAtom(&Connection, "WM_STATE", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(&Connection, Candidate, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items,
                         &after, &data) == Success &&
      type != None) {
    XFree(data);
    return Candidate;
  }
  XFree(data);
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window client = 0;
  if (XQueryTree(&Connection, Candidate, &rootReturn, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && client == 0; ++i) {
      client = ClientOf(Connection, children[i]);
    }
    XFree(children);
  }
  return client;
}

std::optional<TPlayerWindow> FindPlayerWindow(Display& Connection) {
  const Window root = DefaultRootWindow(&Connection);
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int childCount = 0;
  if (XQueryTree(&Connection, root, &rootReturn, &parent, &children, &childCount) == 0) {
    return std::nullopt;
  }
  std::optional<TPlayerWindow> largest;
  for (unsigned int i = 0; i < childCount; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(&Connection, children[i], &attributes) == 0 || attributes.map_state != IsViewable) {
      continue;
    }
    if (!largest || attributes.width * attributes.height > largest->Width * largest->Height) {
      largest = TPlayerWindow{children[i], 0, attributes.x, attributes.y, attributes.width, attributes.height};
    }
  }
  XFree(children);
  if (largest) {
    largest->Client = ClientOf(Connection, largest->Frame);
  }
  return largest;
}

constexpr int kMarkGrid = 4;

// The two colours of the mark's cells: a green and a magenta, far from anything a player
// draws around its picture.
bool MarkColoured(std::uint32_t Pixel) {
  const int red = static_cast<int>((Pixel >> 16) & 0xFF);
  const int green = static_cast<int>((Pixel >> 8) & 0xFF);
  const int blue = static_cast<int>(Pixel & 0xFF);
  return (green > 160 && red < 96 && blue < 96) || (red > 160 && blue > 160 && green < 96);
}

// The first and the last mark-coloured pixel of a line of the screen, as offsets in it.
std::optional<std::pair<int, int>> MarkSpan(Display& Connection, int Left, int Top, int Width, int Height) {
  const TImage image(XGetImage(&Connection, DefaultRootWindow(&Connection), Left, Top,
                               static_cast<unsigned>(Width), static_cast<unsigned>(Height), AllPlanes, ZPixmap));
  if (!image || !IsDirectColour(*image)) {
    return std::nullopt;
  }
  const int length = std::max(Width, Height);
  std::optional<std::pair<int, int>> span;
  for (int i = 0; i < length; ++i) {
    const int x = Width > 1 ? i : 0;
    const int y = Width > 1 ? 0 : i;
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
    if (MarkColoured(row[x])) {
      span = span ? std::make_pair(span->first, i) : std::make_pair(i, i);
    }
  }
  return span;
}

// The picture inside the player's window (its frame, menu and info strip left out): the
// mark-coloured span of the window's middle row and column.
TPlayerWindow PictureArea(Display& Connection, const TPlayerWindow& Player) {
  const auto across = MarkSpan(Connection, Player.Left, Player.Top + Player.Height / 2, Player.Width, 1);
  const auto down = MarkSpan(Connection, Player.Left + Player.Width / 2, Player.Top, 1, Player.Height);
  if (!across || !down) {
    return Player;
  }
  TPlayerWindow picture = Player;
  picture.Left = Player.Left + across->first;
  picture.Width = across->second - across->first + 1;
  picture.Top = Player.Top + down->first;
  picture.Height = down->second - down->first + 1;
  return picture;
}
constexpr auto kPacingPollPause = std::chrono::microseconds(500);

// The 16 cells of the mark as bits, bit i from row i / 4 and column i % 4 of the grid
// over the picture: a green cell is 1, a magenta one 0. None when a row cannot be read.
std::optional<unsigned> ReadMark(Display& Connection, const TPlayerWindow& Player) {
  const Window root = DefaultRootWindow(&Connection);
  unsigned bits = 0;
  for (int row = 0; row < kMarkGrid; ++row) {
    const int y = Player.Top + Player.Height * (2 * row + 1) / (2 * kMarkGrid);
    const TImage image(
        XGetImage(&Connection, root, Player.Left, y, static_cast<unsigned>(Player.Width), 1, AllPlanes, ZPixmap));
    if (!image || !IsDirectColour(*image)) {
      return std::nullopt;
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image->data);
    for (int column = 0; column < kMarkGrid; ++column) {
      const std::uint32_t pixel = pixels[Player.Width * (2 * column + 1) / (2 * kMarkGrid)];
      const int red = static_cast<int>((pixel >> 16) & 0xFF);
      const int green = static_cast<int>((pixel >> 8) & 0xFF);
      if (green > red) {
        bits |= 1U << (row * kMarkGrid + column);
      }
    }
  }
  return bits;
}

// The mark's cells carry odd parity in any orientation: a look that caught the screen
// between two frames seldom has it.
bool WholeMark(unsigned Bits) { return std::popcount(Bits) % 2 == 1; }

struct TPacing {
  long Shown = 0;
  std::vector<double> Intervals;  // seconds between two new frames on the screen
};

// Records when each new frame comes: a whole mark that differs from the last one and that
// the next look confirms, dated by the look that first saw it.
TPacing MeasurePacing(Display& Connection, const TPlayerWindow& Player, double Seconds) {
  constexpr long kNone = -1;
  TPacing pacing;
  long shown = kNone;
  long candidate = kNone;
  TClock::time_point candidateSeen;
  std::optional<TClock::time_point> lastNew;
  const auto start = TClock::now();
  auto next = start;
  while (SecondsSince(start) < Seconds) {
    const auto now = TClock::now();
    const std::optional<unsigned> read = ReadMark(Connection, Player);
    const long bits = read && WholeMark(*read) ? static_cast<long>(*read) : kNone;
    if (bits != kNone && bits != shown) {
      if (bits == candidate) {
        if (shown != kNone) {
          ++pacing.Shown;
          if (lastNew) {
            pacing.Intervals.push_back(std::chrono::duration<double>(candidateSeen - *lastNew).count());
          }
          lastNew = candidateSeen;
        }
        shown = bits;
        candidate = kNone;
      } else {
        candidate = bits;
        candidateSeen = now;
      }
    } else if (bits == shown) {
      candidate = kNone;
    }
    next += kPacingPollPause;
    std::this_thread::sleep_until(next);
  }
  return pacing;
}

void PrintPacing(const TPacing& Pacing, double Fps, double Seconds) {
  const double period = 1.0 / Fps;
  double squares = 0.0;
  long off = 0;
  for (const double interval : Pacing.Intervals) {
    squares += (interval - period) * (interval - period);
    off += std::fabs(interval - period) > 0.005 ? 1 : 0;
  }
  const auto count = static_cast<double>(std::max<std::size_t>(Pacing.Intervals.size(), 1));
  std::printf("frames          %ld shown, %.0f due\n", Pacing.Shown, Seconds * Fps);
  std::printf("interval sd     %.2f ms against %.2f ms\n", 1000.0 * std::sqrt(squares / count), 1000.0 * period);
  std::printf("intervals off   %.1f %% more than 5 ms off\n", 100.0 * static_cast<double>(off) / count);
}

void Minimise(Display& Connection) {
  const std::optional<TPlayerWindow> player = FindPlayerWindow(Connection);
  if (!player || player->Client == 0) {
    std::fprintf(stderr, "vistrel-bench-screen: no window to minimise\n");
    return;
  }
  XIconifyWindow(&Connection, player->Client, DefaultScreen(&Connection));
  XFlush(&Connection);
}

void Measure(Display& Connection, const TOptions& Options, pid_t Player) {
  std::this_thread::sleep_for(std::chrono::duration<double>(Options.Settle));
  if (Options.Minimise) {
    Minimise(Connection);
    std::this_thread::sleep_for(std::chrono::duration<double>(Options.Settle));
  }
  const std::optional<TPlayerWindow> window = FindPlayerWindow(Connection);
  const auto start = TClock::now();
  const double before = ProcessorSeconds(Player);
  const long long switchesBefore = ContextSwitches(Player);
  TPacing pacing;
  if (Options.PacingFps > 0 && !Options.Minimise && window) {
    pacing = MeasurePacing(Connection, PictureArea(Connection, *window), Options.Seconds);
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(Options.Seconds));
  }
  const double used = ProcessorSeconds(Player) - before;
  const long long switches = ContextSwitches(Player) - switchesBefore;
  const double wall = SecondsSince(start);
  std::printf("processor       %.3f s per second\n", used / wall);
  std::printf("wake-ups        %.0f per second\n", static_cast<double>(switches) / wall);
  if (Options.PacingFps > 0 && !Options.Minimise) {
    PrintPacing(pacing, Options.PacingFps, wall);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(
        stderr,
        "usage: vistrel-bench-screen [--pixels N] [--seconds S] [--settle S] [--timeout S] [--pacing FPS] "
        "[--minimise 1] -- "
        "PLAYER [ARGS...]\n");
    return 2;
  }
  const TDisplay connection(XOpenDisplay(nullptr));
  if (!connection) {
    std::fprintf(stderr, "vistrel-bench-screen: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  // The pointer waits in the screen's far corner, away from every player's window, so that
  // no tooltip comes up over a picture.
  const Window root = DefaultRootWindow(connection.get());
  XWarpPointer(connection.get(), None, root, 0, 0, 0, 0,
               DisplayWidth(connection.get(), DefaultScreen(connection.get())) - 1,
               DisplayHeight(connection.get(), DefaultScreen(connection.get())) - 1);
  XFlush(connection.get());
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
    Measure(*connection, *options, player);
  }
  StopPlayer(player);
  return 0;
}
