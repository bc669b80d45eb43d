// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Runs one of the built programs as a user would from the system's shell, in a folder of
// the test's, and reads back what it printed.

#include <filesystem>
#include <string>

namespace VOK_Tests {

struct ToolResult {
  int Status = -1;  // the exit status; -1 when the program did not end by exiting
  std::string Out, Err;
  // Both, standard output first: what a terminal would have shown of a short run.
  std::string Printed() const { return Out + Err; }
};

// Text as one word of the system's command line: quoted for sh on POSIX, for cmd.exe on
// Windows.
std::string Quoted(const std::string& Text);

// Runs the program at ProgramPath (as the build gives it: relative to the test program's
// folder, or absolute) with Arguments, quoted already where they need it, from Folder, so
// that relative paths in them are relative to it. Its standard output and error go through
// files in Folder, read back as text (Windows' C runtime ends its lines with CR LF).
ToolResult RunTool(const std::filesystem::path& ProgramPath, const std::string& Arguments,
                   const std::filesystem::path& Folder);

}  // namespace VOK_Tests
