// SPDX-License-Identifier: BSD-3-Clause
#include "tests/fuzz/PathRulesHarness.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

constexpr std::string_view kVideoExtension = ".ogv";

struct Inputs {
  std::string Path, BaseFolder, Executable, Extension;
};

Inputs SplitInputs(const std::uint8_t* data, std::size_t size) {
  std::array<std::string, 4> parts;
  std::size_t part = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && part + 1 < parts.size()) {
      ++part;
    } else {
      parts[part].push_back(static_cast<char>(data[i]));
    }
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string UpperAscii(std::string text);

// The extension may keep the spelling it already had in other letters.
bool EndsWithExtension(const std::string& text, const std::string& extension) {
  return EndsWith(UpperAscii(text), UpperAscii(extension));
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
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

bool ExpectedAbsolute(const RuleSet& rules, const std::string& path) {
  if (!rules.FoldsCase) {
    return !path.empty() && path[0] == '/';
  }
  const bool letter =
      path.size() > 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' && path[2] == '\\';
}

class RuleChecker {
public:
  RuleChecker(const RuleSet& rules, const Inputs& in) : FRules(rules), FIn(in) {}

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
  void Expect(bool holds, const char* rule) {
    if (!holds && FViolation.empty()) {
      FViolation = std::string(FRules.Name) + ": " + rule;
    }
  }

  void CheckTrailingSeparator(const std::string& path) {
    const std::string once = FRules.IncludeTrailingSeparator(path);
    Expect(FRules.IncludeTrailingSeparator(once) == once, "IncludeTrailingSeparator is not idempotent");
    if (path.size() <= FRules.ShortestFolder) {
      Expect(once == path, "IncludeTrailingSeparator changed a short path");
      return;
    }
    Expect(once.back() == FRules.Separator, "IncludeTrailingSeparator left no separator at the end");
    Expect(once.size() == path.size() || once.size() == path.size() + 1,
           "IncludeTrailingSeparator changed the length by more than one");
    Expect(once.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0,
           "IncludeTrailingSeparator changed more than the end");
  }

  void CheckExtension(const std::string& path, const std::string& extension) {
    const std::string changed = FRules.ChangeFileExtension(path, extension);
    Expect(EndsWithExtension(changed, extension), "ChangeFileExtension does not end in the extension");
    const std::size_t folderEnd = path.find_last_of(FRules.NameStops);
    const std::size_t folderSize = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    Expect(changed.compare(0, folderSize, path, 0, folderSize) == 0, "ChangeFileExtension changed the folder");
    // Only an extension that is itself a plain ".name" is found again as one.
    const bool plainExtension = !extension.empty() && extension[0] == '.' &&
                                extension.find_first_of(FRules.NameStops) == std::string::npos &&
                                extension.find('.', 1) == std::string::npos;
    if (plainExtension) {
      Expect(FRules.ChangeFileExtension(changed, extension) == changed, "ChangeFileExtension is not idempotent");
      Expect(EndsWithExtension(FRules.ExtractFileName(changed), extension), "the file name lost the extension");
    }
  }

  void CheckFileName(const std::string& path) {
    const std::string name = FRules.ExtractFileName(path);
    Expect(EndsWith(path, name), "ExtractFileName is not the end of the path");
    Expect(name.find_first_of(FRules.NameStops) == std::string::npos, "ExtractFileName holds a separator");
  }

  void CheckSameFileName(const std::string& a, const std::string& b) {
    Expect(FRules.SameFileName(a, a), "SameFileName is not reflexive");
    Expect(FRules.SameFileName(a, b) == FRules.SameFileName(b, a), "SameFileName is not symmetric");
    if (FRules.FoldsCase) {
      Expect(FRules.SameFileName(a, UpperAscii(a)), "SameFileName does not fold ASCII case");
      if (FRules.SameFileName(a, b)) {
        Expect(UpperAscii(a) == UpperAscii(b), "SameFileName matched other names");
      }
    } else {
      Expect(FRules.SameFileName(a, b) == (a == b), "SameFileName is not exact");
    }
  }

  void CheckAbsolute(const std::string& path, const std::string& base, const std::string& app) {
    const bool absolute = FRules.IsAbsolutePath(path);
    Expect(absolute == ExpectedAbsolute(FRules, path), "IsAbsolutePath disagrees with its rule");
    const std::string result = FRules.MakeAbsolutePath(path, base, app);
    if (absolute) {
      Expect(result == path, "MakeAbsolutePath changed an absolute path");
    } else {
      Expect(result == (base.empty() ? app : base) + path, "MakeAbsolutePath did not prefix the folder");
    }
  }

  void CheckFolders(const std::string& executable) {
    const std::string folder = FRules.FolderOfExecutable(executable);
    if (folder.size() > FRules.ShortestFolder) {
      Expect(folder.back() == FRules.Separator, "the executable's folder has no trailing separator");
    }
    Expect(folder.size() <= executable.size() + 1, "the executable's folder is longer than its path");
    const std::string videos = FRules.VideosFolder(folder);
    Expect(videos.back() == FRules.Separator, "the videos folder has no trailing separator");
    Expect(StartsWith(videos, folder), "the videos folder is not inside the executable's folder");
  }

  // The name a video is opened under: resolved against the videos folder, ".ogv" at the end.
  void CheckNormalisation(const std::string& name, const std::string& executable) {
    const std::string app = FRules.FolderOfExecutable(executable);
    const std::string videos = FRules.VideosFolder(app);
    const std::string ext(kVideoExtension);
    auto normalise = [&](const std::string& n) {
      return FRules.ChangeFileExtension(FRules.MakeAbsolutePath(n, videos, app), ext);
    };
    const std::string once = normalise(name);
    Expect(EndsWithExtension(once, ext), "a normalised name does not end in .ogv");
    if (!FRules.IsAbsolutePath(name)) {
      Expect(StartsWith(once, videos), "a relative name left the videos folder");
    }
    if (FRules.IsAbsolutePath(videos)) {
      Expect(normalise(once) == once, "normalising is not idempotent");
    }
  }

  const RuleSet& FRules;
  const Inputs& FIn;
  std::string FViolation;
};

// The player's own normalisation, through the application folder of this process.
std::string CheckVideoName(const Inputs& in) {
  VOK_Utils_InitializationFrom(in.Executable);
  const std::string once = NormaliseVideoName(in.Path);
  std::string violation;
  if (!EndsWithExtension(once, std::string(kVideoExtension))) {
    violation = "NormaliseVideoName does not end in .ogv";
  } else if (!IsAbsolutePath(in.Path) && !StartsWith(once, VideosFolder())) {
    violation = "NormaliseVideoName left the videos folder";
  } else if (IsAbsolutePath(VideosFolder()) && NormaliseVideoName(once) != once) {
    violation = "NormaliseVideoName is not idempotent";
  }
  VOK_Utils_Finalization();
  return violation;
}

}  // namespace

std::string CheckPathRules(const std::uint8_t* data, std::size_t size) {
  const Inputs in = SplitInputs(data, size);
  for (const RuleSet* rules : {&kPosix, &kWindows}) {
    std::string violation = RuleChecker(*rules, in).Run();
    if (!violation.empty()) {
      return violation;
    }
  }
  return CheckVideoName(in);
}

}  // namespace VOK_Tests
