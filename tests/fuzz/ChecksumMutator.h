// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The libFuzzer mutator of the Ogg targets. A changed byte inside a page is only seen past
// the page synchroniser when the page's checksum matches, so most mutations get their
// checksums repaired; the rest are left broken so that damaged pages stay in the mix.
// Included by exactly one source of each fuzz target.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/OggPageTools.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* Data, std::size_t Size, std::size_t MaxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* Data, std::size_t Size, std::size_t MaxSize,
                                               unsigned int Seed) {
  const std::size_t mutated = LLVMFuzzerMutate(Data, Size, MaxSize);
  if (Seed % 8 != 0) {
    VOK_Tests::FixChecksums(Data, mutated);
  }
  return mutated;
}
