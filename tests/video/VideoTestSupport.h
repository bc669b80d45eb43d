#pragma once
// Shared helpers of the video tests: counting streams, temporary folders, video
// handles that give their reference back, and an independent look at Ogg pages.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VOK_ByteStream.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

// What a video did with its stream.
struct StreamCounters {
  std::size_t BytesRead = 0;
  int Rewinds = 0;
  bool ReachedEnd = false;  // a read asked for bytes and got none
};

// A memory stream that records its use in Counters (which must outlive it).
std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::vector<std::uint8_t> Bytes,
                                                    StreamCounters& Counters);

using VideoHandle = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
  std::filesystem::path FPath;
};

void WriteBytes(const std::string& Path, const std::vector<std::uint8_t>& Bytes);

// Number of file descriptors this process has open.
int OpenDescriptorCount();

// A small test video: frame rate 8 per second, so every frame time is exact in binary.
ogvmaker::OgvSpec SmallSpec(int Frames = 10);

// Each video test gets a fresh manager and counts frames at open unless it says otherwise.
class VideoTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  VideoHandle OpenBytes(std::vector<std::uint8_t> Bytes, StreamCounters* Counters = nullptr);
  VideoHandle Open(const ogvmaker::OgvSpec& Spec, StreamCounters* Counters = nullptr) {
    return OpenBytes(ogvmaker::MakeOgv(Spec), Counters);
  }
};

// Advances the clock exactly to the moment the next frame is due.
void AdvanceToNextFrame(TVOK_TheoraVideo& Video);
// Converts the current frame and reads back the frame number drawn into its picture.
int MarkerOfCurrentFrame(TVOK_TheoraVideo& Video, int PicX = 0, int PicY = 0);
// The frame numbers shown while playing from the open until the video loops.
std::vector<std::int64_t> FramesOfOneLoop(TVOK_TheoraVideo& Video);

// The Ogg pages of a file, seen independently of the code under test.
struct PageFacts {
  std::size_t Offset = 0;      // first byte of the page
  std::size_t End = 0;         // one past its last byte
  std::size_t HeaderLength = 0;
  int Serial = 0;
  bool TheoraStream = false;   // belongs to the first Theora stream
  int TheoraPacketsDone = 0;   // Theora packets complete up to and including this page
};
std::vector<PageFacts> ReadPages(const std::vector<std::uint8_t>& Bytes);
// Recomputes the checksum of the page that starts at Offset after its bytes changed.
void FixPageChecksum(std::vector<std::uint8_t>& Bytes, const PageFacts& Page);
// The file without the pages of the given serial number.
std::vector<std::uint8_t> WithoutStream(const std::vector<std::uint8_t>& Bytes, int Serial);
