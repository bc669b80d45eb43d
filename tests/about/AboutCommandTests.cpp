// Help > About on the real main window: where the box comes up, again after the main
// window moved, and the video playing on behind the modal box.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QTimer>

#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "platform/VOK_Application.h"
#include "video/VOK_TheoraVideo.h"

namespace {

class AboutCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    FPreviousReporter = Application->SetErrorReporter(
        [this](const std::string& caption, const std::string& text) { FReports.push_back(caption + ": " + text); });
    FMain = std::make_unique<TFrmMain>();
    FrmMain = FMain.get();
    FAbout = std::make_unique<TFrmAbout>();
    FrmAbout = FAbout.get();
    FMain->show();
  }

  void TearDown() override {
    FrmAbout = nullptr;
    FAbout.reset();
    FrmMain = nullptr;
    FMain.reset();
    Application->SetErrorReporter(FPreviousReporter);
    EXPECT_TRUE(FReports.empty()) << FReports.front();
  }

  // Gives the main window this outer geometry.
  void PlaceMain(int left, int top, int outerWidth, int outerHeight) {
    const QSize frame = FMain->frameGeometry().size() - FMain->size();
    FMain->resize(outerWidth - frame.width(), outerHeight - frame.height());
    FMain->move(left, top);
  }

  struct Showing {
    QPoint Position;
    QPoint Expected;
    bool Visible = false;
  };

  // Help > About, as the menu runs it; records where the box came up, then closes it.
  Showing ChooseHelpAbout() {
    Showing showing;
    QTimer::singleShot(0, FAbout.get(), [&] {
      showing.Visible = FAbout->isVisible();
      showing.Position = FAbout->frameGeometry().topLeft();
      showing.Expected = AboutBoxPosition(FMain->frameGeometry(), FAbout->frameGeometry().size());
      FAbout->CloseButton.click();
    });
    FMain->About1()->trigger();
    return showing;
  }

  std::unique_ptr<TFrmMain> FMain;
  std::unique_ptr<TFrmAbout> FAbout;
  std::vector<std::string> FReports;
  TVOK_Application::TErrorReporter FPreviousReporter;
};

TEST_F(AboutCommandTest, ComesUpCentredOverTheMainWindowAndFollowsIt) {
  PlaceMain(100, 50, 1143, 657);
  ASSERT_EQ(FMain->frameGeometry(), QRect(100, 50, 1143, 657));
  const Showing first = ChooseHelpAbout();
  EXPECT_TRUE(first.Visible);
  EXPECT_FALSE(FAbout->isVisible()) << "Close hides the box";
  EXPECT_EQ(first.Position, first.Expected);
  if (FAbout->frameGeometry().size() == QSize(345, 233)) {
    // Without a window manager the outer sizes are the client sizes.
    EXPECT_EQ(first.Position, QPoint(100 + 1143 / 2 - 345 / 2, 50 + 657 / 2 - 233 / 2));
  }

  PlaceMain(400, 200, 900, 700);
  const Showing second = ChooseHelpAbout();
  EXPECT_TRUE(second.Visible);
  EXPECT_EQ(second.Position, second.Expected);
  EXPECT_NE(second.Position, first.Position);
}

TEST_F(AboutCommandTest, TheVideoPlaysOnBehindTheBox) {
  ASSERT_NE(FMain->CurrentVideo(), nullptr) << "the sample video did not open";
  // Each render tick inside the modal loop is watched; the box closes once the main
  // window has shown two new frames, or gives up after many ticks without them.
  std::vector<std::int64_t> shown;
  int ticks = 0;
  bool boxUp = false;
  QTimer::singleShot(0, FAbout.get(), [&] {
    boxUp = FAbout->isVisible();
    shown.push_back(FMain->LastFrame());
    QObject::connect(FMain->RenderTimer(), &QTimer::timeout, FAbout.get(), [&] {
      ++ticks;
      if (FMain->LastFrame() != shown.back()) shown.push_back(FMain->LastFrame());
      if ((shown.size() >= 3 || ticks > 20000) && FAbout->isVisible()) FAbout->CloseButton.click();
    });
  });
  FMain->About1()->trigger();
  EXPECT_TRUE(boxUp);
  EXPECT_GE(shown.size(), 3u) << "no new frames in " << ticks << " ticks behind the box";
}

}  // namespace
