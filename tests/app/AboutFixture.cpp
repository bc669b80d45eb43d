// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/AboutFixture.h"

#include <optional>

namespace VOK_Tests {

namespace {

TVOK_Point TopLeft(const TVOK_Rect& Rect) { return {Rect.Left, Rect.Top}; }

// The box's outer position centred over the owner by the two frames as they are now.
TVOK_Point CentredOver(const TVOK_Form& Box, const TVOK_Form& Owner) {
  const TVOK_Rect box = OuterPixelRect(Box);
  return AboutBoxPosition(OuterPixelRect(Owner), {box.Width, box.Height});
}

}  // namespace

void HelpAboutTest::SetUp() {
  MainWindowTest::SetUp();
  WriteSample(SlowSpec(160, 128, 3));
  ShowWindow();
  FAbout = std::make_unique<TFrmAbout>();
  FrmAbout = FAbout.get();
}

void HelpAboutTest::TearDown() {
  FrmAbout = nullptr;
  FAbout.reset();
  MainWindowTest::TearDown();
}

AboutPlacement HelpAboutTest::ChooseHelpAbout() {
  std::optional<AboutPlacement> showing;
  TVOK_WindowTimer measure(*Window);
  measure.SetInterval(1);
  // The measuring handles messages itself, so the timer's later ticks come inside it.
  measure.OnTimer = [&](TVOK_Object*) {
    if (measure.Enabled() && IsShown(*FAbout)) {
      measure.SetEnabled(false);
      showing = MeasureAboutPlacement(*FAbout, *Window);
      ClickAsTheUser(FAbout->CloseButton);
    }
  };
  ChooseMenuItemLater(*Window, "Help", "About");
  EXPECT_TRUE(ProcessMessagesUntil([&] { return showing && !IsShown(*FAbout); }));
  return showing.value_or(AboutPlacement{});
}

AboutPlacement MeasureAboutPlacement(TFrmAbout& Box, const TVOK_Form& Owner) {
  AboutPlacement placement;
  placement.Visible = IsShown(Box);
  // Where it came up, read once the window system has it on the screen: before that, Qt's
  // record of a window being taken over by the window manager may still be passing.
  EXPECT_TRUE(WaitUntilExposed(Box));
  placement.Requested = TopLeft(OuterPixelRect(Box));
  // Under a window manager the box settles once it is framed.
  if (!WindowsAreFramed() || ProcessMessagesUntil([&] { return HasFrame(Box); })) {
    (void)ProcessMessagesUntil([&] { return TopLeft(OuterPixelRect(Box)) == CentredOver(Box, Owner); });
  }
  placement.Settled = TopLeft(OuterPixelRect(Box));
  placement.Expected = CentredOver(Box, Owner);
  return placement;
}

}  // namespace VOK_Tests
