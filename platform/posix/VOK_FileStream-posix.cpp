// SPDX-License-Identifier: BSD-3-Clause
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VOK_ByteStream.h"

namespace {

// A read-only file. POSIX has no share-deny-write: other programs may read the
// file, and nothing here stops them writing it.
class TVOK_FileStream final : public TVOK_ByteStream {
public:
  explicit TVOK_FileStream(int Descriptor) : FDescriptor(Descriptor) {}
  ~TVOK_FileStream() override { close(FDescriptor); }
  TVOK_FileStream(const TVOK_FileStream&) = delete;
  TVOK_FileStream& operator=(const TVOK_FileStream&) = delete;

  std::size_t Read(void* Buffer, std::size_t Count) override {
    for (;;) {
      const ssize_t got = read(FDescriptor, Buffer, Count);
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        return 0;  // a read error ends the data like the end of the file does
      }
    }
  }

  void Rewind() override { lseek(FDescriptor, 0, SEEK_SET); }

  // Nanoseconds: a rewrite within the same second still shows. A failed call reads as an
  // empty file, which a later successful one differs from.
  TVOK_StreamStatus Status() const override {
    struct stat status = {};
    if (fstat(FDescriptor, &status) != 0) {
      return {};
    }
    constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
    return {static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
  }

private:
  int FDescriptor;
};

// Non-blocking so that a named pipe without a writer cannot hang the open; the
// flag is cleared again once the file is known to be a regular one.
int OpenDescriptor(const std::string& Path) {
  for (;;) {
    const int descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0 || errno != EINTR) {
      return descriptor;
    }
  }
}

// Folders, devices and pipes are refused: only a regular file has a beginning
// to go back to and an end that comes.
bool IsRegularFile(int Descriptor) {
  struct stat status = {};
  return fstat(Descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::unique_ptr<TVOK_ByteStream> OpenFileStream(const std::string& Path) {
  const int descriptor = OpenDescriptor(Path);
  if (descriptor < 0) {
    throw EFOpenError(Path);
  }
  if (!IsRegularFile(descriptor)) {
    close(descriptor);
    throw EFOpenError(Path);
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<TVOK_FileStream>(descriptor);
}
