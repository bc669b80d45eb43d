// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The colour terms as multiply-shift arithmetic on 16-bit quantities, the form the SIMD
// paths compute lane by lane. Each function equals the exact truncated product of the
// lookup tables for every sample; the static_asserts below check all of them at compile
// time, so a wrong constant cannot build.
//
// A term trunc(K * v / 1000) is formed as floor(K * v / 1000) + (v < 0): none of the
// factors gives an integer product for a negative v in range, so the floor of a negative
// product is always one below its truncation. The floor is the high half of a signed
// 16 x 16-bit product, (v << Shift) * Multiplier >> 16.
//
// The green term -(813 * dCr + 391 * dCb) / 1000 is a 32-bit dot product (what pmaddwd
// forms); its magnitude u is divided by 1000 as (u >> 3) / 125, and the division by 125 is
// ((u >> 3) << 1) * 33555 >> 16 >> 7, exact for every u the samples can produce.

#include <cstdint>

namespace VOK_ColourFormula {

inline constexpr int kLumaShift = 2;
inline constexpr int kLumaMultiplier = 19070;
inline constexpr int kRedShift = 2;
inline constexpr int kRedMultiplier = 26149;
inline constexpr int kBlueShift = 3;
inline constexpr int kBlueMultiplier = 16531;
inline constexpr int kGreenFromCr = 813;
inline constexpr int kGreenFromCb = 391;
inline constexpr int kDiv125Multiplier = 33555;

// High half of a signed 16 x 16-bit product (pmulhw); arithmetic shift of a negative value.
constexpr std::int32_t MulHigh(std::int32_t A, std::int32_t B) { return (A * B) >> 16; }
// High half of an unsigned 16 x 16-bit product (pmulhuw).
constexpr std::int32_t MulHighUnsigned(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(A) * static_cast<std::uint32_t>(B)) >> 16);
}

constexpr std::int32_t ScaledTerm(std::int32_t Value, int Shift, int Multiplier) {
  return MulHigh(Value * (1 << Shift), Multiplier) + (Value < 0 ? 1 : 0);
}

constexpr std::int32_t LumaTerm(std::int32_t Y) { return ScaledTerm(Y - 16, kLumaShift, kLumaMultiplier); }
constexpr std::int32_t RedTerm(std::int32_t Cr) { return ScaledTerm(Cr - 128, kRedShift, kRedMultiplier); }
constexpr std::int32_t BlueTerm(std::int32_t Cb) { return ScaledTerm(Cb - 128, kBlueShift, kBlueMultiplier); }

constexpr std::int32_t GreenTerm(std::int32_t Cr, std::int32_t Cb) {
  const std::int32_t dot = kGreenFromCr * (Cr - 128) + kGreenFromCb * (Cb - 128);
  const std::int32_t sign = dot < 0 ? -1 : 0;
  const std::int32_t magnitude = (dot ^ sign) - sign;
  const std::int32_t eighth = magnitude >> 3;
  const std::int32_t quotient = MulHighUnsigned(eighth << 1, kDiv125Multiplier) >> 7;
  return sign - (quotient ^ sign);  // minus the signed quotient
}

// ClampByte of a sum, as the saturating pack to unsigned bytes does it.
constexpr std::uint8_t Saturate(std::int32_t Value) {
  return static_cast<std::uint8_t>(Value < 0 ? 0 : (Value > 255 ? 255 : Value));
}

namespace Proof {
constexpr bool OneDimensionalTermsExact() {
  for (std::int32_t i = 0; i < 256; ++i) {
    if (LumaTerm(i) != (1164 * (i - 16)) / 1000 || RedTerm(i) != (1596 * (i - 128)) / 1000 ||
        BlueTerm(i) != (2018 * (i - 128)) / 1000) {
      return false;
    }
  }
  return true;
}
constexpr bool GreenRowExact(std::int32_t Cr) {
  for (std::int32_t cb = 0; cb < 256; ++cb) {
    if (GreenTerm(Cr, cb) != -(813 * (Cr - 128) + 391 * (cb - 128)) / 1000) {
      return false;
    }
  }
  return true;
}
constexpr bool GreenTermExact() {
  for (std::int32_t cr = 0; cr < 256; ++cr) {
    if (!GreenRowExact(cr)) {
      return false;
    }
  }
  return true;
}
// Every 16-bit intermediate stays in range: the shifted luma and chroma differences and
// the eighth of the green magnitude (doubled for the unsigned multiply).
static_assert((255 - 16) * (1 << kLumaShift) <= 32767 && -16 * (1 << kLumaShift) >= -32768);
static_assert(127 * (1 << kBlueShift) <= 32767 && -128 * (1 << kBlueShift) >= -32768);
static_assert(127 * (1 << kRedShift) <= 32767 && -128 * (1 << kRedShift) >= -32768);
static_assert(((128 * (kGreenFromCr + kGreenFromCb)) >> 3) * 2 <= 65535);
static_assert(OneDimensionalTermsExact());
static_assert(GreenTermExact());
}  // namespace Proof

}  // namespace VOK_ColourFormula
