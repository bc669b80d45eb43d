// SPDX-License-Identifier: BSD-3-Clause
// The About box on every platform, read back from the system: its size and caption, its
// texts and the links' addresses shown as their hints, and its modal showing ended by the
// Close button. Qt's own tests of it (AboutBoxTests.cpp) add its fonts, colours, keys,
// placement and link clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FormAbout.h"
#include "tests/app/AboutFixture.h"
#include "tests/platform/FormsReadBack.h"

namespace VOK_Tests {
namespace {

TEST_F(AboutTest, IsABoxOfTheLayoutsSizeCaptionedWithASpaceAndMadeHidden) {
  EXPECT_EQ(FBox->ClientWidth(), 345);
  EXPECT_EQ(FBox->ClientHeight(), 233);
  EXPECT_EQ(FBox->Caption(), " ");
  EXPECT_EQ(ShownText(*FBox), " ");
  EXPECT_FALSE(FBox->Visible());
  EXPECT_FALSE(IsShown(*FBox));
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

}  // namespace
}  // namespace VOK_Tests
