// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The About box's tests' fixture on every platform.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/FormAbout.h"
#include "platform/VOK_Forms.h"
#include "tests/app/ScreenReadBack.h"
#include "tests/platform/FormsReadBack.h"

namespace VOK_Tests {

// Where a showing of the About box put it, in device pixels: the outer position it came
// up at, the one it settled at once the window manager (if any) had framed it, and the
// centre over the owner that the framed size gives.
struct AboutPlacement {
  bool Visible = false;
  TVOK_Point Requested;
  TVOK_Point Settled;
  TVOK_Point Expected;
};

// Measures the showing under way; called inside the box's modal loop.
AboutPlacement MeasureAboutPlacement(TFrmAbout& Box, const TVOK_Form& Owner);

// The main window on a small sample with an About box of its own, as Help > About shows.
class HelpAboutTest : public MainWindowTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Help > About as the user chooses it; a timer of the main window measures the showing
  // from inside the box's modal loop, then closes the box with its Close button.
  AboutPlacement ChooseHelpAbout();

  std::unique_ptr<TFrmAbout> FAbout;
};

// A stand-in main window, and the box shown modally over it as Help > About does, with
// the owner's timer running a step inside the modal loop.
class AboutTest : public ::testing::Test {
protected:
  void SetUp() override {
    FOwner.emplace(TVOK_BorderStyle::Sizeable);
    FOwner->SetCaption("owner");
    FOwner->SetBounds(100, 50, 1143, 657);
    FOwner->Show();
    FTimer.emplace(*FOwner);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1);
    FBox.emplace();
  }

  // Shows the box modally the way Help > About does, centred over the owner, runs During
  // once inside the modal loop, then closes the box with its Close button as the user does
  // if it is still up; the modal result. During must not run a modal loop of its own.
  TVOK_ModalResult ShowModally(const std::function<void()>& During) {
    const TVOK_Point position = AboutBoxPosition(FOwner->BoundsRect(), {FBox->Width(), FBox->Height()});
    FBox->SetLeft(position.X);
    FBox->SetTop(position.Y);
    FTimer->OnTimer = [this, During](TVOK_Object*) {
      FTimer->SetEnabled(false);
      During();
      if (IsShown(*FBox)) {
        ClickAsTheUser(FBox->CloseButton);
      }
    };
    FTimer->SetEnabled(true);
    return FBox->ShowModal();
  }

  // Destroyed in this order: the box, then the owner's timer and the owner.
  std::optional<TVOK_Form> FOwner;
  std::optional<TVOK_WindowTimer> FTimer;
  std::optional<TFrmAbout> FBox;
};

}  // namespace VOK_Tests
