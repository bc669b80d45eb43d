// SPDX-License-Identifier: BSD-3-Clause
// Help > About on the real main window as Qt shows it: the box transient for the window,
// and the video playing on behind the modal box (CommandTests.cpp checks where it comes up).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "platform/VOK_Application.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/qt/Screen-qt.h"
#include "tests/support/qt/WindowManager-qt.h"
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
    // Help > About is chosen on the window as the user finds it: on screen, and on a
    // compositor once the compositor shows it. (Weston 14 crashes when a window first
    // maps after an XWayland tool window was made its transient.)
    FMain->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*FMain)));
    EXPECT_TRUE(WaitUntilCompositorShows(*QtMainWindow(*FMain)->menuBar()));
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

  std::unique_ptr<TFrmMain> FMain;
  std::unique_ptr<TFrmAbout> FAbout;
  std::vector<std::string> FReports;
  TVOK_Application::TErrorReporter FPreviousReporter;
};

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
