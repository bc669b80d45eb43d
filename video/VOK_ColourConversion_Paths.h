// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Internal to the colour conversion: the region one call converts, and the paths that
// convert it. Every path writes exactly the same bytes.

#include <cstddef>
#include <cstdint>

#include "video/VOK_ColourConversion_Formula.h"

// 1 where the x86 paths (SSE2, AVX2, AVX-512) are built, chosen at run time; else 0.
#if defined(__x86_64__) || defined(__i386__)
#define VOK_X86_PATHS 1
#else
#define VOK_X86_PATHS 0
#endif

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

// Converts columns First..Width-1 of one luma row, or of two luma rows sharing their chroma
// rows (Y1 and Out1 null for a single row). ShiftX 1 when the chroma rows are halved.
using TVOK_RowKernel = void (*)(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb,
                                const std::uint8_t* Cr, std::uint8_t* Out0, std::uint8_t* Out1, int Width);

// Runs Kernel over the region: rows in pairs when the chroma is vertically halved (the pair
// shares one chroma row), else one at a time. Needs equal chroma shifts.
inline void ConvertRegionRows(const TVOK_ConversionRegion& Region, TVOK_RowKernel Kernel) {
  const int step = Region.CbShiftY != 0 ? 2 : 1;
  for (int r = 0; r < Region.Height; r += step) {
    const bool pair = step == 2 && r + 1 < Region.Height;
    Kernel(Region.YRow(r), pair ? Region.YRow(r + 1) : nullptr, Region.CbRow(r), Region.CrRow(r), Region.OutRow(r),
           pair ? Region.OutRow(r + 1) : nullptr, Region.Width);
  }
}

// The multiply-shift formulas one pixel at a time, from column First on: the portable path,
// and the columns left over after the last whole SIMD block.
template <int ShiftX>
inline void ConvertColumnsScalar(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb,
                                 const std::uint8_t* Cr, std::uint8_t* Out0, std::uint8_t* Out1, int First,
                                 int Width) {
  using namespace VOK_ColourFormula;
  for (int c = First; c < Width; ++c) {
    const int cb = Cb[c >> ShiftX];
    const int cr = Cr[c >> ShiftX];
    const std::int32_t red = RedTerm(cr);
    const std::int32_t green = GreenTerm(cr, cb);
    const std::int32_t blue = BlueTerm(cb);
    const std::int32_t luma0 = LumaTerm(Y0[c]);
    std::uint8_t* out0 = Out0 + 3 * c;
    out0[0] = Saturate(luma0 + red);
    out0[1] = Saturate(luma0 + green);
    out0[2] = Saturate(luma0 + blue);
    if (Y1 != nullptr) {
      const std::int32_t luma1 = LumaTerm(Y1[c]);
      std::uint8_t* out1 = Out1 + 3 * c;
      out1[0] = Saturate(luma1 + red);
      out1[1] = Saturate(luma1 + green);
      out1[2] = Saturate(luma1 + blue);
    }
  }
}

// The row kernel of the x86 paths: whole blocks of Pixels columns through the path's
// Chroma (the chroma terms of the block starting at a column, for its low and high half)
// and Convert (one luma row's block with those terms), then the columns left over through
// the scalar formulas. Always inlined, so that it is compiled for the instruction set of
// the path's kernel that calls it, and Chroma and Convert are inlined into it.
template <int Pixels, int ShiftX, class Terms, auto Chroma, auto Convert>
[[gnu::always_inline]] inline void ConvertRowsInBlocks(const std::uint8_t* Y0, const std::uint8_t* Y1,
                                                       const std::uint8_t* Cb, const std::uint8_t* Cr,
                                                       std::uint8_t* Out0, std::uint8_t* Out1, int Width) {
  int c = 0;
  for (; c + Pixels <= Width; c += Pixels) {
    Terms low, high;
    Chroma(Cb, Cr, c, low, high);
    Convert(Y0 + c, Out0 + 3 * c, low, high);
    if (Y1 != nullptr) {
      Convert(Y1 + c, Out1 + 3 * c, low, high);
    }
  }
  ConvertColumnsScalar<ShiftX>(Y0, Y1, Cb, Cr, Out0, Out1, c, Width);
}

void ConvertRegionTable(const TVOK_ConversionRegion& Region);
// The fast paths need both chroma planes to have the same shifts.
void ConvertRegionPortable(const TVOK_ConversionRegion& Region);
#if VOK_X86_PATHS
void ConvertRegionSSE2(const TVOK_ConversionRegion& Region);
void ConvertRegionAVX2(const TVOK_ConversionRegion& Region);
void ConvertRegionAVX512(const TVOK_ConversionRegion& Region);
#endif
