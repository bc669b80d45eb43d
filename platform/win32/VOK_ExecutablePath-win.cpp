// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_ExecutablePath.h"

#include <vector>

#include <windows.h>

namespace {

// Windows paths have at most 32767 UTF-16 units, each at most three bytes in UTF-8.
constexpr std::size_t kLongestPath = 3 * 32768;

}  // namespace

// The module file name of the executable: a full path in the active code page (UTF-8 by
// the program's manifest). GetModuleFileNameA truncates silently when the buffer is too
// small, returning its whole size, so the buffer grows until the name fits with room.
std::string ExecutableRealPath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return "";
    }
    if (length < buffer.size()) {
      return std::string(buffer.data(), length);
    }
    if (buffer.size() >= kLongestPath) {
      return "";
    }
    buffer.resize(buffer.size() * 2);
  }
}
