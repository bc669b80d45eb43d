// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// YCbCr (BT.601 studio range) to 24-bit RGB with exact integer tables.
// The tables are filled once by the unit start-up of VOK_TheoraVideo.

#include <theora/codec.h>
#include <cstdint>

extern std::int32_t YTable[256];
extern std::int32_t CrToRTable[256];
extern std::int32_t ChromaToGTable[256][256];  // [Cr][Cb]
extern std::int32_t CbToBTable[256];

void BuildColourTables();
std::uint8_t ClampByte(std::int32_t Value);

// Per-video geometry cache, filled by the first conversion and kept for the life of the video.
// The conversion itself takes every bound from the planes and the buffer of the call at hand,
// so a later frame with other plane geometry can never lead it outside either of them.
struct TVOK_ConversionCache {
  bool FirstConversion = true;
  std::int32_t RGBRowBytes = 0;
  std::int32_t RGBRowPairStep = 0;
  std::int32_t RGBStartOffset = 0;
  std::int32_t YRowPairSkip = 0;
  std::int32_t CbRowSkip = 0;
  std::int32_t CrRowSkip = 0;

  bool operator==(const TVOK_ConversionCache&) const = default;
};

// Converts the three planes into Output, an RGB buffer of OutWidth x OutHeight pixels,
// rows of OutWidth * 3 bytes, bottom row first. Uses the fastest exact path the
// processor supports; every path gives the same bytes as the table path.
//
// Buffer row OutHeight - 1 - r, column c receives luma row r, column c with the chroma
// sample covering it in each chroma plane: a chroma plane narrower (shorter) than the luma
// plane is taken as horizontally (vertically) halved, so 4:2:0, 4:2:2 and 4:4:4 all come
// out right. Only the region that the luma plane, both chroma planes and the buffer all
// cover is written; the rest of the buffer is left as it was. Negative strides are fine.
void YCbCrToRGB(TVOK_ConversionCache& Cache, const th_img_plane Planes[3], std::uint8_t* Output,
                std::int32_t OutWidth, std::int32_t OutHeight);

// The ways of converting. All give identical bytes; they differ only in speed.
enum class TVOK_ConversionPath {
  Table,     // the four lookup tables, one pixel at a time
  Portable,  // exact multiply-shift arithmetic in plain C++, for processors without a SIMD path
  SSE2,      // x86 baseline
  AVX2,      // x86, chosen at run time when the processor has it
  AVX512,    // x86 with AVX-512 BW and VBMI, chosen at run time before AVX2
};

const char* ConversionPathName(TVOK_ConversionPath Path);
bool ConversionPathSupported(TVOK_ConversionPath Path);
// The path YCbCrToRGB uses on this processor.
TVOK_ConversionPath FastestConversionPath();

// YCbCrToRGB through one given path (tests, benchmarks). An unsupported path falls back
// to the table path.
void YCbCrToRGBWith(TVOK_ConversionPath Path, TVOK_ConversionCache& Cache, const th_img_plane Planes[3],
                    std::uint8_t* Output, std::int32_t OutWidth, std::int32_t OutHeight);
