// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Writing an encoded picture to its file, for every format the tool writes.

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// Replaces the file at Path with Bytes; throws std::runtime_error when it cannot be written.
void WritePictureFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes);

}  // namespace pictures
