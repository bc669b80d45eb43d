// SPDX-License-Identifier: BSD-3-Clause
// vistrel-probe: the player's core without its window.
//   vistrel-probe info FILE
//   vistrel-probe info --json FILE...
//   vistrel-probe frames FILE DIR [--first N] [--count K] [--max-size S]
//   vistrel-probe bench FILE [--repeat R]
//   vistrel-probe -h | --help | -V | --version
// Each command also takes -h or --help for its own usage.

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iostream>
#include <limits>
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

// Keeps the count within an int for RunBench. The help text of bench repeats this number, so
// change both together.
constexpr std::int64_t kMaxRepeat = 1000000;

struct TCommandHelp {
  std::string_view Name;
  std::string_view Usage;        // the usage lines, also printed after a mistake
  std::string_view Description;  // what --help adds to them
};

// FindCommand searches this table, but RunCommand picks the code to run by name and treats
// whatever is neither info nor frames as bench. A new entry therefore needs its own branch there.
constexpr TCommandHelp kCommands[] = {
    {"info",
     "usage: vistrel-probe info FILE\n"
     "       vistrel-probe info --json FILE...\n",
     "Prints the five lines of the player's tooltip for FILE.\n"
     "  --json  one JSON document for every FILE: its streams, the header of the Theora\n"
     "          stream that plays, its frame count, duration, file size and mean bit rate\n"},
    {"frames", "usage: vistrel-probe frames FILE DIR [--first N] [--count K] [--max-size S]\n",
     "Writes each frame the player shows of FILE as DIR/frame_NNNNNN.ppm.\n"
     "  --first N     only frames numbered N or higher (default 0)\n"
     "  --count K     only frames numbered below N + K (default: to the end)\n"
     "  --max-size S  refuses a frame wider or taller than S pixels (default 16384)\n"},
    {"bench", "usage: vistrel-probe bench FILE [--repeat R]\n",
     "Times opening, decoding and converting every frame of FILE.\n"
     "  --repeat R  the best of R passes (default 1, at most 1000000)\n"},
};

constexpr const char* kInformationUsage = "       vistrel-probe -h | --help | -V | --version\n";

// Every command's usage, the first line alone starting with "usage:".
std::string FullUsage() {
  std::string usage;
  for (const TCommandHelp& command : kCommands) {
    usage += command.Usage;
  }
  // Starting at 1 spares the very first "usage: ". Six spaces replace the six characters of
  // "usage:", so the columns stay aligned, and the replaced text no longer matches when the search
  // resumes at the same place.
  for (std::size_t at = usage.find("usage: ", 1); at != std::string::npos; at = usage.find("usage: ", at)) {
    usage.replace(at, 6, "      ");
  }
  return usage + kInformationUsage;
}

const TCommandHelp* FindCommand(std::string_view Name) {
  for (const TCommandHelp& command : kCommands) {
    if (command.Name == Name) {
      return &command;
    }
  }
  return nullptr;
}

// A command line that cannot be run: the line naming the mistake (empty when the whole
// line is missing) and the usage to print after it.
struct TUsageError {
  // The type does not derive from std::exception, so main needs a separate handler for it, which
  // ends with kExitUsage.
  std::string Message;
  std::string Usage;
};

bool IsHelp(std::string_view Arg) { return Arg == "-h" || Arg == "--help"; }

// The arguments after a command: options (each of ValueOptions followed by its value,
// each of Flags alone) anywhere, the rest positional; "--" makes every later argument
// positional.
class TCommandLine {
public:
  TCommandLine(const TCommandHelp& Command, const std::vector<std::string_view>& Args,
               std::initializer_list<std::string_view> ValueOptions, std::initializer_list<std::string_view> Flags)
      : FCommand(Command) {
    bool optionsOver = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
      const std::string_view arg = Args[i];
      // An empty argument and a lone "-" are shorter than two characters and so count as
      // positional.
      if (optionsOver || arg.size() < 2 || arg[0] != '-') {
        FPositionals.push_back(arg);
      } else if (arg == "--") {
        optionsOver = true;
      } else if (std::find(ValueOptions.begin(), ValueOptions.end(), arg) != ValueOptions.end()) {
        if (i + 1 >= Args.size()) {
          // Fail throws, so the read of the next argument below stays within Args.
          Fail(std::string(arg) + ": needs a value");
        }
        // The next argument is the value whatever it looks like: "--first -1" reaches Number,
        // which then reports that it must be at least 0.
        Add(arg, Args[++i]);
      } else if (std::find(Flags.begin(), Flags.end(), arg) != Flags.end()) {
        Add(arg, {});
      } else {
        Fail(std::string(arg) + ": not an option of " + std::string(Command.Name));
      }
    }
  }

  bool Flag(std::string_view Name) const { return Find(Name) != nullptr; }

  // The whole number given for Name, within [Minimum, Maximum].
  std::optional<std::int64_t> Number(std::string_view Name, std::int64_t Minimum, std::int64_t Maximum) const {
    const std::string_view* text = Find(Name);
    if (text == nullptr) {
      return std::nullopt;
    }
    const std::string named = std::string(Name) + " " + std::string(*text);
    std::int64_t value = 0;
    // Parsing stops at the first character that does not fit, so "12x" yields 12 without an error;
    // only comparing end with the end of the text reveals the rest. Empty text, a leading space
    // and a leading plus sign are errors.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error == std::errc::result_out_of_range) {
      Fail(named + ": too large");
    }
    if (error != std::errc() || end != text->data() + text->size()) {
      Fail(named + ": not a whole number");
    }
    if (value < Minimum) {
      Fail(named + ": must be at least " + std::to_string(Minimum));
    }
    if (value > Maximum) {
      Fail(named + ": must be at most " + std::to_string(Maximum));
    }
    return value;
  }

  // The positional arguments, named in the usage by Names; a command taking any number of
  // the last one ends Names with "...".
  const std::vector<std::string_view>& Positionals(std::initializer_list<std::string_view> Names) const {
    // For {"FILE", "..."} needed is 1, meaning one or more files; for {"FILE", "DIR"} it is 2,
    // meaning exactly two.
    const bool repeated = Names.size() > 0 && *(Names.end() - 1) == "...";
    const std::size_t needed = Names.size() - (repeated ? 1 : 0);
    if (FPositionals.size() < needed) {
      // The number of arguments present is also the index of the first absent name: frames with
      // one argument reports "frames: DIR is missing".
      Fail(std::string(FCommand.Name) + ": " + std::string(*(Names.begin() + FPositionals.size())) +
           " is missing");
    }
    if (!repeated && FPositionals.size() > needed) {
      Fail(std::string(FCommand.Name) + ": unexpected argument " + std::string(FPositionals[needed]));
    }
    return FPositionals;
  }

  [[noreturn]] void Fail(const std::string& Message) const {
    throw TUsageError{Message, std::string(FCommand.Usage)};
  }

private:
  void Add(std::string_view Name, std::string_view Value) {
    // Flags pass through here too, so a repeated --json is refused like a repeated value option.
    if (Find(Name) != nullptr) {
      Fail(std::string(Name) + ": given twice");
    }
    FOptions.emplace_back(Name, Value);
  }

  // The pointer leads into FOptions, which no longer changes once the constructor is done. A flag
  // is stored with an empty value, so presence shows in the pointer, not in the text.
  const std::string_view* Find(std::string_view Name) const {
    for (const auto& [name, value] : FOptions) {
      if (name == Name) {
        return &value;
      }
    }
    return nullptr;
  }

  // Refers to an entry of kCommands, which outlives the object. The views below point into the
  // argument strings that main received.
  const TCommandHelp& FCommand;
  std::vector<std::string_view> FPositionals;
  std::vector<std::pair<std::string_view, std::string_view>> FOptions;
};

// Returns the exit status of the command.
int RunInfo(const TCommandLine& Line) {
  const bool json = Line.Flag("--json");
  // Positionals throws unless there is at least one file, or exactly one without --json, so
  // files[0] exists.
  const std::vector<std::string_view>& files =
      Line.Positionals(json ? std::initializer_list<std::string_view>{"FILE", "..."}
                            : std::initializer_list<std::string_view>{"FILE"});
  if (!json) {
    ProbeInfo(std::string(files[0]), std::cout);
    return 0;
  }
  // A false result becomes exit status 1 without an exception, so main prints no message of its
  // own for it.
  return ProbeInfoJson(std::vector<std::string>(files.begin(), files.end()), std::cout) ? 0 : kExitFailure;
}

int RunFrames(const TCommandLine& Line) {
  const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
  const std::int64_t first = Line.Number("--first", 0, unlimited).value_or(0);
  // Stays optional, so ProbeFrames can tell a missing count from --count 0.
  const std::optional<std::int64_t> count = Line.Number("--count", 0, unlimited);
  const std::int64_t maxSide = Line.Number("--max-size", 1, unlimited).value_or(kDefaultMaxFrameSide);
  const std::vector<std::string_view>& args = Line.Positionals({"FILE", "DIR"});
  ProbeFrames(std::string(args[0]), std::string(args[1]), first, count, maxSide);
  return 0;
}

int RunBench(const TCommandLine& Line) {
  const std::int64_t repeat = Line.Number("--repeat", 1, kMaxRepeat).value_or(1);
  const std::vector<std::string_view>& args = Line.Positionals({"FILE"});
  // The cast loses nothing, because Number has limited the value to kMaxRepeat.
  ProbeBench(std::string(args[0]), static_cast<int>(repeat), std::cout);
  return 0;
}

// The core's unit start-up and finalisation around the command, as in the player.
class TCoreUnits {
public:
  // The destructor finalises the two units in the reverse of this order. It also runs when a
  // command throws, since main catches the exception and the stack is unwound.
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

int RunCommand(const TCommandHelp& Command, const std::vector<std::string_view>& Args) {
  if (Command.Name == "info") {
    // The line is parsed before the units start, so an unknown option, a missing value or a
    // repeated option is reported without starting the core. Wrong numbers and positional
    // arguments are found later, inside the Run function.
    const TCommandLine line(Command, Args, {}, {"--json"});
    const TCoreUnits units;
    return RunInfo(line);
  }
  if (Command.Name == "frames") {
    const TCommandLine line(Command, Args, {"--first", "--count", "--max-size"}, {});
    const TCoreUnits units;
    return RunFrames(line);
  }
  const TCommandLine line(Command, Args, {"--repeat"}, {});
  const TCoreUnits units;
  return RunBench(line);
}

// -h or --help among a command's options (before any "--").
bool AsksForHelp(const std::vector<std::string_view>& Args) {
  // Option values are not told apart here, so "--first -h" also asks for help.
  for (const std::string_view arg : Args) {
    if (arg == "--") {
      return false;
    }
    if (IsHelp(arg)) {
      return true;
    }
  }
  return false;
}

int Run(const std::vector<std::string_view>& Args) {
  if (Args.empty()) {
    // The empty message makes main print the usage alone, still with exit status 2.
    throw TUsageError{{}, FullUsage()};
  }
  const std::string_view first = Args[0];
  const bool version = first == "-V" || first == "--version";
  if (IsHelp(first) || version) {
    if (Args.size() > 1) {
      throw TUsageError{std::string(first) + ": takes no arguments", FullUsage()};
    }
    std::cout << (version ? "vistrel-probe " VOK_VERSION "\n" : FullUsage());
    return 0;
  }
  const TCommandHelp* command = FindCommand(first);
  if (command == nullptr) {
    throw TUsageError{std::string(first) + (first.starts_with('-') ? ": unknown option" : ": unknown command"),
                      FullUsage()};
  }
  const std::vector<std::string_view> args(Args.begin() + 1, Args.end());
  // Comes before any parsing of options, so a request for help wins over mistakes elsewhere on the
  // line.
  if (AsksForHelp(args)) {
    std::cout << command->Usage << command->Description;
    return 0;
  }
  return RunCommand(*command, args);
}

}  // namespace

int main(int argc, char** argv) {
  // Views of the argv strings, which last as long as the program, so they can be passed around
  // without copies.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  int status = 0;
  try {
    status = Run(args);
  } catch (const TUsageError& error) {
    if (!error.Message.empty()) {
      std::cerr << error.Message << "\n";
    }
    std::cerr << error.Usage;
    return kExitUsage;
  } catch (const std::exception& error) {
    // TProbeError ends up here, along with every other standard exception that leaves a command.
    std::cerr << error.what() << "\n";
    return kExitFailure;
  }
  // Output may still be buffered, so a full disk or a closed pipe may show only at this flush; it
  // then turns a successful status into a failure.
  return std::cout.flush() ? status : kExitFailure;
}
