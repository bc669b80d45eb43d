// SPDX-License-Identifier: BSD-3-Clause
// The Windows file stream through the real system calls: a video's file held share-deny-write,
// read beside other readers, refused while another program writes it.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/VOK_ByteStream.h"
#include "tests/support/win32/WindowsTempFolder-win.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {

namespace {

// A fresh folder under %TEMP% for each test, removed afterwards.
class TempFolderTest : public ::testing::Test, protected WindowsTempFolder {};

// Opens Path with the given access and the most generous sharing; true when it opened.
bool OpensFor(const std::string& Path, DWORD Access, DWORD* Error = nullptr) {
  const HANDLE handle = CreateFileA(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (Error != nullptr) {
      *Error = GetLastError();
    }
    return false;
  }
  CloseHandle(handle);
  return true;
}

using WindowsFileStreamTest = TempFolderTest;

TEST_F(WindowsFileStreamTest, AnOpenVideoHoldsItsFileShareDenyWrite) {
  const std::string path = FPath + "held.ogv";
  ogvmaker::WriteOgv(path, SmallSpec());
  ASSERT_TRUE(OpensFor(path, GENERIC_WRITE));
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(path));
  ASSERT_TRUE(video->Loaded());
  DWORD error = 0;
  EXPECT_FALSE(OpensFor(path, GENERIC_WRITE, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(OpensFor(path, GENERIC_READ));
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  video.reset();
  VideoManager.reset();
  EXPECT_TRUE(OpensFor(path, GENERIC_WRITE));  // given back with the video
}

TEST_F(WindowsFileStreamTest, AStreamOpensReadOnlyWhileOthersRead) {
  const std::string path = FPath + "shared.bin";
  ogvmaker::WriteOgv(path, SmallSpec());
  // Another reader that shares reading only: the stream asks for nothing more than reading.
  const HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::unique_ptr<TVOK_ByteStream> stream = OpenFileStream(path);
  std::uint8_t bytes[4] = {};
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), sizeof bytes);
  EXPECT_EQ(std::string(bytes, bytes + 4), "OggS");
  stream->Rewind();
  EXPECT_EQ(stream->Read(bytes, 1), 1u);
  EXPECT_EQ(bytes[0], 'O');
  CloseHandle(reader);
}

// A file open for writing by another program cannot be held share-deny-write.
TEST_F(WindowsFileStreamTest, AFileOthersWriteDoesNotOpen) {
  const std::string path = FPath + "written.ogv";
  ogvmaker::WriteOgv(path, SmallSpec());
  const HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_THROW(OpenFileStream(path), EFOpenError);
  CloseHandle(writer);
  EXPECT_NO_THROW(OpenFileStream(path));
}

}  // namespace

}  // namespace VOK_Tests
