// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Path functions: resolve names against the videos folder beside the executable.
// The build uses the rule set of its platform (Windows or POSIX); both rule sets are
// also pure functions, so that each is tested on every build.

#include <string>

std::string AppFolder();
std::string VideosFolder();
bool IsAbsolutePath(const std::string& Path);
std::string MakeAbsolutePath(const std::string& Path, const std::string& BaseFolder);
void MakeAbsolutePath(std::string& Path, const std::string& BaseFolder);
std::string IncludeTrailingSeparator(const std::string& Path);
// Replaces the extension (after the last '.' that follows the last separator) or appends it.
std::string ChangeFileExtension(const std::string& Path, const std::string& Extension);
// The file-name part: what follows the last separator (on Windows also the last ':').
std::string ExtractFileName(const std::string& Path);
// The text with the letters A to Z lowered and every other byte as it stands.
std::string LowerAsciiLetters(std::string Text);
// Whether two file names denote the same file (exact on POSIX, ASCII case folding on Windows).
bool SameFileName(const std::string& A, const std::string& B);

// Unit start-up: computes the application folder from the executable's real path.
void VOK_Utils_Initialization();
void VOK_Utils_Finalization();
// For tests: start up as if the executable were at ExecutablePath.
void VOK_Utils_InitializationFrom(const std::string& ExecutablePath);

namespace VOK_PathRules {
// The two rule sets as pure functions; the free functions above use the platform's.
namespace Posix {
bool IsAbsolutePath(const std::string& Path);
// Path itself when absolute, else BaseFolder + Path, or AppFolder + Path when BaseFolder is empty.
std::string MakeAbsolutePath(const std::string& Path, const std::string& BaseFolder, const std::string& AppFolder);
// The folder "videos" in AppFolder, with a trailing separator.
std::string VideosFolder(const std::string& AppFolder);
std::string IncludeTrailingSeparator(const std::string& Path);
std::string FolderOfExecutable(const std::string& ExecutablePath);
std::string ChangeFileExtension(const std::string& Path, const std::string& Extension);
std::string ExtractFileName(const std::string& Path);
bool SameFileName(const std::string& A, const std::string& B);
}  // namespace Posix
namespace Windows {
bool IsAbsolutePath(const std::string& Path);
// Path itself when absolute, else BaseFolder + Path, or AppFolder + Path when BaseFolder is empty.
std::string MakeAbsolutePath(const std::string& Path, const std::string& BaseFolder, const std::string& AppFolder);
// The folder "videos" in AppFolder, with a trailing separator.
std::string VideosFolder(const std::string& AppFolder);
std::string IncludeTrailingSeparator(const std::string& Path);
std::string FolderOfExecutable(const std::string& ExecutablePath);
std::string ChangeFileExtension(const std::string& Path, const std::string& Extension);
std::string ExtractFileName(const std::string& Path);
bool SameFileName(const std::string& A, const std::string& B);
}  // namespace Windows
}  // namespace VOK_PathRules
