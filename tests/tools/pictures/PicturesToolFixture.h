// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the picture tests share: little-endian fields of the Windows file formats, and a
// fixture that runs the real vistrel-pictures in a temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/pictures/PngReader.h"

namespace VOK_Tests {

class PicturesToolTest : public ::testing::Test {
protected:
  // The tool's exit status; what it printed goes to Out().
  int Run(const std::string& Arguments);
  std::string Out() const { return FLast.Printed(); }

  TempFolder FDir{"pictures-tool"};
  ToolResult FLast;
};

}  // namespace VOK_Tests
