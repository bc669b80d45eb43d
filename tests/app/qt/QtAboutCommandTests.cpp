// SPDX-License-Identifier: BSD-3-Clause
// Help > About on the real main window: where the box comes up, again after the main
// window moved, and the video playing on behind the modal box.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QTimer>
#include <QWindow>

#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "platform/VOK_Application.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/AboutFixture.h"
#include "tests/support/WindowManager.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

class AboutCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    FPreviousReporter = Application->SetErrorReporter([this](const std::string& caption, const std::string& text) {
      FReports.push_back(caption + ": " + text);
    });
    FMain = std::make_unique<TFrmMain>();
    FrmMain = FMain.get();
    FAbout = std::make_unique<TFrmAbout>();
    FrmAbout = FAbout.get();
    FMain->Show();
    EXPECT_TRUE(WaitUntilCentred(*FMain));
  }

  void TearDown() override {
    FrmAbout = nullptr;
    FAbout.reset();
    FrmMain = nullptr;
    FMain.reset();
    Application->SetErrorReporter(FPreviousReporter);
    EXPECT_TRUE(FReports.empty()) << FReports.front();
  }

  // Help > About, as the menu runs it; records where the box came up, then closes it.
  AboutPlacement ChooseHelpAbout() {
    AboutPlacement showing;
    QTimer::singleShot(0, QtWidget(*FAbout), [&] {
      showing = MeasureAboutPlacement(*FAbout, *FMain);
      FAbout->CloseButton.Click();
    });
    FMain->About1()->Click();
    return showing;
  }

  std::unique_ptr<TFrmMain> FMain;
  std::unique_ptr<TFrmAbout> FAbout;
  std::vector<std::string> FReports;
  TVOK_Application::TErrorReporter FPreviousReporter;
};

TEST_F(AboutCommandTest, ComesUpCentredOverTheMainWindowAndFollowsIt) {
  ASSERT_TRUE(PlaceOuter(*FMain, QRect(100, 50, 1143, 657)));
  const AboutPlacement first = ChooseHelpAbout();
  EXPECT_TRUE(first.Visible);
  EXPECT_FALSE(FAbout->Visible()) << "Close hides the box";
  EXPECT_EQ(first.Settled, first.Expected);
  if (!UnderWindowManager()) {
    // Without a window manager the outer sizes are the client sizes.
    EXPECT_EQ(first.Settled, (TVOK_Point{100 + 1143 / 2 - 345 / 2, 50 + 657 / 2 - 233 / 2}));
  }

  ASSERT_TRUE(PlaceOuter(*FMain, QRect(400, 200, 900, 700)));
  const AboutPlacement second = ChooseHelpAbout();
  EXPECT_TRUE(second.Visible);
  EXPECT_EQ(second.Settled, second.Expected);
  EXPECT_EQ(second.Requested, second.Expected) << "placed by a frame other than the one seen before";
  EXPECT_NE(second.Settled, first.Settled);
}

// The window system keeps the box over the main window and, on Wayland, where no client
// places its windows, the compositor puts it there.
TEST_F(AboutCommandTest, TheBoxIsTransientForTheMainWindow) {
  bool visible = false;
  const QWindow* parent = nullptr;
  QTimer::singleShot(0, QtWidget(*FAbout), [&] {
    visible = FAbout->Visible();
    parent = QtWidget(*FAbout)->windowHandle()->transientParent();
    FAbout->CloseButton.Click();
  });
  FMain->About1()->Click();
  EXPECT_TRUE(visible);
  EXPECT_EQ(parent, QtWidget(*FMain)->windowHandle());
}

TEST_F(AboutCommandTest, TheVideoPlaysOnBehindTheBox) {
  ASSERT_NE(FMain->CurrentVideo(), nullptr) << "the sample video did not open";
  // Each render tick inside the modal loop is watched; the box closes once the main
  // window has shown two new frames, or gives up after many ticks without them.
  std::vector<std::int64_t> shown;
  int ticks = 0;
  bool boxUp = false;
  QTimer::singleShot(0, QtWidget(*FAbout), [&] {
    boxUp = FAbout->Visible();
    shown.push_back(FMain->LastFrame());
    QObject::connect(QtTimer(*FMain->RenderTimer()), &QTimer::timeout, QtWidget(*FAbout), [&] {
      ++ticks;
      if (FMain->LastFrame() != shown.back()) {
        shown.push_back(FMain->LastFrame());
      }
      if ((shown.size() >= 3 || ticks > 2000) && FAbout->Visible()) {
        FAbout->CloseButton.Click();
      }
    });
  });
  FMain->About1()->Click();
  EXPECT_TRUE(boxUp);
  EXPECT_GE(shown.size(), 3u) << "no new frames in " << ticks << " ticks behind the box";
}

}  // namespace
}  // namespace VOK_Tests
