#pragma once
// Internal to the colour conversion: the region one call converts, and the paths that
// convert it. Every path writes exactly the same bytes.

#include <cstddef>
#include <cstdint>

struct TVOK_ConversionRegion {
  const std::uint8_t* Y = nullptr;
  const std::uint8_t* Cb = nullptr;
  const std::uint8_t* Cr = nullptr;
  std::ptrdiff_t YStride = 0;
  std::ptrdiff_t CbStride = 0;
  std::ptrdiff_t CrStride = 0;
  // 1 where that chroma plane is halved in that direction, else 0.
  int CbShiftX = 0, CbShiftY = 0, CrShiftX = 0, CrShiftY = 0;
  // Pixels to convert: rows 0..Height-1 and columns 0..Width-1 of the luma plane.
  int Width = 0, Height = 0;
  // The buffer row that receives luma row 0, and the step from one luma row's buffer row
  // to the next one's (negative: the buffer holds the bottom row first).
  std::uint8_t* OutRow0 = nullptr;
  std::ptrdiff_t OutStep = 0;

  bool SameChromaShifts() const { return CbShiftX == CrShiftX && CbShiftY == CrShiftY; }
  const std::uint8_t* YRow(int r) const { return Y + r * YStride; }
  const std::uint8_t* CbRow(int r) const { return Cb + (r >> CbShiftY) * CbStride; }
  const std::uint8_t* CrRow(int r) const { return Cr + (r >> CrShiftY) * CrStride; }
  std::uint8_t* OutRow(int r) const { return OutRow0 + r * OutStep; }
};

void ConvertRegionTable(const TVOK_ConversionRegion& Region);
// The fast paths need both chroma planes to have the same shifts.
void ConvertRegionPortable(const TVOK_ConversionRegion& Region);
#if defined(__x86_64__) || defined(__i386__)
void ConvertRegionSSE2(const TVOK_ConversionRegion& Region);
void ConvertRegionAVX2(const TVOK_ConversionRegion& Region);
#endif
