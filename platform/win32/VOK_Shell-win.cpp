// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_Shell.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/win32/VOK_Application-win.h"

// A null verb picks the default action registered for the address; the application window owns any
// dialog the shell shows.
void ShellOpen(const std::string& Address) {
  ShellExecuteA(VOK_ApplicationWindow(), nullptr, Address.c_str(), "", "", SW_SHOWNORMAL);
}

std::string FileAddress(const std::string& Path) { return Path; }
