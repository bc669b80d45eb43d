// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <stdlib.h>

namespace VOK_Tests {

#ifdef _WIN32
// Windows has no mkdtemp: random names are tried until a folder of that name is made here.
TempFolder::TempFolder(const std::string& Prefix) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / (Prefix + "-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, so a name in use leads to
    // another try and is never shared. Other failures throw from here.
    if (std::filesystem::create_directory(candidate)) {
      FPath = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder " + Prefix);
}
#else
TempFolder::TempFolder(const std::string& Prefix) {
  // mkdtemp overwrites the six X's in place with the unique part, so the string must be writable
  // and holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder " + pattern);
  }
  FPath = pattern;
}
#endif

// Errors go into ignored, as a destructor must not throw: a folder that cannot be removed is left
// behind quietly.
TempFolder::~TempFolder() {
  std::error_code ignored;
  constexpr auto kOwnerAll = std::filesystem::perms::owner_all;
  // The top folder comes first, since the iterator below has to open it.
  std::filesystem::permissions(FPath, kOwnerAll, std::filesystem::perm_options::add, ignored);
  for (auto entry = std::filesystem::recursive_directory_iterator(FPath, ignored);
       entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
    // Permissions follow a symlink to its target, which may lie outside this folder, so links are
    // skipped. A subfolder gets its rights here before increment descends into it.
    if (!entry->is_symlink(ignored)) {
      std::filesystem::permissions(entry->path(), kOwnerAll, std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(FPath, ignored);
}

std::string TempFolder::Write(const std::string& Name, const std::vector<std::uint8_t>& Bytes) const {
  const std::filesystem::path path = FPath / Name;
  std::filesystem::create_directories(path.parent_path());
  WriteBytes(path, Bytes);
  return path.string();
}

void WriteBytes(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!file) {
    throw std::runtime_error("cannot write " + Path.string());
  }
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& Path) {
  std::ifstream file(Path, std::ios::binary);
  // Stream buffer iterators take each byte as it is, whitespace included.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace VOK_Tests
