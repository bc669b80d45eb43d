// SPDX-License-Identifier: BSD-3-Clause
// SSE2 path, the x86-64 baseline: 16 pixels a step, in 16-bit lanes, with the same
// multiply-shift formulas as the portable path, so every byte equals the table path's.
#include "video/VOK_ColourConversion_Paths.h"

#if VOK_X86_PATHS

#include <emmintrin.h>

#define VOK_SSE2 __attribute__((target("sse2")))

namespace {

using namespace VOK_ColourFormula;

struct TVOK_ChromaTerms {
  __m128i Red, Green, Blue;
};

VOK_SSE2 inline __m128i Splat16(int Value) {
  return _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(Value)));
}

// floor(v * K / 1000) + (v < 0) on eight signed 16-bit differences.
template <int Shift>
VOK_SSE2 inline __m128i ScaledTerm(__m128i Difference, int Multiplier) {
  const __m128i floorPart = _mm_mulhi_epi16(_mm_slli_epi16(Difference, Shift), Splat16(Multiplier));
  return _mm_sub_epi16(floorPart, _mm_srai_epi16(Difference, 15));
}

VOK_SSE2 inline __m128i LumaTerms(__m128i Luma16) {
  return ScaledTerm<kLumaShift>(_mm_sub_epi16(Luma16, Splat16(16)), kLumaMultiplier);
}

// Eighth of the magnitude and the sign mask of four green dot products.
VOK_SSE2 inline void GreenMagnitude(__m128i Dot, __m128i& Eighth, __m128i& Sign) {
  Sign = _mm_srai_epi32(Dot, 31);
  Eighth = _mm_srli_epi32(_mm_sub_epi32(_mm_xor_si128(Dot, Sign), Sign), 3);
}

VOK_SSE2 inline __m128i GreenTerms(__m128i CrDiff, __m128i CbDiff) {
  const __m128i factors = _mm_set1_epi32(kGreenFromCr | (kGreenFromCb << 16));
  __m128i eighthLow, signLow, eighthHigh, signHigh;
  GreenMagnitude(_mm_madd_epi16(_mm_unpacklo_epi16(CrDiff, CbDiff), factors), eighthLow, signLow);
  GreenMagnitude(_mm_madd_epi16(_mm_unpackhi_epi16(CrDiff, CbDiff), factors), eighthHigh, signHigh);
  const __m128i eighth = _mm_packs_epi32(eighthLow, eighthHigh);
  const __m128i sign = _mm_packs_epi32(signLow, signHigh);
  const __m128i quotient =
      _mm_srli_epi16(_mm_mulhi_epu16(_mm_slli_epi16(eighth, 1), Splat16(kDiv125Multiplier)), 7);
  return _mm_sub_epi16(sign, _mm_xor_si128(quotient, sign));
}

// The three chroma terms of eight chroma sample pairs given as 16-bit lanes.
VOK_SSE2 inline TVOK_ChromaTerms ChromaTerms(__m128i Cb16, __m128i Cr16) {
  const __m128i cbDiff = _mm_sub_epi16(Cb16, Splat16(128));
  const __m128i crDiff = _mm_sub_epi16(Cr16, Splat16(128));
  return {ScaledTerm<kRedShift>(crDiff, kRedMultiplier), GreenTerms(crDiff, cbDiff),
          ScaledTerm<kBlueShift>(cbDiff, kBlueMultiplier)};
}

// Four RGBx pixels to their 12 RGB bytes at the bottom of the register, top 4 bytes zero.
VOK_SSE2 inline __m128i DropFourthBytes(__m128i Rgbx) {
  const __m128i firstPixel = _mm_set1_epi64x(0x0000000000FFFFFF);
  const __m128i secondPixel = _mm_set1_epi64x(0x0000FFFFFF000000);
  const __m128i halves =
      _mm_or_si128(_mm_and_si128(Rgbx, firstPixel), _mm_and_si128(_mm_srli_epi64(Rgbx, 8), secondPixel));
  const __m128i upperHalfMoved =
      _mm_and_si128(_mm_srli_si128(halves, 2), _mm_set_epi32(0, -1, static_cast<int>(0xFFFF0000), 0));
  return _mm_or_si128(_mm_move_epi64(halves), upperHalfMoved);
}

// Writes 16 pixels, 48 bytes, from their R, G and B bytes.
VOK_SSE2 inline void StorePixels(std::uint8_t* Out, __m128i Red, __m128i Green, __m128i Blue) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i redGreenLow = _mm_unpacklo_epi8(Red, Green);
  const __m128i redGreenHigh = _mm_unpackhi_epi8(Red, Green);
  const __m128i blueLow = _mm_unpacklo_epi8(Blue, zero);
  const __m128i blueHigh = _mm_unpackhi_epi8(Blue, zero);
  const __m128i p0 = DropFourthBytes(_mm_unpacklo_epi16(redGreenLow, blueLow));
  const __m128i p1 = DropFourthBytes(_mm_unpackhi_epi16(redGreenLow, blueLow));
  const __m128i p2 = DropFourthBytes(_mm_unpacklo_epi16(redGreenHigh, blueHigh));
  const __m128i p3 = DropFourthBytes(_mm_unpackhi_epi16(redGreenHigh, blueHigh));
  __m128i* out = reinterpret_cast<__m128i*>(Out);
  _mm_storeu_si128(out, _mm_or_si128(p0, _mm_slli_si128(p1, 12)));
  _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8)));
  _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4)));
}

// One row's 16 pixels from their luma bytes and the chroma terms of pixels 0-7 and 8-15.
VOK_SSE2 inline void ConvertBlock(const std::uint8_t* Y, std::uint8_t* Out, const TVOK_ChromaTerms& Low,
                                  const TVOK_ChromaTerms& High) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Y));
  const __m128i lumaLow = LumaTerms(_mm_unpacklo_epi8(luma, zero));
  const __m128i lumaHigh = LumaTerms(_mm_unpackhi_epi8(luma, zero));
  StorePixels(Out, _mm_packus_epi16(_mm_add_epi16(lumaLow, Low.Red), _mm_add_epi16(lumaHigh, High.Red)),
              _mm_packus_epi16(_mm_add_epi16(lumaLow, Low.Green), _mm_add_epi16(lumaHigh, High.Green)),
              _mm_packus_epi16(_mm_add_epi16(lumaLow, Low.Blue), _mm_add_epi16(lumaHigh, High.Blue)));
}

// Chroma terms of the 16 pixels starting at column C, for pixels 0-7 and 8-15.
template <int ShiftX>
VOK_SSE2 inline void BlockChroma(const std::uint8_t* Cb, const std::uint8_t* Cr, int C, TVOK_ChromaTerms& Low,
                                 TVOK_ChromaTerms& High) {
  const __m128i zero = _mm_setzero_si128();
  if constexpr (ShiftX != 0) {
    // Eight chroma samples, each covering two pixels.
    const __m128i cb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Cb + C / 2)), zero);
    const __m128i cr = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Cr + C / 2)), zero);
    const TVOK_ChromaTerms terms = ChromaTerms(cb, cr);
    Low = {_mm_unpacklo_epi16(terms.Red, terms.Red), _mm_unpacklo_epi16(terms.Green, terms.Green),
           _mm_unpacklo_epi16(terms.Blue, terms.Blue)};
    High = {_mm_unpackhi_epi16(terms.Red, terms.Red), _mm_unpackhi_epi16(terms.Green, terms.Green),
            _mm_unpackhi_epi16(terms.Blue, terms.Blue)};
  } else {
    const __m128i cb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cb + C));
    const __m128i cr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cr + C));
    Low = ChromaTerms(_mm_unpacklo_epi8(cb, zero), _mm_unpacklo_epi8(cr, zero));
    High = ChromaTerms(_mm_unpackhi_epi8(cb, zero), _mm_unpackhi_epi8(cr, zero));
  }
}

template <int ShiftX>
VOK_SSE2 void SSE2Rows(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb,
                       const std::uint8_t* Cr, std::uint8_t* Out0, std::uint8_t* Out1, int Width) {
  ConvertRowsInBlocks<16, ShiftX, TVOK_ChromaTerms, BlockChroma<ShiftX>, ConvertBlock>(Y0, Y1, Cb, Cr, Out0, Out1,
                                                                                       Width);
}

}  // namespace

void ConvertRegionSSE2(const TVOK_ConversionRegion& Region) {
  ConvertRegionRows(Region, Region.CbShiftX != 0 ? SSE2Rows<1> : SSE2Rows<0>);
}

#endif
