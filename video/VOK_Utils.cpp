// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_Utils.h"

#include <algorithm>
#include <cstddef>

#include "platform/VOK_ExecutablePath.h"

namespace {

std::string FAppFolder;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LowerAsciiLetters(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), LowerAscii);
  return Text;
}

namespace {

// Replaces everything from the dot on when the last of `stops` found is a dot,
// otherwise appends: a dot inside a folder name is never an extension.
std::string ReplaceExtensionAfter(const std::string& Path, const std::string& Extension, const char* stops) {
  const std::size_t last = Path.find_last_of(stops);
  if (last != std::string::npos && Path[last] == '.') {
    return Path.substr(0, last) + Extension;
  }
  return Path + Extension;
}

bool SameAsciiCaseless(const std::string& A, const std::string& B) {
  return LowerAsciiLetters(A) == LowerAsciiLetters(B);
}

// No normalisation: "." and ".." parts and doubled separators stay as they are.
std::string JoinUnlessAbsolute(bool Absolute, const std::string& Path, const std::string& BaseFolder,
                               const std::string& AppFolder) {
  if (Absolute) {
    return Path;
  }
  return (BaseFolder.empty() ? AppFolder : BaseFolder) + Path;
}

std::string AfterLastOf(const std::string& Path, const char* separators) {
  const std::size_t last = Path.find_last_of(separators);
  return last == std::string::npos ? Path : Path.substr(last + 1);
}

}  // namespace

namespace VOK_PathRules {

namespace Posix {

bool IsAbsolutePath(const std::string& Path) { return !Path.empty() && Path.front() == '/'; }

std::string MakeAbsolutePath(const std::string& Path, const std::string& BaseFolder,
                             const std::string& AppFolder) {
  return JoinUnlessAbsolute(IsAbsolutePath(Path), Path, BaseFolder, AppFolder);
}

std::string VideosFolder(const std::string& AppFolder) { return IncludeTrailingSeparator(AppFolder + "videos"); }

// An empty path stays empty: a lone "/" would turn "no folder" into the root.
std::string IncludeTrailingSeparator(const std::string& Path) {
  if (Path.empty() || Path.back() == '/') {
    return Path;
  }
  return Path + "/";
}

std::string FolderOfExecutable(const std::string& ExecutablePath) {
  const std::size_t last = ExecutablePath.rfind('/');
  if (last == std::string::npos) {
    return "";
  }
  // The root keeps its slash; any other folder loses it here and regains it below.
  const std::string folder = ExecutablePath.substr(0, last == 0 ? 1 : last);
  return IncludeTrailingSeparator(folder);
}

// Names differ by case on this file system: a file that already carries the extension in
// other letters ("CLIP.OGV") keeps its own spelling, or it could not be opened at all.
std::string ChangeFileExtension(const std::string& Path, const std::string& Extension) {
  const std::size_t last = Path.find_last_of("./");
  if (last != std::string::npos && Path[last] == '.' && SameAsciiCaseless(Path.substr(last), Extension)) {
    return Path;
  }
  return ReplaceExtensionAfter(Path, Extension, "./");
}

std::string ExtractFileName(const std::string& Path) { return AfterLastOf(Path, "/"); }

bool SameFileName(const std::string& A, const std::string& B) { return A == B; }

}  // namespace Posix

namespace Windows {

bool IsAbsolutePath(const std::string& Path) {
  return Path.size() > 3 && IsAsciiLetter(Path[0]) && Path[1] == ':' && Path[2] == '\\';
}

std::string MakeAbsolutePath(const std::string& Path, const std::string& BaseFolder,
                             const std::string& AppFolder) {
  return JoinUnlessAbsolute(IsAbsolutePath(Path), Path, BaseFolder, AppFolder);
}

std::string VideosFolder(const std::string& AppFolder) { return IncludeTrailingSeparator(AppFolder + "videos"); }

std::string IncludeTrailingSeparator(const std::string& Path) {
  if (Path.size() <= 3 || Path.back() == '\\') {
    return Path;
  }
  if (Path.back() == '/') {
    std::string result = Path;
    result.back() = '\\';
    return result;
  }
  return Path + "\\";
}

std::string FolderOfExecutable(const std::string& ExecutablePath) {
  const std::size_t last = ExecutablePath.rfind('\\');
  if (last == std::string::npos) {
    return IncludeTrailingSeparator("");
  }
  // A root ("C:\", or the second backslash of "\\") keeps its backslash.
  const bool keepSeparator = last > 0 && (ExecutablePath[last - 1] == ':' || ExecutablePath[last - 1] == '\\');
  return IncludeTrailingSeparator(ExecutablePath.substr(0, keepSeparator ? last + 1 : last));
}

std::string ChangeFileExtension(const std::string& Path, const std::string& Extension) {
  return ReplaceExtensionAfter(Path, Extension, ".\\:");
}

std::string ExtractFileName(const std::string& Path) { return AfterLastOf(Path, "\\:"); }

bool SameFileName(const std::string& A, const std::string& B) { return SameAsciiCaseless(A, B); }

}  // namespace Windows

}  // namespace VOK_PathRules

namespace {
#ifdef _WIN32
namespace Rules = VOK_PathRules::Windows;
#else
namespace Rules = VOK_PathRules::Posix;
#endif
}  // namespace

std::string AppFolder() { return FAppFolder; }

std::string VideosFolder() { return Rules::VideosFolder(FAppFolder); }

bool IsAbsolutePath(const std::string& Path) { return Rules::IsAbsolutePath(Path); }

std::string MakeAbsolutePath(const std::string& Path, const std::string& BaseFolder) {
  return Rules::MakeAbsolutePath(Path, BaseFolder, FAppFolder);
}

void MakeAbsolutePath(std::string& Path, const std::string& BaseFolder) {
  Path = Rules::MakeAbsolutePath(Path, BaseFolder, FAppFolder);
}

std::string IncludeTrailingSeparator(const std::string& Path) { return Rules::IncludeTrailingSeparator(Path); }

std::string ChangeFileExtension(const std::string& Path, const std::string& Extension) {
  return Rules::ChangeFileExtension(Path, Extension);
}

std::string ExtractFileName(const std::string& Path) { return Rules::ExtractFileName(Path); }

bool SameFileName(const std::string& A, const std::string& B) { return Rules::SameFileName(A, B); }

void VOK_Utils_Initialization() { VOK_Utils_InitializationFrom(ExecutableRealPath()); }

void VOK_Utils_InitializationFrom(const std::string& ExecutablePath) {
  FAppFolder = Rules::FolderOfExecutable(ExecutablePath);
}

void VOK_Utils_Finalization() { FAppFolder.clear(); }
