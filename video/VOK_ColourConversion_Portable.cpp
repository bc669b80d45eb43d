// SPDX-License-Identifier: BSD-3-Clause
// The exact multiply-shift formulas in plain C++: the fast path where no SIMD path exists.
// Rows go in chunks of a fixed number of pixels: the chroma terms of a chunk are formed
// once for both rows of a pair into small arrays, then each row adds its luma terms. Fixed
// trip counts and plain arrays let the compiler vectorise the loops where it can.
#include "video/VOK_ColourConversion_Paths.h"

namespace {

using namespace VOK_ColourFormula;

constexpr int kChunk = 64;  // pixels per chunk

struct TVOK_ChunkTerms {
  std::int16_t Red[kChunk], Green[kChunk], Blue[kChunk];
};

// Chroma terms of the kChunk pixels from column C on.
template <int ShiftX>
void ChunkChroma(const std::uint8_t* Cb, const std::uint8_t* Cr, int C, TVOK_ChunkTerms& Terms) {
  constexpr int kSamples = kChunk >> ShiftX;
  std::int16_t red[kSamples], green[kSamples], blue[kSamples];
  const std::uint8_t* cb = Cb + (C >> ShiftX);
  const std::uint8_t* cr = Cr + (C >> ShiftX);
  for (int k = 0; k < kSamples; ++k) {
    red[k] = static_cast<std::int16_t>(RedTerm(cr[k]));
    green[k] = static_cast<std::int16_t>(GreenTerm(cr[k], cb[k]));
    blue[k] = static_cast<std::int16_t>(BlueTerm(cb[k]));
  }
  for (int j = 0; j < kChunk; ++j) {
    Terms.Red[j] = red[j >> ShiftX];
    Terms.Green[j] = green[j >> ShiftX];
    Terms.Blue[j] = blue[j >> ShiftX];
  }
}

// The sums and clamps go into one byte array per channel (a loop the compiler can
// vectorise), then a plain loop interleaves them.
void ChunkRow(const std::uint8_t* __restrict Y, std::uint8_t* __restrict Out,
              const TVOK_ChunkTerms& __restrict Terms) {
  std::uint8_t red[kChunk], green[kChunk], blue[kChunk];
  for (int j = 0; j < kChunk; ++j) {
    const std::int32_t luma = LumaTerm(Y[j]);
    red[j] = Saturate(luma + Terms.Red[j]);
    green[j] = Saturate(luma + Terms.Green[j]);
    blue[j] = Saturate(luma + Terms.Blue[j]);
  }
  for (int j = 0; j < kChunk; ++j) {
    Out[3 * j] = red[j];
    Out[3 * j + 1] = green[j];
    Out[3 * j + 2] = blue[j];
  }
}

template <int ShiftX>
void PortableRows(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb, const std::uint8_t* Cr,
                  std::uint8_t* Out0, std::uint8_t* Out1, int Width) {
  int c = 0;
  for (; c + kChunk <= Width; c += kChunk) {
    TVOK_ChunkTerms terms;
    ChunkChroma<ShiftX>(Cb, Cr, c, terms);
    ChunkRow(Y0 + c, Out0 + 3 * c, terms);
    if (Y1 != nullptr) {
      ChunkRow(Y1 + c, Out1 + 3 * c, terms);
    }
  }
  ConvertColumnsScalar<ShiftX>(Y0, Y1, Cb, Cr, Out0, Out1, c, Width);
}

}  // namespace

void ConvertRegionPortable(const TVOK_ConversionRegion& Region) {
  ConvertRegionRows(Region, Region.CbShiftX != 0 ? PortableRows<1> : PortableRows<0>);
}
