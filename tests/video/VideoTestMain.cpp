// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

// The units start up once, in the program's order, and end in reverse.
class VideoUnitsEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    VOK_Utils_Initialization();
    VOK_TheoraVideo_Initialization();
  }
  void TearDown() override {
    VOK_TheoraVideo_Finalization();
    VOK_Utils_Finalization();
  }
};

}  // namespace
}  // namespace VOK_Tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new VOK_Tests::VideoUnitsEnvironment);  // gtest owns it
  return RUN_ALL_TESTS();
}
