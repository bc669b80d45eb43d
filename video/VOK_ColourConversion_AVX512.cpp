// SPDX-License-Identifier: BSD-3-Clause
// AVX-512 path (BW and VBMI), chosen at run time: 64 pixels a step, the same multiply-shift
// formulas as every fast path, and the RGB interleave done by two byte permutes per 64
// output bytes. Only processors with VBMI take it (Ice Lake, Zen 4 and later), where
// 512-bit work costs little clock speed.
//
// Lane order as in the AVX2 path: the in-lane unpacks put pixels 16L..16L+7 of each 128-bit
// lane L in the low vector and 16L+8..16L+15 in the high one; chroma terms are brought into
// the same order, and the saturating pack puts the pixels back in sequence.
#include "video/VOK_ColourConversion_Paths.h"

#if VOK_X86_PATHS

// GCC 12's AVX-512 intrinsics start some results from _mm512_undefined_epi32(), which
// -Wmaybe-uninitialized (and at -Os -Wuninitialized) reports once they are inlined; the
// values are fully written.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#define VOK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

using namespace VOK_ColourFormula;

struct TVOK_ChromaTerms {
  __m512i Red, Green, Blue;
};

VOK_AVX512 inline __m512i Splat16(int Value) {
  return _mm512_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(Value)));
}

template <int Shift>
VOK_AVX512 inline __m512i ScaledTerm(__m512i Difference, int Multiplier) {
  const __m512i floorPart = _mm512_mulhi_epi16(_mm512_slli_epi16(Difference, Shift), Splat16(Multiplier));
  return _mm512_sub_epi16(floorPart, _mm512_srai_epi16(Difference, 15));
}

VOK_AVX512 inline __m512i LumaTerms(__m512i Luma16) {
  return ScaledTerm<kLumaShift>(_mm512_sub_epi16(Luma16, Splat16(16)), kLumaMultiplier);
}

VOK_AVX512 inline void GreenMagnitude(__m512i Dot, __m512i& Eighth, __m512i& Sign) {
  Sign = _mm512_srai_epi32(Dot, 31);
  Eighth = _mm512_srli_epi32(_mm512_abs_epi32(Dot), 3);
}

VOK_AVX512 inline __m512i GreenTerms(__m512i CrDiff, __m512i CbDiff) {
  const __m512i factors = _mm512_set1_epi32(kGreenFromCr | (kGreenFromCb << 16));
  __m512i eighthLow, signLow, eighthHigh, signHigh;
  GreenMagnitude(_mm512_madd_epi16(_mm512_unpacklo_epi16(CrDiff, CbDiff), factors), eighthLow, signLow);
  GreenMagnitude(_mm512_madd_epi16(_mm512_unpackhi_epi16(CrDiff, CbDiff), factors), eighthHigh, signHigh);
  const __m512i eighth = _mm512_packs_epi32(eighthLow, eighthHigh);
  const __m512i sign = _mm512_packs_epi32(signLow, signHigh);
  const __m512i quotient =
      _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_slli_epi16(eighth, 1), Splat16(kDiv125Multiplier)), 7);
  return _mm512_sub_epi16(sign, _mm512_xor_si512(quotient, sign));
}

VOK_AVX512 inline TVOK_ChromaTerms ChromaTerms(__m512i Cb16, __m512i Cr16) {
  const __m512i cbDiff = _mm512_sub_epi16(Cb16, Splat16(128));
  const __m512i crDiff = _mm512_sub_epi16(Cr16, Splat16(128));
  return {ScaledTerm<kRedShift>(crDiff, kRedMultiplier), GreenTerms(crDiff, cbDiff),
          ScaledTerm<kBlueShift>(cbDiff, kBlueMultiplier)};
}

// For output vector j (bytes 64j .. 64j + 63 of the 192): byte p is channel (64j + p) % 3 of
// pixel (64j + p) / 3. RedGreen picks from red (indices 0-63) and green (64-127); Blue
// is the pixel index for the bytes that take blue, which TakeBlue marks.
struct TVOK_PermuteTables {
  alignas(64) std::uint8_t RedGreen[3][64];
  alignas(64) std::uint8_t Blue[3][64];
  std::uint64_t TakeBlue[3];
};

constexpr TVOK_PermuteTables MakePermuteTables() {
  TVOK_PermuteTables tables{};
  for (int j = 0; j < 3; ++j) {
    for (int p = 0; p < 64; ++p) {
      const int k = 64 * j + p;
      const int pixel = k / 3;
      const int channel = k % 3;
      tables.RedGreen[j][p] = static_cast<std::uint8_t>(channel == 1 ? 64 + pixel : pixel);
      tables.Blue[j][p] = static_cast<std::uint8_t>(pixel);
      if (channel == 2) {
        tables.TakeBlue[j] |= std::uint64_t{1} << p;
      }
    }
  }
  return tables;
}

constexpr TVOK_PermuteTables kPermute = MakePermuteTables();

VOK_AVX512 inline __m512i OutputVector(int J, __m512i Red, __m512i Green, __m512i Blue) {
  const __m512i redGreen = _mm512_permutex2var_epi8(Red, _mm512_load_si512(kPermute.RedGreen[J]), Green);
  return _mm512_mask_permutexvar_epi8(redGreen, kPermute.TakeBlue[J], _mm512_load_si512(kPermute.Blue[J]), Blue);
}

// Writes 64 pixels, 192 bytes, from their R, G and B bytes in sequence.
VOK_AVX512 inline void StorePixels(std::uint8_t* Out, __m512i Red, __m512i Green, __m512i Blue) {
  _mm512_storeu_si512(Out, OutputVector(0, Red, Green, Blue));
  _mm512_storeu_si512(Out + 64, OutputVector(1, Red, Green, Blue));
  _mm512_storeu_si512(Out + 128, OutputVector(2, Red, Green, Blue));
}

VOK_AVX512 inline void ConvertBlock(const std::uint8_t* Y, std::uint8_t* Out, const TVOK_ChromaTerms& Low,
                                    const TVOK_ChromaTerms& High) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i luma = _mm512_loadu_si512(Y);
  const __m512i lumaLow = LumaTerms(_mm512_unpacklo_epi8(luma, zero));
  const __m512i lumaHigh = LumaTerms(_mm512_unpackhi_epi8(luma, zero));
  StorePixels(Out, _mm512_packus_epi16(_mm512_add_epi16(lumaLow, Low.Red), _mm512_add_epi16(lumaHigh, High.Red)),
              _mm512_packus_epi16(_mm512_add_epi16(lumaLow, Low.Green), _mm512_add_epi16(lumaHigh, High.Green)),
              _mm512_packus_epi16(_mm512_add_epi16(lumaLow, Low.Blue), _mm512_add_epi16(lumaHigh, High.Blue)));
}

VOK_AVX512 inline __m512i DoubleLow(__m512i Terms) { return _mm512_unpacklo_epi16(Terms, Terms); }
VOK_AVX512 inline __m512i DoubleHigh(__m512i Terms) { return _mm512_unpackhi_epi16(Terms, Terms); }

// Chroma terms of the 64 pixels starting at column C, in the lane order of ConvertBlock.
template <int ShiftX>
VOK_AVX512 inline void BlockChroma(const std::uint8_t* Cb, const std::uint8_t* Cr, int C, TVOK_ChromaTerms& Low,
                                   TVOK_ChromaTerms& High) {
  if constexpr (ShiftX != 0) {
    // 32 samples in sequence, 8 per 128-bit lane, each lane covering 16 pixels.
    const __m512i cb = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cb + C / 2)));
    const __m512i cr = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cr + C / 2)));
    const TVOK_ChromaTerms terms = ChromaTerms(cb, cr);
    Low = {DoubleLow(terms.Red), DoubleLow(terms.Green), DoubleLow(terms.Blue)};
    High = {DoubleHigh(terms.Red), DoubleHigh(terms.Green), DoubleHigh(terms.Blue)};
  } else {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i cb = _mm512_loadu_si512(Cb + C);
    const __m512i cr = _mm512_loadu_si512(Cr + C);
    Low = ChromaTerms(_mm512_unpacklo_epi8(cb, zero), _mm512_unpacklo_epi8(cr, zero));
    High = ChromaTerms(_mm512_unpackhi_epi8(cb, zero), _mm512_unpackhi_epi8(cr, zero));
  }
}

template <int ShiftX>
VOK_AVX512 void AVX512Rows(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb,
                           const std::uint8_t* Cr, std::uint8_t* Out0, std::uint8_t* Out1, int Width) {
  ConvertRowsInBlocks<64, ShiftX, TVOK_ChromaTerms, BlockChroma<ShiftX>, ConvertBlock>(Y0, Y1, Cb, Cr, Out0, Out1,
                                                                                       Width);
}

}  // namespace

void ConvertRegionAVX512(const TVOK_ConversionRegion& Region) {
  ConvertRegionRows(Region, Region.CbShiftX != 0 ? AVX512Rows<1> : AVX512Rows<0>);
}

#endif
