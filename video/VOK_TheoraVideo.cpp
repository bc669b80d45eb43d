// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_TheoraVideo.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>

#include "video/VOK_FrameCounter.h"

bool CountFramesOnOpen = false;

namespace {

// The read unit: the file is read in pieces of this size, only as far as needed.
constexpr std::size_t kChunkSize = 4096;

// Puts a flag back to the value it had when the scope began, also when the scope is
// left by an exception.
class TRestoreOnExit {
public:
  explicit TRestoreOnExit(bool& Flag) : FFlag(Flag), FSaved(Flag) {}
  ~TRestoreOnExit() { FFlag = FSaved; }
  TRestoreOnExit(const TRestoreOnExit&) = delete;
  TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

private:
  bool& FFlag;
  const bool FSaved;
};

}  // namespace

TVOK_TheoraVideo::TVOK_TheoraVideo(const std::string& FileName)
    : TVOK_TheoraVideo(FileName, OpenFileStream(FileName)) {}

TVOK_TheoraVideo::TVOK_TheoraVideo(const std::string& FileName, std::unique_ptr<TVOK_ByteStream> Stream)
    : FFileName(FileName), FStream(std::move(Stream)) {
  ogg_sync_init(&FSyncState);
  th_comment_init(&FComment);
  th_info_init(&FInfo);
  bool opened = false;
  try {
    opened = Open();
  } catch (...) {
    // Only a stream of someone else's making can throw here; the library state
    // must not leak with the half-built object.
    FailOpen();
    throw;
  }
  if (!opened) {
    FailOpen();
  }
}

// A video that did not load released everything when it failed; releasing again is harmless.
TVOK_TheoraVideo::~TVOK_TheoraVideo() {
  if (FLoaded && FManager != nullptr) {
    FManager->Remove(this);
  }
  FailOpen();
}

bool TVOK_TheoraVideo::Open() {
  if (!FStream || !VideoManager) {
    return false;
  }
  if (!FindTheoraStream() || !ReadRemainingHeaders() || !FitsFrameSizeLimit() || !AllocateRGBBuffer() ||
      !SetUpDecoder()) {
    return false;
  }
  // The header parser refuses zero in either part, so the rate is finite and positive.
  FFrameRate = static_cast<double>(FInfo.fps_numerator) / static_cast<double>(FInfo.fps_denominator);
  FFrameDuration = 1.0 / FFrameRate;
  if (CountFramesOnOpen) {
    FFrameCount = CountFrames();
    // A stream without frames (-1) lasts no time at all, not minus one frame.
    FDuration = static_cast<double>(std::max<std::int64_t>(FFrameCount, 0)) / FFrameRate;
  } else {
    FFrameCount = -1;
    FDuration = 0.0;
  }
  PlayFromStart();  // the decoder set up above has decoded nothing yet
  FManager = VideoManager.get();
  FManager->Add(this);
  FLoaded = true;
  return true;
}

// A video that did not open keeps nothing but its name; a destroyed one gives up the same.
void TVOK_TheoraVideo::FailOpen() {
  th_info_clear(&FInfo);
  th_comment_clear(&FComment);
  FStream.reset();
  FRGBBuffer.reset();
  ReleaseCodecState();
}

void TVOK_TheoraVideo::ReleaseCodecState() {
  if (FDecoder != nullptr) {
    th_decode_free(FDecoder);
    FDecoder = nullptr;
  }
  FDecoderHasFrame = false;
  if (FSetupInfo != nullptr) {
    th_setup_free(FSetupInfo);
    FSetupInfo = nullptr;
  }
  if (FStreamKept) {
    ogg_stream_clear(&FStreamState);
    FStreamKept = false;
  }
  ogg_sync_clear(&FSyncState);
  FPacket = ogg_packet{};
  FPage = ogg_page{};
}

bool TVOK_TheoraVideo::FindTheoraStream() {
  for (;;) {
    if (ReadChunk() == 0) {
      return false;
    }
    while (NextPage() > 0) {
      if (ogg_page_bos(&FPage) == 0) {
        // The stream-start pages are over; without a kept stream the header
        // stage reads to the end of the data and fails.
        if (FStreamKept) {
          ogg_stream_pagein(&FStreamState, &FPage);
        }
        return true;
      }
      ogg_stream_state candidate;
      ogg_stream_init(&candidate, ogg_page_serialno(&FPage));
      ogg_stream_pagein(&candidate, &FPage);
      const bool gotPacket = ogg_stream_packetout(&candidate, &FPacket) > 0;
      if (!FStreamKept && gotPacket && th_decode_headerin(&FInfo, &FComment, &FSetupInfo, &FPacket) >= 0) {
        // A plain copy: FStreamState takes over the candidate's buffers, and the
        // candidate is never cleared, so they are freed once, with FStreamState.
        FStreamState = candidate;
        FStreamKept = true;
        FIdentificationHeader.assign(FPacket.packet, FPacket.packet + FPacket.bytes);
      } else {
        ogg_stream_clear(&candidate);
        FPacket = ogg_packet{};  // it pointed into the candidate's freed buffer
      }
    }
  }
}

bool TVOK_TheoraVideo::ReadRemainingHeaders() {
  int headersRead = 0;
  for (;;) {
    while (headersRead < 2) {
      const int result = PacketOut();
      if (result == 0) {
        break;
      }
      // A gap among the headers, a rejected header, or a data packet too early.
      if (result < 0 || th_decode_headerin(&FInfo, &FComment, &FSetupInfo, &FPacket) <= 0) {
        return false;
      }
      ++headersRead;
    }
    if (headersRead == 2) {
      return true;
    }
    if (NextPage() > 0) {
      FeedPage();
    } else if (ReadChunk() == 0) {
      return false;
    }
  }
}

// The buffer is zero-filled so that it never shows uninitialised memory, even
// before the first conversion. Its size must fit a signed 32-bit count.
bool TVOK_TheoraVideo::AllocateRGBBuffer() {
  const std::int64_t size =
      static_cast<std::int64_t>(FInfo.frame_width) * 3 * static_cast<std::int64_t>(FInfo.frame_height);
  if (size <= 0 || size > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  try {
    FRGBBuffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// A frame beyond the manager's size limit (the player's texture limit: it could never be
// shown) is refused before anything is allocated for it.
bool TVOK_TheoraVideo::FitsFrameSizeLimit() const {
  const std::uint32_t limit = VideoManager->MaxFrameSize();
  return FInfo.frame_width <= limit && FInfo.frame_height <= limit;
}

// A header the decoder cannot be set up for (libtheora takes some values it cannot
// decode with) can never show a frame: the open fails as for any other bad header.
// Every Rewind starts again with a decoder of its own.
bool TVOK_TheoraVideo::SetUpDecoder() {
  if (FDecoder != nullptr) {
    th_decode_free(FDecoder);
  }
  FDecoder = th_decode_alloc(&FInfo, FSetupInfo);
  return FDecoder != nullptr;
}

std::int32_t TVOK_TheoraVideo::ReadChunk() {
  char* buffer = FStream ? ogg_sync_buffer(&FSyncState, static_cast<long>(kChunkSize)) : nullptr;
  if (buffer == nullptr) {
    return 0;
  }
  // A stream that claims more than it was asked for is held to the request.
  const std::size_t count = std::min(FStream->Read(buffer, kChunkSize), kChunkSize);
  ogg_sync_wrote(&FSyncState, static_cast<long>(count));
  return static_cast<std::int32_t>(count);
}

int TVOK_TheoraVideo::PacketOut() { return FStreamKept ? ogg_stream_packetout(&FStreamState, &FPacket) : 0; }

// Pages of other logical streams (audio, a second video) are dropped.
void TVOK_TheoraVideo::FeedPage() {
  if (FStreamKept && ogg_page_serialno(&FPage) == FStreamState.serialno) {
    ogg_stream_pagein(&FStreamState, &FPage);
  }
}

void TVOK_TheoraVideo::FeedPages() {
  while (NextPage() > 0) {
    FeedPage();
  }
}

// libogg answers -1 once when it skipped bytes to regain sync (a damaged page);
// the pages after them are already buffered, so look on at once rather than
// read more, which at the end of the data would lose them.
int TVOK_TheoraVideo::NextPage() {
  int result = ogg_sync_pageout(&FSyncState, &FPage);
  while (result < 0) {
    result = ogg_sync_pageout(&FSyncState, &FPage);
  }
  return result;
}

void TVOK_TheoraVideo::RestartData() {
  if (FStreamKept) {
    ogg_stream_reset(&FStreamState);
  }
  ogg_sync_reset(&FSyncState);
  FStream->Rewind();
}

// Reads the file from its first byte in large blocks, past libogg, which the pass that
// plays from the start resets before it uses it again.
std::int64_t TVOK_TheoraVideo::CountFrames() { return FastCountFrames(*FStream, SerialNo()); }

void TVOK_TheoraVideo::Rewind() {
  if (!FStream) {
    return;  // a video that failed to open holds no data to go back to
  }
  SetUpDecoder();
  FDecoderHasFrame = false;
  PlayFromStart();
}

// Plays again from the first byte with the decoder as it is: one that has decoded
// nothing yet, just set up by the open or by Rewind.
void TVOK_TheoraVideo::PlayFromStart() {
  // Taken before the pass, so that a change made while it reads is seen afterwards.
  FPassStatus = FStream->Status();
  FHeldAt.reset();
  RestartData();
  FPlayTime = 0.0;
  FNextFrameTime = -1.0;
  FPacketFrame = -1;
  const TRestoreOnExit restoreRewinding(FRewinding);
  FRewinding = true;
  DecodeToPlayTime();
}

void TVOK_TheoraVideo::Advance(double Seconds) {
  if (!FStream) {
    return;
  }
  FPlayTime += Seconds;
  if (FHeldAt) {
    LookAgainIfFileChanged();
    return;
  }
  DecodeToPlayTime();
}

void TVOK_TheoraVideo::DecodeToPlayTime() {
  if (!FStream || FPlayTime < FNextFrameTime) {
    return;
  }
  for (;;) {
    const int result = PacketOut();
    if (result < 0) {
      // A gap (a lost or damaged page): libogg reports it once. The packets after
      // it are already there; reading on instead would lose them when the gap
      // lies in the last piece of the file.
      continue;
    }
    if (result > 0) {
      // Only a pass from the first byte meets the headers; elsewhere a packet that looks
      // like one is skipped with the other packets the decoder refuses.
      if (FRewinding && IsForeignIdentificationHeader()) {
        StopWithoutFrame();
        return;
      }
      if (TakePacket()) {
        return;
      }
      continue;
    }
    if (ReadChunk() == 0) {
      if (FRewinding) {
        StopWithoutFrame();
      } else {
        Rewind();  // once from the top
      }
      return;
    }
    FeedPages();
  }
}

// Decodes FPacket; true when it becomes the frame that covers the clock. Every data packet
// takes the next place in time, one frame after the packet before it: a frame's place
// follows the frames as they come and never goes back. libtheora's own granule position is
// not taken for it: the decoder counts the frames it decodes, so it says the same as this
// count in a sound stream, but once a keyframe is lost (a damaged page) and more than 2^shift
// frames follow the last keyframe it decoded, the count of frames since that keyframe
// carries into the keyframe part, and the frame number it gives steps back by 2^shift - 1.
// A duplicate frame (TH_DUPFRAME), and a data packet the decoder refuses, keep their place
// in time: while they last, the frame before them stays on screen, so the frames after them
// do not come early. Header packets are skipped, and so are duplicates and refused packets
// with no decoded frame before them.
bool TVOK_TheoraVideo::TakePacket() {
  if (th_packet_isheader(&FPacket) == 1) {
    return false;
  }
  const int result = FDecoder != nullptr ? th_decode_packetin(FDecoder, &FPacket, nullptr) : TH_EFAULT;
  ++FPacketFrame;
  if (result == 0) {
    FDecoderHasFrame = true;
    FDecodedFrame = FPacketFrame;
  } else if (!FDecoderHasFrame) {
    return false;
  }
  // A frame that is already over stays decoded (later frames build on it).
  const double frameEnd = FrameEndTime(FPacketFrame);
  if (frameEnd < FPlayTime) {
    return false;
  }
  // After a jump, a duplicate may come due where the frame it repeats was passed over.
  FCurrentFrame = FDecodedFrame;
  FNextFrameTime = frameEnd;
  TakeDuplicatesAhead();
  return true;
}

// The end of the display interval of the frame with that number, as libtheora works it out
// from a granule position; the frame is shown from its start, so frame 0 is shown from 0.0
// and the next one a period later.
double TVOK_TheoraVideo::FrameEndTime(std::int64_t Frame) const {
  const double period = static_cast<double>(FInfo.fps_denominator) / static_cast<double>(FInfo.fps_numerator);
  return static_cast<double>(Frame + 1) * period;
}

// The zero-length packets that follow the frame just accepted repeat it: they lengthen its
// time on screen, so that NextFrameTime is when the next picture is due, and a caller
// stepping from one due time to the next lands on a new picture every time. They are read
// as far as the data goes; the end of the data is left for the next due call to find.
void TVOK_TheoraVideo::TakeDuplicatesAhead() {
  for (;;) {
    const int peeked = ogg_stream_packetpeek(&FStreamState, &FPacket);
    if (peeked < 0) {
      continue;  // a gap: libogg reports it once, also to a peek
    }
    if (peeked == 0) {
      if (ReadChunk() == 0) {
        return;
      }
      FeedPages();
      continue;
    }
    if (FPacket.bytes != 0) {
      return;
    }
    ogg_stream_packetout(&FStreamState, &FPacket);
    const int result = th_decode_packetin(FDecoder, &FPacket, nullptr);
    ++FPacketFrame;  // a zero-length packet is a data packet, whatever the decoder made of it
    if (result != TH_DUPFRAME) {
      return;
    }
    FNextFrameTime = FrameEndTime(FPacketFrame);
  }
}

// A Theora identification header other than the one the video opened with: the file now
// holds another stream under the same serial number, whose frames the set-up read at the
// open would decode into a false picture.
bool TVOK_TheoraVideo::IsForeignIdentificationHeader() const {
  constexpr unsigned char kIdentificationMagic[] = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
  const auto* begin = FPacket.packet;
  const long length = FPacket.bytes;
  if (begin == nullptr || length < static_cast<long>(sizeof kIdentificationMagic) ||
      !std::equal(std::begin(kIdentificationMagic), std::end(kIdentificationMagic), begin)) {
    return false;
  }
  return !std::equal(begin, begin + length, FIdentificationHeader.begin(), FIdentificationHeader.end());
}

// The pass from the first byte found no frame: the file never held one, no longer does, or
// now holds another stream under the same serial number. The frame we have and its picture
// are kept; nothing is due and nothing is read on the ticks, so a file rewritten under the
// video costs nothing per tick. It is looked at again once the file's size or write time
// changes.
void TVOK_TheoraVideo::StopWithoutFrame() {
  FNextFrameTime = std::numeric_limits<double>::infinity();
  FHeldAt = FPassStatus;
}

void TVOK_TheoraVideo::LookAgainIfFileChanged() {
  if (FStream->Status() != *FHeldAt) {
    Rewind();
  }
}

void TVOK_TheoraVideo::ConvertFrame() {
  // Without a decoded frame the planes hold nothing; the buffer keeps what it has.
  if (!FLoaded || !FDecoderHasFrame) {
    return;
  }
  th_decode_ycbcr_out(FDecoder, FYCbCr);
  YCbCrToRGB(FConversionCache, FYCbCr, FRGBBuffer.get(), Width(), Height());
}

std::int32_t TVOK_TheoraVideo::Width() const { return FLoaded ? static_cast<std::int32_t>(FInfo.frame_width) : 0; }

std::int32_t TVOK_TheoraVideo::Height() const {
  return FLoaded ? static_cast<std::int32_t>(FInfo.frame_height) : 0;
}

void VOK_TheoraVideo_Initialization() { BuildColourTables(); }

void VOK_TheoraVideo_Finalization() { VideoManager.reset(); }
