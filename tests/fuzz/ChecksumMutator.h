// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The libFuzzer mutator of the Ogg targets. A changed byte inside a page is only seen past
// the page synchroniser when the page's checksum matches, so most mutations get their
// checksums repaired; the rest are left broken so that damaged pages stay in the mix.
// Included by exactly one source of each fuzz target.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/OggPageTools.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 8 != 0) {
    oggpages::FixChecksums(data, mutated);
  }
  return mutated;
}
