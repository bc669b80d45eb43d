// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Writes small deterministic Ogg Theora files for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

#include <theora/codec.h>

namespace ogvmaker {

// What the start packet of the StreamBefore stream announces: a Vorbis, Opus or Skeleton
// identification header, or bytes that no codec claims.
enum class ForeignStream { Vorbis, Opus, Skeleton, Unknown };

struct OgvParams {
  // Encoded frame size (multiples of 16) and picture region inside it (0 = whole frame).
  std::uint32_t FrameWidth = 64;
  std::uint32_t FrameHeight = 48;
  std::uint32_t PicX = 0, PicY = 0, PicWidth = 0, PicHeight = 0;
  th_pixel_fmt PixelFormat = TH_PF_420;
  std::uint32_t FpsNumerator = 30;
  std::uint32_t FpsDenominator = 1;
  // Number of data packets of the Theora stream (frames, duplicates included). Data packet i
  // carries granule frame number i and, unless it is a duplicate, the picture PatternFrame(spec, i).
  int Frames = 10;
  // Frame indices (0-based, 1..Frames-1) written as zero-length packets: repeats of the frame
  // before. The decoder reports TH_DUPFRAME for them; frame numbers of all packets stay i.
  // A run of consecutive duplicates must be shorter than KeyframeInterval.
  std::vector<int> DuplicateFrames{};  // braced: designated initializers may leave it out
  // A non-Theora logical stream whose start page comes before the Theora one, with data
  // pages interleaved through the file (one after each Theora data page, one more at the end).
  bool StreamBefore = false;
  ForeignStream StreamBeforeKind = ForeignStream::Vorbis;
  // A second Theora stream (other serial, same format, no duplicates, markers offset by
  // kSecondTheoraMarkerOffset) whose start page follows the first one's; pages interleaved.
  bool SecondTheora = false;
  // A chained file: once every stream above has ended, a second link follows with a Theora
  // stream of its own (other serial, same format and frame count, no duplicates, markers
  // offset by kSecondTheoraMarkerOffset).
  bool Chained = false;
  // Only the three header packets, no data packets.
  bool HeadersOnly = false;
  // Keyframe interval (1 = every frame a keyframe).
  int KeyframeInterval = 64;
  int Quality = 48;  // 0..63
  // Keep only the first CutAfter bytes of the file (-1 = whole file).
  long long CutAfter = -1;

  // Added to the frame index drawn by PatternFrame (marker and pattern phase).
  int MarkerOffset = 0;
  // The whole picture is the frame's mark, in place of the pattern and the small marker: a
  // grid of 4 x 4 flat cells, each in one of two colours by one bit of the frame's number
  // (the 15 bits and the odd parity of the small marker, bit i in row i / 4, column i % 4),
  // large enough to be read from a player's window on the screen at any size and either
  // orientation, a few pixels at a time.
  bool FullFrameMarker = false;
  // Each data packet on a page of its own (else libogg fills pages of about 4 KiB).
  bool OnePacketPerPage = true;
  // When non-zero, written into the identification header in place of the encoded frame size
  // (rounded down to a multiple of 16); the data stays encoded at FrameWidth x FrameHeight.
  std::uint32_t HeaderFrameWidth = 0;
  std::uint32_t HeaderFrameHeight = 0;
  // The keyframe granule shift: a granule position is (keyframe + 1) << shift plus the frames
  // since it. 0 takes the smallest shift of 6 or more that holds KeyframeInterval, as before;
  // otherwise 1..31, and KeyframeInterval must not pass 2^shift.
  int KeyframeGranuleShift = 0;
  // Damage, as a file met on a bad disk or a cut network: the pages of the Theora stream on
  // which these data packets end are left out (a page lost; a keyframe's index loses a
  // keyframe), or keep one byte flipped (their checksum no longer holds, so a reader drops
  // them). Indices 0..Frames-1; with KeyframeInterval k, the packets k * n are keyframes.
  std::vector<int> DroppedPages{};
  std::vector<int> SpoiltPages{};
};

// The second Theora stream of a SecondTheora file, and the Theora stream of a Chained file's
// second link, draw frame index + this in their markers.
inline constexpr int kSecondTheoraMarkerOffset = 1000;

// The encoded file's bytes. Deterministic: the same spec gives the same bytes.
std::vector<std::uint8_t> MakeOgv(const OgvParams& spec);
// Both throw std::invalid_argument for a spec they cannot encode (sizes, region, format, duplicate
// indices, keyframe interval, quality). WriteOgv throws std::runtime_error when it cannot write.
// Writes MakeOgv(spec) to path.
void WriteOgv(const std::string& path, const OgvParams& spec);

// The picture content of frame `frame` before encoding, as full-resolution planes
// (chroma at the plane size of spec.PixelFormat).
struct Planes {
  int Width = 0, Height = 0, ChromaWidth = 0, ChromaHeight = 0;
  std::vector<std::uint8_t> Y, Cb, Cr;
};
Planes PatternFrame(const OgvParams& spec, int frame);

// Reads back the frame index that PatternFrame drew into a decoded luma plane
// (a coarse marker that survives lossy encoding); -1 when it cannot be read.
// The marker is 2 rows of 8 cells of 8x8 pixels (15 bits of (frame + MarkerOffset) mod 32768 and
// an odd-parity bit) at the picture's top-left corner; it is drawn only when the picture region
// is at least 64x16, and survives encoding at every Quality (0..63), format and keyframe interval.
int ReadFrameMarker(const th_img_plane& luma);
// The same for a picture region whose top-left corner is at (picX, picY) in the plane.
int ReadFrameMarker(const th_img_plane& luma, int picX, int picY);

}  // namespace ogvmaker
