// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_OggChecksum.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#define VOK_CLMUL_PATH 1
// GCC 12's AVX-512 intrinsics start some results from _mm512_undefined_epi32(), which
// -Wuninitialized reports once they are inlined; the values are fully written.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#define VOK_CLMUL __attribute__((target("pclmul,ssse3")))
#define VOK_VPCLMUL __attribute__((target("pclmul,ssse3,avx512f,avx512bw,vpclmulqdq")))
#else
#define VOK_CLMUL_PATH 0
#endif

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7u;

// Table j gives the checksum of byte i followed by j zero bytes: eight bytes a step.
using TChecksumTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr std::uint32_t TimesX(std::uint32_t Value) {
  return (Value & 0x80000000u) != 0 ? (Value << 1) ^ kPolynomial : Value << 1;
}

constexpr TChecksumTables MakeChecksumTables() {
  TChecksumTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = TimesX(crc);
    }
    tables[0][i] = crc;
  }
  for (std::size_t j = 1; j < tables.size(); ++j) {
    for (std::size_t i = 0; i < 256; ++i) {
      tables[j][i] = tables[0][tables[j - 1][i] >> 24] ^ (tables[j - 1][i] << 8);
    }
  }
  return tables;
}

constexpr TChecksumTables kChecksumTables = MakeChecksumTables();

#if VOK_CLMUL_PATH

// x^N modulo the polynomial: the factors that move a 64-bit half N bits on.
constexpr std::uint64_t XPowerMod(int N) {
  std::uint32_t value = 1;
  for (int i = 0; i < N; ++i) {
    value = TimesX(value);
  }
  return value;
}

// The register holds 16 bytes as one polynomial, the first byte's top bit highest.
VOK_CLMUL inline __m128i LoadBlock(const std::uint8_t* Bytes) {
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes)), reverse);
}

// Acc times x^N, reduced to at most 96 bits; Factors holds x^(N+64) and x^N modulo the polynomial.
VOK_CLMUL inline __m128i Fold(__m128i Acc, __m128i Factors) {
  return _mm_xor_si128(_mm_clmulepi64_si128(Acc, Factors, 0x11), _mm_clmulepi64_si128(Acc, Factors, 0x00));
}

template <int N>
VOK_CLMUL inline __m128i FoldingFactors() {
  constexpr std::uint64_t kHigh = XPowerMod(N + 64);
  constexpr std::uint64_t kLow = XPowerMod(N);
  return _mm_set_epi64x(static_cast<long long>(kHigh), static_cast<long long>(kLow));
}

// Folds the 16-byte blocks of Bytes from Block on into Acc, the value the blocks before
// them were folded into; then the table takes that value's 16 bytes and the tail.
VOK_CLMUL std::uint32_t FinishFolding(__m128i Acc, const std::uint8_t* Bytes, std::size_t Block,
                                      std::size_t Count) {
  const __m128i by128 = FoldingFactors<128>();
  const std::size_t blocks = Count / 16;
  for (; Block < blocks; ++Block) {
    Acc = _mm_xor_si128(Fold(Acc, by128), LoadBlock(Bytes + 16 * Block));
  }
  alignas(16) std::uint8_t folded[16];
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), _mm_shuffle_epi8(Acc, reverse));
  const std::uint32_t crc = OggChecksumPortable(0, folded, sizeof folded);
  return OggChecksumPortable(crc, Bytes + 16 * blocks, Count - 16 * blocks);
}

// Carry-less multiplication folds four 16-byte lanes at a time into a 128-bit value
// congruent to the data; the table then takes that value's 16 bytes and the tail.
VOK_CLMUL std::uint32_t OggChecksumClmul(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count) {
  const __m128i by512 = FoldingFactors<512>();
  const __m128i by128 = FoldingFactors<128>();
  const std::size_t blocks = Count / 16;
  // The checksum so far enters as the top of the first block.
  __m128i lane0 = _mm_xor_si128(LoadBlock(Bytes), _mm_set_epi32(static_cast<int>(Crc), 0, 0, 0));
  __m128i lane1 = LoadBlock(Bytes + 16);
  __m128i lane2 = LoadBlock(Bytes + 32);
  __m128i lane3 = LoadBlock(Bytes + 48);
  std::size_t block = 4;
  for (; block + 4 <= blocks; block += 4) {
    const std::uint8_t* at = Bytes + 16 * block;
    lane0 = _mm_xor_si128(Fold(lane0, by512), LoadBlock(at));
    lane1 = _mm_xor_si128(Fold(lane1, by512), LoadBlock(at + 16));
    lane2 = _mm_xor_si128(Fold(lane2, by512), LoadBlock(at + 32));
    lane3 = _mm_xor_si128(Fold(lane3, by512), LoadBlock(at + 48));
  }
  __m128i acc = _mm_xor_si128(Fold(lane0, by128), lane1);
  acc = _mm_xor_si128(Fold(acc, by128), lane2);
  acc = _mm_xor_si128(Fold(acc, by128), lane3);
  return FinishFolding(acc, Bytes, block, Count);
}

// Below this the folding's fixed cost outweighs what it saves.
constexpr std::size_t kClmulMinimum = 128;

bool ClmulSupported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
}

// The same folding with 512-bit registers: four of them hold sixteen 16-byte lanes, 256
// bytes a step, about four times the 128-bit path's rate. The long file's count at open
// spends most of its time here.
VOK_VPCLMUL inline __m512i LoadWideBlock(const std::uint8_t* Bytes) {
  const __m512i reverse =
      _mm512_broadcast_i32x4(_mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  return _mm512_shuffle_epi8(_mm512_loadu_si512(Bytes), reverse);
}

VOK_VPCLMUL inline __m512i FoldWide(__m512i Acc, __m512i Factors) {
  return _mm512_xor_si512(_mm512_clmulepi64_epi128(Acc, Factors, 0x11),
                          _mm512_clmulepi64_epi128(Acc, Factors, 0x00));
}

template <int N>
VOK_VPCLMUL inline __m512i WideFoldingFactors() {
  constexpr std::uint64_t kHigh = XPowerMod(N + 64);
  constexpr std::uint64_t kLow = XPowerMod(N);
  return _mm512_broadcast_i32x4(_mm_set_epi64x(static_cast<long long>(kHigh), static_cast<long long>(kLow)));
}

// The lanes, in the order of their bytes, folded into one 128-bit value congruent to the
// 256 bytes they stand for.
constexpr std::size_t kWideLanes = 4;

VOK_VPCLMUL inline __m128i FoldLanes(const __m512i (&Lanes)[kWideLanes]) {
  const __m128i by128 = FoldingFactors<128>();
  __m128i acc = _mm512_extracti32x4_epi32(Lanes[0], 0);
  const auto foldIn = [&](__m128i Lane) { acc = _mm_xor_si128(Fold(acc, by128), Lane); };
  for (std::size_t i = 0; i < kWideLanes; ++i) {
    if (i > 0) {
      foldIn(_mm512_extracti32x4_epi32(Lanes[i], 0));
    }
    foldIn(_mm512_extracti32x4_epi32(Lanes[i], 1));
    foldIn(_mm512_extracti32x4_epi32(Lanes[i], 2));
    foldIn(_mm512_extracti32x4_epi32(Lanes[i], 3));
  }
  return acc;
}

VOK_VPCLMUL std::uint32_t OggChecksumVpclmul(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count) {
  constexpr std::size_t kStep = 256;
  const __m512i by2048 = WideFoldingFactors<2048>();
  const std::size_t steps = Count / kStep;
  // The checksum so far enters as the top of the first block.
  const __m512i crc = _mm512_inserti32x4(_mm512_setzero_si512(), _mm_set_epi32(static_cast<int>(Crc), 0, 0, 0), 0);
  __m512i lanes[kWideLanes] = {_mm512_xor_si512(LoadWideBlock(Bytes), crc), LoadWideBlock(Bytes + 64),
                               LoadWideBlock(Bytes + 128), LoadWideBlock(Bytes + 192)};
  for (std::size_t step = 1; step < steps; ++step) {
    const std::uint8_t* at = Bytes + kStep * step;
    for (std::size_t i = 0; i < kWideLanes; ++i) {
      lanes[i] = _mm512_xor_si512(FoldWide(lanes[i], by2048), LoadWideBlock(at + 64 * i));
    }
  }
  return FinishFolding(FoldLanes(lanes), Bytes, steps * kStep / 16, Count);
}

// Two steps at least, so that the wide registers fold at all.
constexpr std::size_t kVpclmulMinimum = 512;

bool VpclmulSupported() {
  __builtin_cpu_init();
  return ClmulSupported() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("vpclmulqdq");
}

#endif

}  // namespace

std::uint32_t OggChecksumPortable(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count) {
  const auto& t = kChecksumTables;
  for (; Count >= 8; Count -= 8, Bytes += 8) {
    Crc ^= (std::uint32_t{Bytes[0]} << 24) | (std::uint32_t{Bytes[1]} << 16) | (std::uint32_t{Bytes[2]} << 8) |
           Bytes[3];
    Crc = t[7][Crc >> 24] ^ t[6][(Crc >> 16) & 0xFF] ^ t[5][(Crc >> 8) & 0xFF] ^ t[4][Crc & 0xFF] ^
          t[3][Bytes[4]] ^ t[2][Bytes[5]] ^ t[1][Bytes[6]] ^ t[0][Bytes[7]];
  }
  for (; Count > 0; --Count, ++Bytes) {
    Crc = (Crc << 8) ^ t[0][(Crc >> 24) ^ *Bytes];
  }
  return Crc;
}

std::uint32_t OggChecksum(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count) {
#if VOK_CLMUL_PATH
  static const bool vpclmul = VpclmulSupported();
  if (vpclmul && Count >= kVpclmulMinimum) {
    return OggChecksumVpclmul(Crc, Bytes, Count);
  }
  static const bool clmul = ClmulSupported();
  if (clmul && Count >= kClmulMinimum) {
    return OggChecksumClmul(Crc, Bytes, Count);
  }
#endif
  return OggChecksumPortable(Crc, Bytes, Count);
}
