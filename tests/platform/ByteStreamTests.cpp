// SPDX-License-Identifier: BSD-3-Clause
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VOK_ByteStream.h"
#include "tests/support/TempFolder.h"

namespace VOK_Tests {

namespace {

std::vector<std::uint8_t> CountingBytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  }
  return bytes;
}

std::vector<std::size_t> ReadAll(TVOK_ByteStream& stream, std::vector<std::uint8_t>& into) {
  std::vector<std::size_t> counts;
  std::uint8_t chunk[4096];
  for (;;) {
    const std::size_t got = stream.Read(chunk, sizeof chunk);
    counts.push_back(got);
    if (got == 0) {
      return counts;
    }
    into.insert(into.end(), chunk, chunk + got);
  }
}

class ByteStreamTest : public ::testing::Test {
protected:
  TempFolder FFolder;
};

// Both kinds of stream: reads of up to N bytes, 0 at the end, and back to the start.
TEST_F(ByteStreamTest, ReadsInPiecesEndsWithZeroAndRewinds) {
  const std::vector<std::uint8_t> bytes = CountingBytes(10000);
  const std::string path = FFolder.File("data.bin");
  WriteBytes(path, bytes);
  const std::pair<const char*, std::function<std::unique_ptr<TVOK_ByteStream>()>> kinds[] = {
      {"file", [&] { return OpenFileStream(path); }},
      {"memory", [&] { return MakeMemoryStream(bytes); }},
  };
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    std::unique_ptr<TVOK_ByteStream> stream = make();
    std::vector<std::uint8_t> first;
    EXPECT_EQ(ReadAll(*stream, first), (std::vector<std::size_t>{4096, 4096, 1808, 0}));
    EXPECT_EQ(first, bytes);
    EXPECT_EQ(stream->Read(first.data(), 16), 0u);  // stays at the end
    stream->Rewind();
    std::vector<std::uint8_t> second;
    ReadAll(*stream, second);
    EXPECT_EQ(second, bytes);
  }
}

TEST_F(ByteStreamTest, EmptyFileEndsAtOnce) {
  const std::string path = FFolder.File("empty.ogv");
  WriteBytes(path, {});
  std::unique_ptr<TVOK_ByteStream> stream = OpenFileStream(path);
  std::uint8_t byte = 0;
  EXPECT_EQ(stream->Read(&byte, 1), 0u);
}

// Anything that is not a readable regular file is refused with the same message,
// without hanging (a pipe nobody writes to) or touching a device.
TEST_F(ByteStreamTest, RefusesWhatIsNotARegularFile) {
  const std::string folder = FFolder.Path().string();
  std::vector<std::string> paths = {FFolder.File("missing.ogv"), folder, FFolder.File("missing/inside.ogv"), ""};
#ifdef _WIN32
  // The folder with its trailing backslash, devices, a pipe and a drive's root by their
  // Windows names.
  paths.insert(paths.end(), {folder + "\\", folder + "\\no\\such.ogv", "NUL", "CON", "COM1",
                             "\\\\.\\pipe\\vistrel-no-such-pipe", "C:\\"});
#else
  const std::string pipe = FFolder.File("pipe.ogv");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  paths.insert(paths.end(), {"/dev/null", pipe});
  const std::string unreadable = FFolder.File("locked.ogv");
  WriteBytes(unreadable, CountingBytes(10));
  chmod(unreadable.c_str(), 0);
  if (geteuid() != 0) {
    paths.push_back(unreadable);  // root reads it anyway
  }
#endif
  for (const std::string& path : paths) {
    try {
      OpenFileStream(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
  }
}

// The status is the file's size and write time, read without reading the file: the same as
// long as the file stays as it is, another once it is rewritten, also to the same length.
// A memory stream has no file and always gives the same status.
TEST_F(ByteStreamTest, StatusChangesOnlyWhenTheFileIsRewritten) {
  const std::string path = FFolder.File("data.bin");
  WriteBytes(path, CountingBytes(10000));
  std::unique_ptr<TVOK_ByteStream> stream = OpenFileStream(path);
  const TVOK_StreamStatus status = stream->Status();
  EXPECT_EQ(status.Size, 10000);
  std::vector<std::uint8_t> read;
  ReadAll(*stream, read);
  stream->Rewind();
  EXPECT_EQ(stream->Status(), status);
#ifndef _WIN32  // Windows holds the file share-deny-write: nothing rewrites it under the stream
  WriteBytes(path, CountingBytes(9000));
  const TVOK_StreamStatus shorter = stream->Status();
  EXPECT_EQ(shorter.Size, 9000);
  EXPECT_NE(shorter, status);
  WriteBytes(path, CountingBytes(10000));
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  const TVOK_StreamStatus sameLength = stream->Status();
  EXPECT_EQ(sameLength.Size, 10000);
  EXPECT_NE(sameLength, status);
#endif
  std::unique_ptr<TVOK_ByteStream> memory = MakeMemoryStream(CountingBytes(100));
  const TVOK_StreamStatus unchanging = memory->Status();
  ReadAll(*memory, read);
  EXPECT_EQ(memory->Status(), unchanging);
}

TEST(EFOpenErrorTest, MessageIsTheFixedTextAndThePath) {
  EXPECT_STREQ(EFOpenError("/v/clip.ogv").what(), "Cannot open file /v/clip.ogv");
  EXPECT_STREQ(EFOpenError("").what(), "Cannot open file ");
}

}  // namespace

}  // namespace VOK_Tests
