#include <gtest/gtest.h>

#include <QApplication>

#include "video/VOK_Utils.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  VOK_Utils_Initialization();
  QApplication application(argc, argv);
  const int result = RUN_ALL_TESTS();
  VOK_Utils_Finalization();
  return result;
}
