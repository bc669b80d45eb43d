// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The byte stream a video reads its Ogg data from: read-only, read up to N bytes,
// set the position back to 0. Files and memory buffers both provide it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Raised when a file cannot be opened for reading.
// The message is exactly "Cannot open file " followed by the path.
class EFOpenError : public std::runtime_error {
public:
  explicit EFOpenError(const std::string& Path);
};

class TVOK_ByteStream {
public:
  virtual ~TVOK_ByteStream() = default;
  // Reads up to Count bytes into Buffer; returns the number read, 0 at the end.
  // Read errors are reported as the end of the data.
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
  // Sets the position to 0.
  virtual void Rewind() = 0;
};

// Opens a file read-only (others may still read it). Throws EFOpenError.
std::unique_ptr<TVOK_ByteStream> OpenFileStream(const std::string& Path);

// A stream over bytes held in memory (tests, fuzzers).
std::unique_ptr<TVOK_ByteStream> MakeMemoryStream(std::vector<std::uint8_t> Bytes);
