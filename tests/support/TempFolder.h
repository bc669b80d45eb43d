// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// it goes (permissions a test took away are given back first, so removal cannot fail on
// them), and the file helpers the tests and benchmarks share.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VOK_Tests {

class TempFolder {
public:
  // The folder's name starts with Prefix and ends in a unique part.
  explicit TempFolder(const std::string& Prefix = "vistrel-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::filesystem::path& Name) const { return FPath / Name; }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  // Writes Bytes to Name inside the folder (making the folders on its way) and returns its path.
  std::string Write(const std::string& Name, const std::vector<std::uint8_t>& Bytes) const;

private:
  std::filesystem::path FPath;
};

// Replaces the file at Path with Bytes; throws when it cannot be written.
void WriteBytes(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes);
// The whole file at Path; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& Path);

}  // namespace VOK_Tests
