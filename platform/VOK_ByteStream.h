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

// What a stream's file looks like at one moment: its size and the time it was last
// written. The same status twice means the file was not rewritten in between.
struct TVOK_StreamStatus {
  std::int64_t Size = 0;
  std::int64_t WriteTime = 0;  // in the platform's own units
  bool operator==(const TVOK_StreamStatus&) const = default;
};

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
  // A cheap look at the file under the stream, without reading it; a stream with no file
  // behind it (memory) never changes.
  virtual TVOK_StreamStatus Status() const { return {}; }
};

// Opens a file read-only (others may still read it). Throws EFOpenError.
std::unique_ptr<TVOK_ByteStream> OpenFileStream(const std::string& Path);

// A stream over bytes held in memory (tests, fuzzers).
std::unique_ptr<TVOK_ByteStream> MakeMemoryStream(std::vector<std::uint8_t> Bytes);
