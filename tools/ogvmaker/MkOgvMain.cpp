// SPDX-License-Identifier: BSD-3-Clause
// vistrel-mkogv: writes one test file from command-line parameters.

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ogvmaker/OgvMaker.h"

namespace {

// Goes to stderr when ParseArguments throws UsageError. The option names here and the chain of
// comparisons in ParseArguments are kept in step by hand, so a new option needs an entry in both.
constexpr const char* kUsage =
    "usage: vistrel-mkogv OUT.ogv [--size WxH] [--picture X,Y,W,H] [--format 420|422|444] [--fps N/D]"
    " [--frames N] [--dup i,j,...] [--stream-before] [--stream-before-kind vorbis|opus|skeleton|unknown]"
    " [--second-theora] [--chained] [--headers-only] [--keyint N] [--quality Q] [--cut N] [--marker-offset N] "
    "[--full-frame-marker] "
    "[--paged] [--header-size WxH] [--granule-shift S] [--drop-page i,j,...] [--spoil-page i,j,...]\n"
    "  --drop-page and --spoil-page name data packets (0..frames-1): the pages they end on are left\n"
    "  out or get one byte flipped; with --keyint K, the packets K * n are keyframes\n";

// Carries no text and does not derive from std::exception. Only the first handler in main catches
// it, which prints kUsage and exits with 2.
struct UsageError {};

// Accepts the text only if the whole of it is one number that fits T. "12a" stops before the end,
// an empty text gives an error code, and "-1" is refused for an unsigned T; each of these throws
// UsageError.
template <typename T>
T ParseNumber(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw UsageError{};
  }
  return value;
}

// Splits "a<sep>b<sep>..." into exactly `count` numbers (any count when count is 0).
template <typename T>
std::vector<T> ParseList(std::string_view text, char separator, std::size_t count) {
  std::vector<T> values;
  for (;;) {
    // Without a separator left, `at` is npos and substr takes the rest, which is the last item.
    // "640x480" gives 640, then 480. An empty item, as in "1,,2" or after a trailing comma, fails
    // in ParseNumber.
    const std::size_t at = text.find(separator);
    values.push_back(ParseNumber<T>(text.substr(0, at)));
    if (at == std::string_view::npos) {
      break;
    }
    text.remove_prefix(at + 1);
  }
  if (count != 0 && values.size() != count) {
    throw UsageError{};
  }
  return values;
}

th_pixel_fmt ParseFormat(std::string_view text) {
  if (text == "420") {
    return TH_PF_420;
  }
  if (text == "422") {
    return TH_PF_422;
  }
  if (text == "444") {
    return TH_PF_444;
  }
  throw UsageError{};
}

ogvmaker::ForeignStream ParseForeignStream(std::string_view text) {
  if (text == "vorbis") {
    return ogvmaker::ForeignStream::Vorbis;
  }
  if (text == "opus") {
    return ogvmaker::ForeignStream::Opus;
  }
  if (text == "skeleton") {
    return ogvmaker::ForeignStream::Skeleton;
  }
  if (text == "unknown") {
    return ogvmaker::ForeignStream::Unknown;
  }
  throw UsageError{};
}

struct Arguments {
  std::string Output;
  ogvmaker::OgvParams Spec;
};

// Walks the arguments once, left to right, so a repeated option overwrites its earlier value. Only
// the syntax is checked here; ranges and combinations are checked when WriteOgv builds the file.
Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  auto& spec = args.Spec;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves `i` on to the option's value, so the loop does not see that value as an argument of
    // its own. It does not look at the first character, which lets "--marker-offset -3" through.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) {
        throw UsageError{};
      }
      return argv[++i];
    };
    if (arg == "--size") {
      const auto v = ParseList<std::uint32_t>(value(), 'x', 2);
      spec.FrameWidth = v[0];
      spec.FrameHeight = v[1];
    } else if (arg == "--picture") {
      const auto v = ParseList<std::uint32_t>(value(), ',', 4);
      spec.PicX = v[0];
      spec.PicY = v[1];
      spec.PicWidth = v[2];
      spec.PicHeight = v[3];
    } else if (arg == "--format") {
      spec.PixelFormat = ParseFormat(value());
    } else if (arg == "--fps") {
      const auto v = ParseList<std::uint32_t>(value(), '/', 2);
      spec.FpsNumerator = v[0];
      spec.FpsDenominator = v[1];
    } else if (arg == "--frames") {
      spec.Frames = ParseNumber<int>(value());
    } else if (arg == "--dup") {
      spec.DuplicateFrames = ParseList<int>(value(), ',', 0);
    } else if (arg == "--stream-before") {
      spec.StreamBefore = true;
    } else if (arg == "--stream-before-kind") {
      // Naming a kind also turns the stream on, so --stream-before is not needed beside it.
      spec.StreamBefore = true;
      spec.StreamBeforeKind = ParseForeignStream(value());
    } else if (arg == "--second-theora") {
      spec.SecondTheora = true;
    } else if (arg == "--chained") {
      spec.Chained = true;
    } else if (arg == "--headers-only") {
      spec.HeadersOnly = true;
    } else if (arg == "--keyint") {
      spec.KeyframeInterval = ParseNumber<int>(value());
    } else if (arg == "--quality") {
      spec.Quality = ParseNumber<int>(value());
    } else if (arg == "--cut") {
      spec.CutAfter = ParseNumber<long long>(value());
    } else if (arg == "--marker-offset") {
      spec.MarkerOffset = ParseNumber<int>(value());
    } else if (arg == "--full-frame-marker") {
      spec.FullFrameMarker = true;
    } else if (arg == "--paged") {
      spec.OnePacketPerPage = false;
    } else if (arg == "--header-size") {
      const auto v = ParseList<std::uint32_t>(value(), 'x', 2);
      spec.HeaderFrameWidth = v[0];
      spec.HeaderFrameHeight = v[1];
    } else if (arg == "--granule-shift") {
      spec.KeyframeGranuleShift = ParseNumber<int>(value());
    } else if (arg == "--drop-page") {
      spec.DroppedPages = ParseList<int>(value(), ',', 0);
    } else if (arg == "--spoil-page") {
      // Takes the first argument without a dash as the output path. A second one finds Output
      // already set and falls through to the usage error, as do unknown options and empty
      // arguments.
      spec.SpoiltPages = ParseList<int>(value(), ',', 0);
    } else if (!arg.empty() && arg[0] != '-' && args.Output.empty()) {
      args.Output = arg;
    } else {
      throw UsageError{};
    }
  }
  if (args.Output.empty()) {
    throw UsageError{};
  }
  return args;
}

}  // namespace

// Exit codes: 2 for a command line that does not parse, 1 for parameters that are refused or a
// file that cannot be made, 0 for success.
int main(int argc, char** argv) {
  Arguments args;
  try {
    args = ParseArguments(argc, argv);
  } catch (const UsageError&) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    ogvmaker::WriteOgv(args.Output, args.Spec);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
