// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The shell: opening a web address, or a document, with the user's default handler.

#include <string>

// ShellExecuteA with the application's window as owner, the default action and
// SW_SHOWNORMAL; the result is not looked at.
void ShellOpen(const std::string& Address);

// The address ShellOpen takes for a file on this machine: a file: URL on Linux, the path
// itself on Windows.
std::string FileAddress(const std::string& Path);
