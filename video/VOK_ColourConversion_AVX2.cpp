// SPDX-License-Identifier: BSD-3-Clause
// AVX2 path, chosen at run time: 32 pixels a step, in 16-bit lanes, with the same
// multiply-shift formulas as the portable path, so every byte equals the table path's.
//
// Lane order: the luma bytes of a block are widened with the in-lane unpacks, so the low
// vector holds pixels 0-7 and 16-23 and the high one 8-15 and 24-31. Chroma terms are
// brought into the same order, and the saturating pack puts the pixels back in sequence.
#include "video/VOK_ColourConversion_Paths.h"

#if VOK_X86_PATHS

#include <immintrin.h>

#define VOK_AVX2 __attribute__((target("avx2")))

namespace {

using namespace VOK_ColourFormula;

struct TVOK_ChromaTerms {
  __m256i Red, Green, Blue;
};

VOK_AVX2 inline __m256i Splat16(int Value) {
  return _mm256_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(Value)));
}

// floor(v * K / 1000) + (v < 0) on sixteen signed 16-bit differences.
template <int Shift>
VOK_AVX2 inline __m256i ScaledTerm(__m256i Difference, int Multiplier) {
  const __m256i floorPart = _mm256_mulhi_epi16(_mm256_slli_epi16(Difference, Shift), Splat16(Multiplier));
  return _mm256_sub_epi16(floorPart, _mm256_srai_epi16(Difference, 15));
}

VOK_AVX2 inline __m256i LumaTerms(__m256i Luma16) {
  return ScaledTerm<kLumaShift>(_mm256_sub_epi16(Luma16, Splat16(16)), kLumaMultiplier);
}

VOK_AVX2 inline void GreenMagnitude(__m256i Dot, __m256i& Eighth, __m256i& Sign) {
  Sign = _mm256_srai_epi32(Dot, 31);
  Eighth = _mm256_srli_epi32(_mm256_abs_epi32(Dot), 3);
}

// The unpacks and packs are both in-lane, so the terms come out in the input's order.
VOK_AVX2 inline __m256i GreenTerms(__m256i CrDiff, __m256i CbDiff) {
  const __m256i factors = _mm256_set1_epi32(kGreenFromCr | (kGreenFromCb << 16));
  __m256i eighthLow, signLow, eighthHigh, signHigh;
  GreenMagnitude(_mm256_madd_epi16(_mm256_unpacklo_epi16(CrDiff, CbDiff), factors), eighthLow, signLow);
  GreenMagnitude(_mm256_madd_epi16(_mm256_unpackhi_epi16(CrDiff, CbDiff), factors), eighthHigh, signHigh);
  const __m256i eighth = _mm256_packs_epi32(eighthLow, eighthHigh);
  const __m256i sign = _mm256_packs_epi32(signLow, signHigh);
  const __m256i quotient =
      _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(eighth, 1), Splat16(kDiv125Multiplier)), 7);
  return _mm256_sub_epi16(sign, _mm256_xor_si256(quotient, sign));
}

VOK_AVX2 inline TVOK_ChromaTerms ChromaTerms(__m256i Cb16, __m256i Cr16) {
  const __m256i cbDiff = _mm256_sub_epi16(Cb16, Splat16(128));
  const __m256i crDiff = _mm256_sub_epi16(Cr16, Splat16(128));
  return {ScaledTerm<kRedShift>(crDiff, kRedMultiplier), GreenTerms(crDiff, cbDiff),
          ScaledTerm<kBlueShift>(cbDiff, kBlueMultiplier)};
}

// Interleaving 16 pixels per lane into 48 bytes (three chunks of 16): output byte p of
// chunk j is channel (16j + p) % 3 of pixel (16j + p) / 3. Since 16 = 1 (mod 3), for each
// position p exactly one chunk takes a given channel there, so one byte shuffle per channel
// moves all its bytes to their positions in all three chunks at once; each chunk then
// picks, position by position, the channel it needs.
struct TVOK_InterleaveTables {
  alignas(32) std::uint8_t Spread[3][32];     // [channel][byte]: source pixel for position p
  alignas(32) std::uint8_t TakeGreen[3][32];  // [chunk][byte]: 0x80 where the chunk takes green
  alignas(32) std::uint8_t TakeBlue[3][32];   // [chunk][byte]: 0x80 where the chunk takes blue
};

constexpr TVOK_InterleaveTables MakeInterleaveTables() {
  TVOK_InterleaveTables tables{};
  for (int i = 0; i < 32; ++i) {
    const int p = i % 16;
    for (int channel = 0; channel < 3; ++channel) {
      const int chunk = ((channel - p) % 3 + 3) % 3;  // (16 * chunk + p) % 3 == channel
      tables.Spread[channel][i] = static_cast<std::uint8_t>((16 * chunk + p) / 3);
    }
    for (int chunk = 0; chunk < 3; ++chunk) {
      const int channel = (16 * chunk + p) % 3;
      tables.TakeGreen[chunk][i] = channel == 1 ? 0x80 : 0;
      tables.TakeBlue[chunk][i] = channel == 2 ? 0x80 : 0;
    }
  }
  return tables;
}

constexpr TVOK_InterleaveTables kInterleave = MakeInterleaveTables();

VOK_AVX2 inline __m256i LoadTable(const std::uint8_t (&Bytes)[32]) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(Bytes));
}

VOK_AVX2 inline __m256i InterleaveChunk(int Chunk, __m256i Red, __m256i Green, __m256i Blue) {
  const __m256i redOrGreen = _mm256_blendv_epi8(Red, Green, LoadTable(kInterleave.TakeGreen[Chunk]));
  return _mm256_blendv_epi8(redOrGreen, Blue, LoadTable(kInterleave.TakeBlue[Chunk]));
}

// Writes 32 pixels, 96 bytes, from their R, G and B bytes in sequence.
VOK_AVX2 inline void StorePixels(std::uint8_t* Out, __m256i Red, __m256i Green, __m256i Blue) {
  const __m256i red = _mm256_shuffle_epi8(Red, LoadTable(kInterleave.Spread[0]));
  const __m256i green = _mm256_shuffle_epi8(Green, LoadTable(kInterleave.Spread[1]));
  const __m256i blue = _mm256_shuffle_epi8(Blue, LoadTable(kInterleave.Spread[2]));
  // Each lane interleaves its own 16 pixels: chunk j holds bytes 16j.. of the lane's 48.
  const __m256i chunk0 = InterleaveChunk(0, red, green, blue);
  const __m256i chunk1 = InterleaveChunk(1, red, green, blue);
  const __m256i chunk2 = InterleaveChunk(2, red, green, blue);
  __m256i* out = reinterpret_cast<__m256i*>(Out);
  _mm256_storeu_si256(out, _mm256_permute2x128_si256(chunk0, chunk1, 0x20));
  _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(chunk2, chunk0, 0x30));
  _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(chunk1, chunk2, 0x31));
}

VOK_AVX2 inline void ConvertBlock(const std::uint8_t* Y, std::uint8_t* Out, const TVOK_ChromaTerms& Low,
                                  const TVOK_ChromaTerms& High) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Y));
  const __m256i lumaLow = LumaTerms(_mm256_unpacklo_epi8(luma, zero));
  const __m256i lumaHigh = LumaTerms(_mm256_unpackhi_epi8(luma, zero));
  StorePixels(Out, _mm256_packus_epi16(_mm256_add_epi16(lumaLow, Low.Red), _mm256_add_epi16(lumaHigh, High.Red)),
              _mm256_packus_epi16(_mm256_add_epi16(lumaLow, Low.Green), _mm256_add_epi16(lumaHigh, High.Green)),
              _mm256_packus_epi16(_mm256_add_epi16(lumaLow, Low.Blue), _mm256_add_epi16(lumaHigh, High.Blue)));
}

VOK_AVX2 inline __m256i DoubleLow(__m256i Terms) { return _mm256_unpacklo_epi16(Terms, Terms); }
VOK_AVX2 inline __m256i DoubleHigh(__m256i Terms) { return _mm256_unpackhi_epi16(Terms, Terms); }

// Chroma terms of the 32 pixels starting at column C, in the lane order of ConvertBlock.
template <int ShiftX>
VOK_AVX2 inline void BlockChroma(const std::uint8_t* Cb, const std::uint8_t* Cr, int C, TVOK_ChromaTerms& Low,
                                 TVOK_ChromaTerms& High) {
  if constexpr (ShiftX != 0) {
    // Sixteen samples in sequence: lane 0 covers pixels 0-15, lane 1 pixels 16-31, and
    // doubling each term within its lane gives the order of the widened luma.
    const __m256i cb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Cb + C / 2)));
    const __m256i cr = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Cr + C / 2)));
    const TVOK_ChromaTerms terms = ChromaTerms(cb, cr);
    Low = {DoubleLow(terms.Red), DoubleLow(terms.Green), DoubleLow(terms.Blue)};
    High = {DoubleHigh(terms.Red), DoubleHigh(terms.Green), DoubleHigh(terms.Blue)};
  } else {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i cb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cb + C));
    const __m256i cr = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cr + C));
    Low = ChromaTerms(_mm256_unpacklo_epi8(cb, zero), _mm256_unpacklo_epi8(cr, zero));
    High = ChromaTerms(_mm256_unpackhi_epi8(cb, zero), _mm256_unpackhi_epi8(cr, zero));
  }
}

template <int ShiftX>
VOK_AVX2 void AVX2Rows(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb,
                       const std::uint8_t* Cr, std::uint8_t* Out0, std::uint8_t* Out1, int Width) {
  ConvertRowsInBlocks<32, ShiftX, TVOK_ChromaTerms, BlockChroma<ShiftX>, ConvertBlock>(Y0, Y1, Cb, Cr, Out0, Out1,
                                                                                       Width);
}

}  // namespace

void ConvertRegionAVX2(const TVOK_ConversionRegion& Region) {
  ConvertRegionRows(Region, Region.CbShiftX != 0 ? AVX2Rows<1> : AVX2Rows<0>);
}

#endif
