#pragma once
// YCbCr (BT.601 studio range) to 24-bit RGB with exact integer tables.
// The tables are filled once by the unit start-up of VOK_TheoraVideo.

#include <cstdint>
#include <theora/codec.h>

extern std::int32_t YTable[256];
extern std::int32_t CrToRTable[256];
extern std::int32_t ChromaToGTable[256][256];  // [Cr][Cb]
extern std::int32_t CbToBTable[256];

void BuildColourTables();
std::uint8_t ClampByte(std::int32_t Value);

// Per-video geometry cache, filled by the first conversion and kept for the life of the video.
struct TVOK_ConversionCache {
  bool FirstConversion = true;
  std::int32_t RGBRowBytes = 0;
  std::int32_t RGBRowPairStep = 0;
  std::int32_t RGBStartOffset = 0;
  std::int32_t YRowPairSkip = 0;
  std::int32_t CbRowSkip = 0;
  std::int32_t CrRowSkip = 0;
};

// Converts the three planes into Output, an RGB buffer of OutWidth x OutHeight pixels,
// rows of OutWidth * 3 bytes, bottom row first. Uses the fastest exact path the
// processor supports; every path gives the same bytes as the table path.
void YCbCrToRGB(TVOK_ConversionCache& Cache, const th_img_plane Planes[3], std::uint8_t* Output,
                std::int32_t OutWidth, std::int32_t OutHeight);
