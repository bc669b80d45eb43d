// SPDX-License-Identifier: BSD-3-Clause
#include "tests/fuzz/PathRulesHarness.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

// Tests the path functions of the POSIX and the Windows rules on fuzzed strings, against
// properties that need no stored answers, such as idempotence, symmetry and an unchanged prefix.
// CheckPathRules splits the input and runs a RuleChecker over each RuleSet table, POSIX first.
// Only when both find nothing does CheckVideoName try the process-wide functions, which depend on
// an application folder that must be set up and torn down around them. Inside a RuleChecker the
// checks report through Expect, which keeps the first message.
constexpr std::string_view kVideoExtension = ".ogv";

struct Inputs {
  std::string Path, BaseFolder, Executable, Extension;
};

// Only the first three zero bytes separate; a later one stays in the fourth part, so no other byte
// is dropped. The bytes 'a', 0, 'b' give Path "a", BaseFolder "b" and two empty strings, and empty
// input gives four empty strings.
Inputs SplitInputs(const std::uint8_t* Data, std::size_t Size) {
  std::array<std::string, 4> parts;
  std::size_t part = 0;
  for (std::size_t i = 0; i < Size; ++i) {
    if (Data[i] == 0 && part + 1 < parts.size()) {
      ++part;
    } else {
      parts[part].push_back(static_cast<char>(Data[i]));
    }
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

// The size test must come first: for a Tail longer than Text the subtraction would wrap round and
// substr would throw. An empty Tail matches any Text.
bool EndsWith(std::string_view Text, std::string_view Tail) {
  return Text.size() >= Tail.size() && Text.substr(Text.size() - Tail.size()) == Tail;
}

std::string UpperAscii(std::string Text);

// The extension may keep the spelling it already had in other letters.
bool EndsWithExtension(const std::string& Text, const std::string& Extension) {
  return EndsWith(UpperAscii(Text), UpperAscii(Extension));
}

bool StartsWith(std::string_view Text, std::string_view Head) {
  return Text.size() >= Head.size() && Text.substr(0, Head.size()) == Head;
}

// Changes a to z only, whatever the locale, so bytes from 0x80 up pass through as they are.
// SameFileName is held to this same ASCII folding.
std::string UpperAscii(std::string Text) {
  for (char& c : Text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return Text;
}

// The functions of one rule set, with what tells its separators apart.
struct RuleSet {
  const char* Name;
  char Separator;
  const char* NameStops;  // characters that end a file name, looking back from its end
  bool (*IsAbsolutePath)(const std::string&);
  std::string (*MakeAbsolutePath)(const std::string&, const std::string&, const std::string&);
  std::string (*VideosFolder)(const std::string&);
  std::string (*IncludeTrailingSeparator)(const std::string&);
  std::string (*FolderOfExecutable)(const std::string&);
  std::string (*ChangeFileExtension)(const std::string&, const std::string&);
  std::string (*ExtractFileName)(const std::string&);
  bool (*SameFileName)(const std::string&, const std::string&);
  // Also picks the rule in ExpectedAbsolute: a drive letter when true, a leading slash when false.
  bool FoldsCase;
  std::size_t ShortestFolder;  // paths up to this length get no separator added
};

namespace P = VOK_PathRules::Posix;
namespace W = VOK_PathRules::Windows;

const RuleSet kPosix{"posix",
                     '/',
                     "/",
                     P::IsAbsolutePath,
                     P::MakeAbsolutePath,
                     P::VideosFolder,
                     P::IncludeTrailingSeparator,
                     P::FolderOfExecutable,
                     P::ChangeFileExtension,
                     P::ExtractFileName,
                     P::SameFileName,
                     false,
                     0};
// The colon in NameStops ends a name at the drive too: in "C:a.ogv" the folder that must survive
// is "C:". A path of up to 3 characters, the length of "C:\", must come back from
// IncludeTrailingSeparator unchanged.
const RuleSet kWindows{"windows",
                       '\\',
                       "\\:",
                       W::IsAbsolutePath,
                       W::MakeAbsolutePath,
                       W::VideosFolder,
                       W::IncludeTrailingSeparator,
                       W::FolderOfExecutable,
                       W::ChangeFileExtension,
                       W::ExtractFileName,
                       W::SameFileName,
                       true,
                       3};

// States the rule a second time, apart from IsAbsolutePath, so that the two can be compared. On
// the Windows side "C:\a" is absolute, but "C:\" is too short and "C:/a" has the wrong slash. The
// size is tested before the characters, which keeps the indexing in range.
bool ExpectedAbsolute(const RuleSet& Rules, const std::string& Path) {
  if (!Rules.FoldsCase) {
    return !Path.empty() && Path[0] == '/';
  }
  const bool letter =
      Path.size() > 3 && ((Path[0] >= 'A' && Path[0] <= 'Z') || (Path[0] >= 'a' && Path[0] <= 'z'));
  return letter && Path[1] == ':' && Path[2] == '\\';
}

// Keeps references to the rule set and the inputs, so both must outlive it.
class RuleChecker {
public:
  RuleChecker(const RuleSet& Rules, const Inputs& In) : FRules(Rules), FIn(In) {}

  // Goes through all the checks even after one has failed, so their order decides which message is
  // reported. The extension is checked with ".ogv" and again with the fuzzed one, which may be
  // empty or hold dots and separators.
  std::string Run() {
    CheckTrailingSeparator(FIn.Path);
    CheckTrailingSeparator(FIn.BaseFolder);
    CheckExtension(FIn.Path, std::string(kVideoExtension));
    CheckExtension(FIn.Path, FIn.Extension);
    CheckFileName(FIn.Path);
    CheckSameFileName(FIn.Path, FIn.BaseFolder);
    CheckAbsolute(FIn.Path, FIn.BaseFolder, FIn.Executable);
    CheckFolders(FIn.Executable);
    CheckNormalisation(FIn.Path, FIn.Executable);
    return FViolation;
  }

private:
  // Does not end the calling check: after a failure the path functions are still called, and only
  // their messages are ignored.
  void Expect(bool Holds, const char* Rule) {
    if (!Holds && FViolation.empty()) {
      FViolation = std::string(FRules.Name) + ": " + Rule;
    }
  }

  void CheckTrailingSeparator(const std::string& Path) {
    const std::string once = FRules.IncludeTrailingSeparator(Path);
    Expect(FRules.IncludeTrailingSeparator(once) == once, "IncludeTrailingSeparator is not idempotent");
    // Past this return Path has at least one character, even with a ShortestFolder of 0, so
    // Path.size() - 1 below cannot wrap round.
    if (Path.size() <= FRules.ShortestFolder) {
      Expect(once == Path, "IncludeTrailingSeparator changed a short path");
      return;
    }
    Expect(once.back() == FRules.Separator, "IncludeTrailingSeparator left no separator at the end");
    Expect(once.size() == Path.size() || once.size() == Path.size() + 1,
           "IncludeTrailingSeparator changed the length by more than one");
    // The last character of Path is left out, so it may be replaced instead of having a separator
    // added after it. For "ab" only the "a" is compared.
    Expect(once.compare(0, Path.size() - 1, Path, 0, Path.size() - 1) == 0,
           "IncludeTrailingSeparator changed more than the end");
  }

  void CheckExtension(const std::string& Path, const std::string& Extension) {
    const std::string changed = FRules.ChangeFileExtension(Path, Extension);
    Expect(EndsWithExtension(changed, Extension), "ChangeFileExtension does not end in the extension");
    // For "/a/b.c" the last stop is at 2 and folderSize is 3, so "/a/" must survive. Without a
    // stop folderSize is 0 and the comparison below holds trivially.
    const std::size_t folderEnd = Path.find_last_of(FRules.NameStops);
    const std::size_t folderSize = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    Expect(changed.compare(0, folderSize, Path, 0, folderSize) == 0, "ChangeFileExtension changed the folder");
    // Only an extension that is itself a plain ".name" is found again as one.
    const bool plainExtension = !Extension.empty() && Extension[0] == '.' &&
                                Extension.find_first_of(FRules.NameStops) == std::string::npos &&
                                Extension.find('.', 1) == std::string::npos;
    // Lets ".ogv" and a lone "." through, but not "", "ogv" or ".a.b". The checks before this
    // point apply to those as well.
    if (plainExtension) {
      Expect(FRules.ChangeFileExtension(changed, Extension) == changed, "ChangeFileExtension is not idempotent");
      Expect(EndsWithExtension(FRules.ExtractFileName(changed), Extension), "the file name lost the extension");
    }
  }

  // An empty name is allowed: a path that ends in a separator has no other ending free of one.
  void CheckFileName(const std::string& Path) {
    const std::string name = FRules.ExtractFileName(Path);
    Expect(EndsWith(Path, name), "ExtractFileName is not the end of the path");
    Expect(name.find_first_of(FRules.NameStops) == std::string::npos, "ExtractFileName holds a separator");
  }

  void CheckSameFileName(const std::string& A, const std::string& B) {
    Expect(FRules.SameFileName(A, A), "SameFileName is not reflexive");
    Expect(FRules.SameFileName(A, B) == FRules.SameFileName(B, A), "SameFileName is not symmetric");
    if (FRules.FoldsCase) {
      Expect(FRules.SameFileName(A, UpperAscii(A)), "SameFileName does not fold ASCII case");
      // Two fuzzed names seldom match, so folding is tested above with A against its own
      // upper-case form. This branch covers the opposite mistake, a match between names that
      // differ in more than case.
      if (FRules.SameFileName(A, B)) {
        Expect(UpperAscii(A) == UpperAscii(B), "SameFileName matched other names");
      }
    } else {
      Expect(FRules.SameFileName(A, B) == (A == B), "SameFileName is not exact");
    }
  }

  void CheckAbsolute(const std::string& Path, const std::string& Base, const std::string& App) {
    const bool absolute = FRules.IsAbsolutePath(Path);
    Expect(absolute == ExpectedAbsolute(FRules, Path), "IsAbsolutePath disagrees with its rule");
    const std::string result = FRules.MakeAbsolutePath(Path, Base, App);
    if (absolute) {
      Expect(result == Path, "MakeAbsolutePath changed an absolute path");
    } else {
      // Expects plain concatenation with no separator put in between: Base "v" and Path "a" give
      // "va". An empty Base falls back to App.
      Expect(result == (Base.empty() ? App : Base) + Path, "MakeAbsolutePath did not prefix the folder");
    }
  }

  void CheckFolders(const std::string& Executable) {
    const std::string folder = FRules.FolderOfExecutable(Executable);
    // The size test also keeps back() away from an empty folder.
    if (folder.size() > FRules.ShortestFolder) {
      Expect(folder.back() == FRules.Separator, "the executable's folder has no trailing separator");
    }
    // The extra character leaves room for an added separator.
    Expect(folder.size() <= Executable.size() + 1, "the executable's folder is longer than its path");
    const std::string videos = FRules.VideosFolder(folder);
    Expect(videos.back() == FRules.Separator, "the videos folder has no trailing separator");
    Expect(StartsWith(videos, folder), "the videos folder is not inside the executable's folder");
  }

  // The name a video is opened under: resolved against the videos folder, ".ogv" at the end.
  void CheckNormalisation(const std::string& Name, const std::string& Executable) {
    const std::string app = FRules.FolderOfExecutable(Executable);
    const std::string videos = FRules.VideosFolder(app);
    const std::string ext(kVideoExtension);
    // Resolves the folder first and changes the extension last, so the extension is applied to the
    // full path.
    auto normalise = [&](const std::string& Given) {
      return FRules.ChangeFileExtension(FRules.MakeAbsolutePath(Given, videos, app), ext);
    };
    const std::string once = normalise(Name);
    Expect(EndsWithExtension(once, ext), "a normalised name does not end in .ogv");
    if (!FRules.IsAbsolutePath(Name)) {
      Expect(StartsWith(once, videos), "a relative name left the videos folder");
    }
    // With a relative videos folder a second pass would add the prefix again: under "v/" the name
    // "a" becomes "v/a.ogv" and then "v/v/a.ogv". Idempotence is therefore asked for only when the
    // folder is absolute.
    if (FRules.IsAbsolutePath(videos)) {
      Expect(normalise(once) == once, "normalising is not idempotent");
    }
  }

  const RuleSet& FRules;
  const Inputs& FIn;
  std::string FViolation;
};

// The player's own normalisation, through the application folder of this process.
std::string CheckVideoName(const Inputs& In) {
  VOK_Utils_InitializationFrom(In.Executable);
  const std::string once = NormaliseVideoName(In.Path);
  // The branches store their message instead of returning, so that VOK_Utils_Finalization below is
  // reached whichever rule failed and the next input can set its own executable.
  std::string violation;
  if (!EndsWithExtension(once, std::string(kVideoExtension))) {
    violation = "NormaliseVideoName does not end in .ogv";
  } else if (!IsAbsolutePath(In.Path) && !StartsWith(once, VideosFolder())) {
    violation = "NormaliseVideoName left the videos folder";
  } else if (IsAbsolutePath(VideosFolder()) && NormaliseVideoName(once) != once) {
    violation = "NormaliseVideoName is not idempotent";
  }
  VOK_Utils_Finalization();
  return violation;
}

}  // namespace

std::string CheckPathRules(const std::uint8_t* Data, std::size_t Size) {
  const Inputs in = SplitInputs(Data, Size);
  // Both tables are used on every platform, so the Windows rules are tested on POSIX systems too,
  // and the other way round.
  for (const RuleSet* rules : {&kPosix, &kWindows}) {
    std::string violation = RuleChecker(*rules, in).Run();
    if (!violation.empty()) {
      return violation;
    }
  }
  return CheckVideoName(in);
}

}  // namespace VOK_Tests
