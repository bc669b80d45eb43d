#pragma once
// Where the running program lies on disk.

#include <string>

// The running executable's full path with every symbolic link resolved;
// empty when the system does not tell.
std::string ExecutableRealPath();
