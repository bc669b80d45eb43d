// SPDX-License-Identifier: BSD-3-Clause
// vistrel-probe: the player's core without its window.
//   vistrel-probe info FILE
//   vistrel-probe frames FILE DIR [--first N] [--count K]
//   vistrel-probe bench FILE [--repeat R]
//   vistrel-probe --help | --version

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VOK_Version.h"
#include "platform/VOK_FloatingPoint.h"
#include "tools/probe/ProbeCommands.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: vistrel-probe info FILE\n"
    "       vistrel-probe frames FILE DIR [--first N] [--count K]\n"
    "       vistrel-probe bench FILE [--repeat R]\n"
    "       vistrel-probe --help | --version\n";

struct TUsageError {};

std::int64_t ParseCount(std::string_view Text, std::int64_t Minimum) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size() || value < Minimum) {
    throw TUsageError{};
  }
  return value;
}

// Options after the positional arguments: each name is followed by its value.
class TOptions {
public:
  TOptions(const std::vector<std::string_view>& Args, std::size_t First) {
    for (std::size_t i = First; i < Args.size(); i += 2) {
      if (i + 1 >= Args.size()) {
        throw TUsageError{};
      }
      FPairs.emplace_back(Args[i], Args[i + 1]);
    }
  }

  // The value of Name when it was given; an option given twice or unknown is an error.
  std::optional<std::int64_t> Take(std::string_view Name, std::int64_t Minimum) {
    std::optional<std::int64_t> value;
    for (auto& [name, text] : FPairs) {
      if (name == Name) {
        if (value) {
          throw TUsageError{};
        }
        value = ParseCount(text, Minimum);
        name = {};
      }
    }
    return value;
  }

  void ExpectAllTaken() const {
    for (const auto& [name, text] : FPairs) {
      if (!name.empty()) {
        throw TUsageError{};
      }
    }
  }

private:
  std::vector<std::pair<std::string_view, std::string_view>> FPairs;
};

void Run(const std::vector<std::string_view>& Args) {
  if (Args.size() < 2) {
    throw TUsageError{};
  }
  const std::string_view command = Args[0];
  const std::string file(Args[1]);
  if (command == "info" && Args.size() == 2) {
    ProbeInfo(file, std::cout);
  } else if (command == "frames" && Args.size() >= 3) {
    TOptions options(Args, 3);
    const std::int64_t first = options.Take("--first", 0).value_or(0);
    const std::optional<std::int64_t> count = options.Take("--count", 0);
    options.ExpectAllTaken();
    ProbeFrames(file, std::string(Args[2]), first, count);
  } else if (command == "bench") {
    TOptions options(Args, 2);
    const std::int64_t repeat = options.Take("--repeat", 1).value_or(1);
    options.ExpectAllTaken();
    if (repeat > 1000000) {
      throw TUsageError{};
    }
    ProbeBench(file, static_cast<int>(repeat), std::cout);
  } else {
    throw TUsageError{};
  }
}

// The core's unit start-up and finalisation around the command, as in the player.
class TCoreUnits {
public:
  TCoreUnits() {
    VOK_Utils_Initialization();
    VOK_TheoraVideo_Initialization();
    MaskFloatingPointExceptions();  // as the player's OpenGL loader unit does
    CountFramesOnOpen = true;
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  }
  ~TCoreUnits() {
    VOK_TheoraVideo_Finalization();
    VOK_Utils_Finalization();
  }
  TCoreUnits(const TCoreUnits&) = delete;
  TCoreUnits& operator=(const TCoreUnits&) = delete;
};

// --help and --version stand alone and need no video: true when Args was one of them.
bool RunInformation(const std::vector<std::string_view>& Args) {
  if (Args.size() != 1) {
    return false;
  }
  if (Args[0] == "--help") {
    std::cout << kUsage;
    return true;
  }
  if (Args[0] == "--version") {
    std::cout << "vistrel-probe " VOK_VERSION "\n";
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (RunInformation(args)) {
    return std::cout.flush() ? 0 : kExitFailure;
  }
  try {
    const TCoreUnits units;
    Run(args);
  } catch (const TUsageError&) {
    std::cerr << kUsage;
    return kExitUsage;
  } catch (const TProbeError& error) {
    std::cerr << error.what() << "\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return kExitFailure;
  }
  return std::cout.flush() ? 0 : kExitFailure;
}
