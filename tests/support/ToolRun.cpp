// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/ToolRun.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

// std::system hands the line to sh on POSIX and to cmd.exe on Windows; cmd /c drops the
// outermost pair of quotes of a line that starts with one, and cd needs /d to change drive.
#ifdef _WIN32
std::string ShellLine(const std::string& Line) { return '"' + Line + '"'; }
int ExitCode(int Status) { return Status; }
const std::string kChangeFolder = "cd /d ";
#else
std::string ShellLine(const std::string& Line) { return Line; }
int ExitCode(int Status) { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }
const std::string kChangeFolder = "cd ";
#endif

std::string ReadText(const fs::path& Path) {
  std::ifstream in(Path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string Quoted(const std::string& Text) {
#ifdef _WIN32
  return '"' + Text + '"';
#else
  return "'" + Text + "'";
#endif
}

ToolResult RunTool(const fs::path& ProgramPath, const std::string& Arguments, const fs::path& Folder) {
  // The full path in the system's spelling, with its drive on Windows: the line changes
  // folder (and drive) first.
  const std::string program = fs::absolute(fs::path(ProgramPath).make_preferred()).string();
  const fs::path out = Folder / ".stdout", err = Folder / ".stderr";
  const std::string command = ShellLine(kChangeFolder + Quoted(Folder.string()) + " && " + Quoted(program) + " " +
                                        Arguments + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()));
  ToolResult result;
  result.Status = ExitCode(std::system(command.c_str()));
  result.Out = ReadText(out);
  result.Err = ReadText(err);
  return result;
}

}  // namespace VOK_Tests
