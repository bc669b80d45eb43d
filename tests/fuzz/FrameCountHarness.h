// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Holds the fast frame count to the libogg count on arbitrary bytes. Shared by the
// differential fuzz target and the replay of its corpus and reproducers.

#include <cstddef>
#include <cstdint>
#include <string>

namespace VOK_Tests {

// Both counts for the serial number of each of the first logical streams the bytes seem
// to hold, and for 0. Returns the first difference, or an empty string.
std::string CompareFrameCounts(const std::uint8_t* Data, std::size_t Size);

}  // namespace VOK_Tests
