// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Checks what must hold for the name normalisation and path functions of both rule
// sets on arbitrary strings. Shared by the fuzz target and the corpus replay.

#include <cstddef>
#include <cstdint>
#include <string>

namespace VOK_Tests {

// The input is split at zero bytes into a path, a base folder, an executable path and
// an extension. Returns the first rule that did not hold, or an empty string.
std::string CheckPathRules(const std::uint8_t* Data, std::size_t Size);

}  // namespace VOK_Tests
