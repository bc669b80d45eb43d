// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_ExecutablePath.h"

#include <climits>
#include <vector>

#include <unistd.h>

namespace {

// readlink does not say whether it truncated, so grow the buffer until the
// link fits with room to spare.
std::string ReadLink(const char* link) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t length = readlink(link, buffer.data(), buffer.size());
    if (length < 0) {
      return "";
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

// The kernel resolves every symbolic link of /proc/self/exe itself.
std::string ExecutableRealPath() { return ReadLink("/proc/self/exe"); }
