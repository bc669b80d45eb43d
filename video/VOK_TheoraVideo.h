// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// One open Ogg Theora video: finds the first Theora stream, decodes its headers,
// counts its frames, decodes frames against a playback clock and loops for ever.
// Also home of the video manager, the list of every open video.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "platform/VOK_ByteStream.h"
#include "video/VOK_ColourConversion.h"
#include "video/VOK_ReferenceClass.h"

// When true at construction, a video counts its frames (FrameCount, Duration).
extern bool CountFramesOnOpen;

class TVOK_TheoraVideoManager;

class TVOK_TheoraVideo final : public TVOK_ReferenceClass {
public:
  // Opens the file read-only. Throws EFOpenError when it cannot be opened.
  explicit TVOK_TheoraVideo(const std::string& FileName);
  // Takes ownership of Stream and opens the video from it. Never throws for bad data:
  // a stream that does not decode leaves the video not Loaded. VideoManager must
  // exist, since a video that opens registers with it; without one the video stays
  // not Loaded.
  TVOK_TheoraVideo(const std::string& FileName, std::unique_ptr<TVOK_ByteStream> Stream);
  ~TVOK_TheoraVideo() override;

  TVOK_TheoraVideo(const TVOK_TheoraVideo&) = delete;
  TVOK_TheoraVideo& operator=(const TVOK_TheoraVideo&) = delete;

  void Advance(double Seconds);
  void Rewind();
  // Converts the frame the decoder holds into RGBBuffer (only for a Loaded video).
  void ConvertFrame();

  std::int32_t Width() const;   // encoded frame width, 0 when not Loaded
  std::int32_t Height() const;  // encoded frame height, 0 when not Loaded
  bool Loaded() const { return FLoaded; }
  const std::string& FileName() const { return FFileName; }
  std::int64_t FrameCount() const { return FFrameCount; }
  double FrameRate() const { return FFrameRate; }
  double FrameDuration() const { return FFrameDuration; }
  double Duration() const { return FDuration; }
  std::int64_t CurrentFrame() const { return FCurrentFrame; }
  double PlayTime() const { return FPlayTime; }
  double NextFrameTime() const { return FNextFrameTime; }
  const std::uint8_t* RGBBuffer() const { return FRGBBuffer.get(); }
  // The planes the last ConvertFrame converted; they point into the decoder and
  // stay valid until the next Advance or Rewind. Zero before any conversion.
  const th_ycbcr_buffer& YCbCr() const { return FYCbCr; }
  // The stream's pixel format (TH_PF_420, TH_PF_422, TH_PF_444); meaningful when Loaded.
  th_pixel_fmt PixelFormat() const { return FInfo.pixel_fmt; }
  // The serial number of the Theora stream it plays; meaningful when Loaded.
  std::int32_t SerialNo() const { return static_cast<std::int32_t>(FStreamState.serialno); }
  // The manager this video registered with when it loaded; null when it did not load.
  const TVOK_TheoraVideoManager* Manager() const { return FManager; }

private:
  bool Open();
  void FailOpen();
  bool FindTheoraStream();
  bool ReadRemainingHeaders();
  bool FitsFrameSizeLimit() const;
  bool AllocateRGBBuffer();
  bool SetUpDecoder();
  std::int32_t ReadChunk();
  std::int64_t CountFrames();
  void RestartData();
  void PlayFromStart();
  void DecodeToPlayTime();
  bool TakePacket();
  bool IsForeignIdentificationHeader() const;
  double FrameEndTime(std::int64_t Frame) const;
  void TakeDuplicatesAhead();
  void StopWithoutFrame();
  void LookAgainIfFileChanged();
  int PacketOut();
  int NextPage();
  void FeedPage();
  void FeedPages();
  void ReleaseCodecState();

  std::string FFileName;
  bool FLoaded = false;
  std::unique_ptr<TVOK_ByteStream> FStream;
  ogg_stream_state FStreamState{};
  ogg_page FPage{};
  ogg_sync_state FSyncState{};
  th_comment FComment{};
  th_setup_info* FSetupInfo = nullptr;
  th_dec_ctx* FDecoder = nullptr;
  th_info FInfo{};
  ogg_packet FPacket{};
  double FPlayTime = 0.0;
  std::int64_t FCurrentFrame = -1;
  std::int64_t FFrameCount = 0;
  th_ycbcr_buffer FYCbCr{};
  std::unique_ptr<std::uint8_t[]> FRGBBuffer;
  double FFrameRate = 0.0;
  double FFrameDuration = 0.0;
  double FNextFrameTime = 0.0;
  double FDuration = 0.0;
  TVOK_ConversionCache FConversionCache;
  // FStreamState holds a Theora stream (it owns libogg buffers then); until then
  // it is all zero bytes and no page goes into it.
  bool FStreamKept = false;
  // The current decoder has decoded a frame, so its planes hold picture data.
  bool FDecoderHasFrame = false;
  // The number of the frame the decoder decoded last: what a duplicate frame repeats.
  std::int64_t FDecodedFrame = -1;
  // The place in time of the last data packet taken in this pass from the first byte: the
  // data packets counted from 0, the frame numbers of a sound stream.
  std::int64_t FPacketFrame = -1;
  // The identification header the video opened with; a pass from the first byte that meets
  // another one finds a different stream in the file, which the set-up read at the open
  // cannot decode.
  std::vector<unsigned char> FIdentificationHeader;
  // The file's status when the last pass from the first byte began.
  TVOK_StreamStatus FPassStatus;
  // Set while a pass from the first byte found no frame: the video reads nothing until
  // the file's status differs from this one.
  std::optional<TVOK_StreamStatus> FHeldAt;
  // A Rewind's own decode is running: the end of the data ends it without
  // rewinding again, so a stream without a decodable frame cannot loop for ever.
  // Put back on every way out of the Rewind, a throwing stream's included.
  bool FRewinding = false;
  // The manager this video registered with; it leaves that list on destruction.
  TVOK_TheoraVideoManager* FManager = nullptr;
};

// The frame size limit of a manager that has none: only the 32-bit buffer rule holds.
inline constexpr std::uint32_t kNoFrameSizeLimit = std::numeric_limits<std::uint32_t>::max();

class TVOK_TheoraVideoManager {
public:
  TVOK_TheoraVideoManager();
  ~TVOK_TheoraVideoManager();  // force-releases every listed video
  TVOK_TheoraVideoManager(const TVOK_TheoraVideoManager&) = delete;
  TVOK_TheoraVideoManager& operator=(const TVOK_TheoraVideoManager&) = delete;

  // Lists a video that loaded and registered with this manager (its destructor takes it
  // off again); any other video is left out.
  void Add(TVOK_TheoraVideo* Video);
  void Remove(TVOK_TheoraVideo* Video);
  void UpdateAll(double Seconds);
  TVOK_TheoraVideo* Find(const std::string& Name, bool TakeReference);
  // An open video of that name with one more reference, or a new one (maybe not Loaded).
  // Throws EFOpenError when the file cannot be opened.
  TVOK_TheoraVideo* Load(const std::string& Name);
  const std::vector<TVOK_TheoraVideo*>& Videos() const { return FVideos; }
  // The largest frame width and height a video opened from now on may have; a larger one
  // is refused before anything is allocated for it. The player sets its OpenGL texture
  // limit here; kNoFrameSizeLimit by default.
  void SetMaxFrameSize(std::uint32_t Pixels) { FMaxFrameSize = Pixels; }
  std::uint32_t MaxFrameSize() const { return FMaxFrameSize; }

private:
  TVOK_TheoraVideo* FindNormalised(const std::string& FileName, bool TakeReference);

  std::vector<TVOK_TheoraVideo*> FVideos;
  std::uint32_t FMaxFrameSize = kNoFrameSizeLimit;
};

// The name a video of Name is opened and found under: resolved against VideosFolder,
// extension set to ".ogv".
std::string NormaliseVideoName(const std::string& Name);

// The single manager; created by the main window, freed by the unit finalisation.
extern std::unique_ptr<TVOK_TheoraVideoManager> VideoManager;

// Unit start-up (fills the colour tables) and finalisation (frees VideoManager).
void VOK_TheoraVideo_Initialization();
void VOK_TheoraVideo_Finalization();
