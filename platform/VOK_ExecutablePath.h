// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Where the running program lies on disk.

#include <string>

// The running executable's full path: on Linux with every symbolic link resolved, on
// Windows its module file name. Empty when the system does not tell.
std::string ExecutableRealPath();
