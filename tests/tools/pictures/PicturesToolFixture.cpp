// SPDX-License-Identifier: BSD-3-Clause
#include "tests/tools/pictures/PicturesToolFixture.h"

namespace VOK_Tests {

// Runs the picture tool and keeps its result in FLast, replacing the previous run's.
int PicturesToolTest::Run(const std::string& Arguments) {
  FLast = RunTool(VISTREL_PICTURES, Arguments, FDir.Path());
  return FLast.Status;
}

}  // namespace VOK_Tests
