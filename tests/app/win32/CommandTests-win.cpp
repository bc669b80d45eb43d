// SPDX-License-Identifier: BSD-3-Clause
// Help > About on the Win32 main window, centred over the window and closed by its Close
// button, looked at from inside its modal loop.

#include <windows.h>

#include <filesystem>

#include "app/FormAbout.h"
#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "tests/app/AboutFixture.h"
#include "tests/app/win32/Screen-win.h"

namespace VOK_Tests {
namespace {

// Where Help > About showed the box, and what it found of the two windows meanwhile.
struct AboutSeen {
  RECT Main{};
  RECT Box{};
  bool BoxVisible = false;
  bool MainEnabled = true;
};

class AboutCommandTest : public HelpAboutTest {
protected:
  HWND BoxHandle() const { return VOK_WindowHandle(*FAbout); }

  // Help > About as the menu runs it; the box is looked at from inside its modal loop,
  // then closed with its Close button.
  AboutSeen ChooseHelpAbout() {
    std::vector<AboutSeen> seen;
    ModalAnswerer answerer(
        [this](HWND Window) { return Window == BoxHandle(); },
        [this, &seen](HWND Box) {
          seen.push_back({OuterRect(HandleOf(*Window)), OuterRect(Box), IsWindowVisible(Box) != FALSE,
                          IsWindowEnabled(HandleOf(*Window)) != FALSE});
          SendMessageA(VOK_WindowHandle(FAbout->CloseButton), BM_CLICK, 0, 0);
        });
    PostMenuCommand(HandleOf(*Window), "Help", "About");
    EXPECT_TRUE(ProcessMessagesUntil([&] {
      return !seen.empty() && IsWindowVisible(BoxHandle()) == FALSE && IsWindowEnabled(HandleOf(*Window));
    }));
    EXPECT_FALSE(answerer.Cancelled());
    EXPECT_EQ(seen.size(), 1U);
    return seen.empty() ? AboutSeen{} : seen.front();
  }
};

// Centred by the outer frames: each size halved with the remainder dropped.
void ExpectCentredOver(const AboutSeen& Seen) {
  const LONG mainWidth = Seen.Main.right - Seen.Main.left;
  const LONG mainHeight = Seen.Main.bottom - Seen.Main.top;
  const LONG boxWidth = Seen.Box.right - Seen.Box.left;
  const LONG boxHeight = Seen.Box.bottom - Seen.Box.top;
  EXPECT_EQ(Seen.Box.left, Seen.Main.left + mainWidth / 2 - boxWidth / 2);
  EXPECT_EQ(Seen.Box.top, Seen.Main.top + mainHeight / 2 - boxHeight / 2);
}

TEST_F(AboutCommandTest, HelpAboutShowsTheBoxModallyCentredOverTheWindowAndCloseHidesIt) {
  const AboutSeen seen = ChooseHelpAbout();
  EXPECT_TRUE(seen.BoxVisible);
  EXPECT_FALSE(seen.MainEnabled) << "the box is not modal";
  ExpectCentredOver(seen);
  // Hidden, not destroyed: the same box comes up again.
  EXPECT_NE(IsWindow(BoxHandle()), FALSE);
  EXPECT_TRUE(Reports.empty());

  // Moved and of another size, the window has the box centred over its new frame.
  Window->SetLeft(37);
  Window->SetTop(61);
  Window->SetClientWidth(501);
  const AboutSeen again = ChooseHelpAbout();
  EXPECT_EQ(again.Main.left, 37);
  EXPECT_EQ(again.Main.top, 61);
  ExpectCentredOver(again);
}

}  // namespace
}  // namespace VOK_Tests
