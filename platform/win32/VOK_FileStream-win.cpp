// SPDX-License-Identifier: BSD-3-Clause
#include <windows.h>

#include <algorithm>

#include "platform/VOK_ByteStream.h"

namespace {

// A read-only file held share-deny-write: other programs may open it for reading while
// it is held, but not for writing, so the data cannot change under the decoder.
class TVOK_FileStream final : public TVOK_ByteStream {
public:
  explicit TVOK_FileStream(HANDLE Handle) : FHandle(Handle) {}
  ~TVOK_FileStream() override { CloseHandle(FHandle); }
  TVOK_FileStream(const TVOK_FileStream&) = delete;
  TVOK_FileStream& operator=(const TVOK_FileStream&) = delete;

  std::size_t Read(void* Buffer, std::size_t Count) override {
    // ReadFile takes a 32-bit count: a larger request is answered in part, as any read may
    // be, and the callers read on until they have what they need.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(Count, MAXDWORD));
    DWORD got = 0;
    if (!ReadFile(FHandle, Buffer, wanted, &got, nullptr)) {
      return 0;  // a read error ends the data like the end of the file does
    }
    return got;
  }

  void Rewind() override {
    const LARGE_INTEGER start{};
    SetFilePointerEx(FHandle, start, nullptr, FILE_BEGIN);
  }

  // The last-write time in 100-nanosecond steps. A failed call reads as an empty file.
  TVOK_StreamStatus Status() const override {
    LARGE_INTEGER size{};
    FILETIME written{};
    if (!GetFileSizeEx(FHandle, &size) || !GetFileTime(FHandle, nullptr, nullptr, &written)) {
      return {};
    }
    const std::uint64_t time = (std::uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime;
    return {static_cast<std::int64_t>(size.QuadPart), static_cast<std::int64_t>(time)};
  }

private:
  HANDLE FHandle;
};

// Folders (which CreateFileA does not open without backup semantics anyway), devices,
// consoles and pipes are refused: only a file on a disk has a beginning to go back to
// and an end that comes.
bool IsDiskFile(HANDLE Handle) {
  if (GetFileType(Handle) != FILE_TYPE_DISK) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(Handle, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// The name goes to the A function as it stands: the program's manifest makes UTF-8 the
// active code page, so byte strings carry any letter.
std::unique_ptr<TVOK_ByteStream> OpenFileStream(const std::string& Path) {
  const HANDLE handle = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw EFOpenError(Path);
  }
  if (!IsDiskFile(handle)) {
    CloseHandle(handle);
    throw EFOpenError(Path);
  }
  return std::make_unique<TVOK_FileStream>(handle);
}
