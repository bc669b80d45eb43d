// SPDX-License-Identifier: BSD-3-Clause
// The About box on every platform: the rule that centres it, and, read back from the
// system, its size and caption, where its components sit, its texts and the links'
// addresses shown as their hints, its modal showing ended by the Close button or its keys,
// where it comes up over its owner, and its links' clicks handed to the shell. Qt's own
// tests of it (qt/AboutBoxTests-qt.cpp) add its window's flags, fonts, colours and tooltips.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/FormAbout.h"
#include "tests/app/AboutFixture.h"
#include "tests/app/ScreenReadBack.h"
#include "tests/platform/FormsReadBack.h"

namespace VOK_Tests {
namespace {

TEST(AboutBoxPosition, CentresOuterFramesDroppingHalfPixels) {
  struct Case {
    TVOK_Rect Owner;
    TVOK_Size Box;
    TVOK_Point Expected;
  };
  const std::vector<Case> cases = {
      // 100 + 1143 div 2 - 351 div 2, 50 + 657 div 2 - 261 div 2
      {{100, 50, 1143, 657}, {351, 261}, {496, 248}},
      {{0, 0, 1000, 600}, {345, 233}, {328, 184}},
      // A main window partly off the left of the screen.
      {{-300, -20, 641, 301}, {351, 261}, {-155, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AboutBoxPosition(c.Owner, c.Box), c.Expected) << c.Owner.Left << "," << c.Owner.Top;
  }
}

TEST_F(AboutTest, IsABoxOfTheLayoutsSizeCaptionedWithASpaceAndMadeHidden) {
  EXPECT_EQ(FBox->ClientWidth(), 345);
  EXPECT_EQ(FBox->ClientHeight(), 233);
  EXPECT_EQ(FBox->Caption(), " ");
  EXPECT_EQ(ShownText(*FBox), " ");
  EXPECT_FALSE(FBox->Visible());
  EXPECT_FALSE(IsShown(*FBox));
}

TEST_F(AboutTest, ComponentsSitWhereTheLayoutPutsThem) {
  struct Place {
    const char* Name;
    const TVOK_Control* Control;
    TVOK_Rect Rect;  // no size: only the position is fixed, the label fits its text
  };
  const TFrmAbout& box = *FBox;
  // The link column stays at 168 unless the platform's bold font needs more room (below).
  const int links = box.Label3.Left();
  const Place places[] = {
      {"Panel1", &box.Panel1, {0, 0, 345, 90}},   {"Image1", &box.Image1, {0, 0, 120, 90}},
      {"Label1", &box.Label1, {130, 0, 215, 90}}, {"Bevel1", &box.Bevel1, {0, 90, 345, 3}},
      {"Bevel2", &box.Bevel2, {8, 195, 329, 3}},  {"CloseButton", &box.CloseButton, {265, 203, 72, 25}},
      {"Label2", &box.Label2, {16, 120, 0, 0}},   {"Label3", &box.Label3, {links, 120, 0, 0}},
      {"Label4", &box.Label4, {16, 136, 0, 0}},   {"Label5", &box.Label5, {links, 136, 0, 0}},
      {"Label6", &box.Label6, {16, 152, 0, 0}},   {"Label7", &box.Label7, {links, 152, 0, 0}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.Name);
    const TVOK_Rect shown = ClientPixelRect(*place.Control);
    EXPECT_EQ(shown.Left, place.Rect.Left);
    EXPECT_EQ(shown.Top, place.Rect.Top);
    if (place.Rect.Width != 0) {
      EXPECT_EQ(shown.Width, place.Rect.Width);
      EXPECT_EQ(shown.Height, place.Rect.Height);
    } else {
      // On one row, clear of the link column.
      EXPECT_LT(shown.Height, 16 + 4);
    }
  }
  const int widestRoleEnd = 16 + std::max({box.Label2.Width(), box.Label4.Width(), box.Label6.Width()});
  EXPECT_EQ(links, std::max(168, widestRoleEnd + 8)) << "a role label runs into its link";
  for (const TVOK_Label* link : {&box.Label3, &box.Label5, &box.Label7}) {
    const TVOK_Rect shown = ClientPixelRect(*link);
    EXPECT_LE(shown.Left + shown.Width - 1, 345 - 8) << link->Caption() << " leaves the box";
  }
}

TEST_F(AboutTest, ShowsItsTitleRolesAndLinksWithEachLinksAddressAsItsHint) {
  const TFrmAbout& box = *FBox;
  EXPECT_EQ(ShownText(box.Label1), "Vistrel");
  EXPECT_EQ(ShownText(box.CloseButton), "Close");
  const struct {
    const TVOK_Label* Role;
    const char* RoleText;
    const TVOK_Label* Link;
    const char* LinkText;
    std::string Address;
  } rows[] = {
      {&box.Label2, "Main Application:", &box.Label3, "Vistrel contributors", TFrmAbout::ReadmeAddress()},
      {&box.Label4, "OpenGL Headers:", &box.Label5, "Mesa", "https://www.mesa3d.org/"},
      {&box.Label6, "Theora, Vorbis and OGG:", &box.Label7, "Xiph.Org Foundation", "https://xiph.org/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.RoleText);
    EXPECT_EQ(ShownText(*row.Role), row.RoleText);
    EXPECT_TRUE(ShownHintLines(*row.Role).empty());
    EXPECT_EQ(ShownText(*row.Link), row.LinkText);
    EXPECT_EQ(row.Link->Hint(), row.Address);
    EXPECT_EQ(ShownHintLines(*row.Link), (std::vector<std::string>{row.Address}));
  }
}

// The box comes up with the Close button focused, which ends the showing; the box is
// hidden, not destroyed, and a second showing is like the first.
TEST_F(AboutTest, TheCloseButtonEndsTheModalShowingAndLeavesTheBoxHidden) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    bool shownDuring = false;
    bool buttonFocused = false;
    const TVOK_ModalResult result = ShowModally([&] {
      shownDuring = IsShown(*FBox);
      buttonFocused = FBox->CloseButton.Focused();
    });
    EXPECT_EQ(result, TVOK_ModalResult::Cancel);
    EXPECT_TRUE(shownDuring);
    EXPECT_TRUE(buttonFocused);
    EXPECT_FALSE(FBox->Visible());
    EXPECT_FALSE(IsShown(*FBox));
    EXPECT_TRUE(IsShown(*FOwner));
  }
}

// Under a window manager the first showing learns the box's frame and settles centred;
// later showings come up centred at once, with the frame seen before.
TEST_F(AboutTest, ComesUpCentredOverTheMainWindowEachTime) {
  ASSERT_TRUE(PlaceOuterPixels(*FOwner, {100, 50, 1143, 657}));
  AboutPlacement first;
  const TVOK_ModalResult result = ShowModally([&] { first = MeasureAboutPlacement(*FBox, *FOwner); });
  EXPECT_EQ(result, TVOK_ModalResult::Cancel);
  EXPECT_FALSE(FBox->Visible());
  EXPECT_TRUE(first.Visible);
  EXPECT_EQ(first.Settled, first.Expected);
  if (!WindowsAreFramed()) {
    // No window manager: no frames, so the box's outer size is its client size.
    EXPECT_EQ(first.Settled, (TVOK_Point{100 + 571 - 172, 50 + 328 - 116}));
  }

  // The main window moved and grew: the next showing follows it and looks the same.
  ASSERT_TRUE(PlaceOuterPixels(*FOwner, {300, 120, 800, 500}));
  AboutPlacement second;
  bool buttonFocused = false;
  TVOK_Size size;
  ShowModally([&] {
    second = MeasureAboutPlacement(*FBox, *FOwner);
    buttonFocused = FBox->CloseButton.Focused();
    size = ClientPixelSize(*FBox);
  });
  EXPECT_EQ(second.Settled, second.Expected);
  EXPECT_EQ(second.Requested, second.Expected) << "placed by a frame other than the one seen before";
  EXPECT_NE(second.Settled, first.Settled);
  EXPECT_TRUE(buttonFocused);
  EXPECT_EQ(size, (TVOK_Size{345, 233}));
}

// A key that presses the Close button ends the showing: Qt hides the box at once, Win32
// once its modal loop sees the result, so the press is counted at the button too.
TEST_F(AboutTest, EscDoesNothingWhileEnterReturnAndSpacePressClose) {
  int clicks = 0;
  const TVOK_NotifyEvent close = FBox->CloseButton.OnClick;
  FBox->CloseButton.OnClick = [&](TVOK_Object* Sender) {
    ++clicks;
    close(Sender);
  };
  struct Case {
    const char* Name;
    TUserKey Key;
  };
  for (const Case c :
       {Case{"Enter", TUserKey::Enter}, Case{"Return", TUserKey::Return}, Case{"Space", TUserKey::Space}}) {
    SCOPED_TRACE(c.Name);
    bool openAfterEsc = false, closedByKey = false;
    const TVOK_ModalResult result = ShowModally([&] {
      clicks = 0;
      PressKeyAsTheUser(FBox->CloseButton, TUserKey::Escape);
      openAfterEsc = FBox->Visible() && clicks == 0;
      PressKeyAsTheUser(FBox->CloseButton, c.Key);
      closedByKey = clicks == 1 && (!kModalResultHidesAtOnce || !FBox->Visible());
    });
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(closedByKey);
    EXPECT_EQ(result, TVOK_ModalResult::Cancel);
    EXPECT_FALSE(FBox->Visible());
  }
}

TEST_F(AboutTest, ALinkClickOpensItsAddressAndTheBoxStaysOpen) {
  ShellOpenRecorder recorder;
  struct Click {
    const char* Name;
    TVOK_Control* Control;
    std::string Address;  // empty: a click there does nothing
  };
  TFrmAbout& box = *FBox;
  const Click clicks[] = {
      {"Label3", &box.Label3, TFrmAbout::ReadmeAddress()},
      {"Label5", &box.Label5, "https://www.mesa3d.org/"},
      {"Label7", &box.Label7, "https://xiph.org/"},
      {"Label2", &box.Label2, {}},
      {"Label1", &box.Label1, {}},
      {"Image1", &box.Image1, {}},
      {"Panel1", &box.Panel1, {}},
  };
  std::vector<bool> openAfter;
  std::vector<std::vector<std::string>> opened;
  std::vector<std::vector<std::string>> hints;
  ShowModally([&] {
    for (const Click& click : clicks) {
      recorder.Clear();
      ClickAsTheUser(*click.Control);
      opened.push_back(recorder.Addresses());
      openAfter.push_back(box.Visible());
      hints.push_back(ShownHintLines(*click.Control));
    }
  });
  ASSERT_EQ(opened.size(), std::size(clicks));
  for (std::size_t i = 0; i < std::size(clicks); ++i) {
    SCOPED_TRACE(clicks[i].Name);
    EXPECT_TRUE(openAfter[i]);
    if (clicks[i].Address.empty()) {
      EXPECT_TRUE(opened[i].empty());
      EXPECT_TRUE(hints[i].empty());
    } else {
      EXPECT_EQ(opened[i], (std::vector<std::string>{clicks[i].Address}));
      EXPECT_EQ(hints[i], (std::vector<std::string>{clicks[i].Address}));
    }
  }
}

}  // namespace
}  // namespace VOK_Tests
