// SPDX-License-Identifier: BSD-3-Clause
#include "tests/tools/PicturesToolTest.h"

#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace picturestest {

std::uint32_t Little16(const pngreader::Bytes& Data, std::size_t At) {
  return Data.at(At) | (std::uint32_t{Data.at(At + 1)} << 8);
}

std::uint32_t Little32(const pngreader::Bytes& Data, std::size_t At) {
  return Little16(Data, At) | (Little16(Data, At + 2) << 16);
}

// std::system hands the line to sh on POSIX and to cmd.exe on Windows, which drops the
// outermost pair of quotes of a line that starts with one.
int PicturesToolTest::Run(const std::string& Arguments) const {
  const std::string tool =
      std::filesystem::absolute(std::filesystem::path(VISTREL_PICTURES).make_preferred()).string();
  const std::string command = Quoted(tool) + " " + Arguments + " >" + Quoted(FDir.File("out.txt")) + " 2>&1";
#ifdef _WIN32
  return std::system(('"' + command + '"').c_str());
#else
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string PicturesToolTest::Quoted(const std::string& Text) {
#ifdef _WIN32
  return '"' + Text + '"';
#else
  return "'" + Text + "'";
#endif
}

std::string PicturesToolTest::Out() const {
  const pngreader::Bytes out = ReadBytes(FDir / "out.txt");
  return std::string(out.begin(), out.end());
}

}  // namespace picturestest
