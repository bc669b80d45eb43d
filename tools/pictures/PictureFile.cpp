// SPDX-License-Identifier: BSD-3-Clause
#include "tools/pictures/PictureFile.h"

#include <fstream>
#include <stdexcept>

namespace pictures {

// Open and write errors stay in the stream's state, and closing before the test adds those of the
// last flush, so one check covers all three.
void WritePictureFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  file.close();
  if (!file) {
    throw std::runtime_error("cannot write " + Path);
  }
}

}  // namespace pictures
