// SPDX-License-Identifier: BSD-3-Clause
// What the class library promises on every platform (VOK_Forms.h), through the real
// windows and read back from the system (FormsReadBack.h): the progress bar's range and
// position, labels that size themselves, client sizes and resize events of hidden forms,
// captions, hints and their inheritance, the menu, the window timer, clicks, the handler
// policy and modal showing. Each platform's own tests (qt/FormsTests-qt.cpp,
// win32/FormsTests-win.cpp) hold what only it has.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/VOK_Forms.h"
#include "platform/VOK_FormsRules.h"
#include "tests/platform/FormsFixture.h"
#include "tests/platform/FormsReadBack.h"

namespace VOK_Tests {
namespace {

// ----- The application object

// While the test program's application object exists, a second one is refused before it
// makes anything of the platform's, and the first goes on.
TEST(ApplicationTest, ASecondOneIsRefusedAndTheFirstGoesOn) {
  // Kept from before the attempt, so that the comparison after it shows the failed constructor did
  // not replace or clear the global pointer.
  TVOK_Application* const first = Application;
  try {
    TVOK_Application second("second");
    ADD_FAILURE() << "a second application was made";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "There is an application object already: a program has only one");
  }
  EXPECT_EQ(Application, first);
  // A form and a label made after the refusal show that the first application can still make real
  // windows, not merely that its pointer is unchanged.
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_Label label(form);
  label.SetCaption("Shown");
  EXPECT_EQ(ShownText(label), "Shown");
}

// ----- Progress bar

TEST_F(FormsTest, AProgressBarsRangeIsNeverEmptyAndItsPositionStaysInIt) {
  // The first three values go in, the last three must come out. A maximum not above the minimum
  // becomes the minimum plus one: 5..3 at 9 turns into 5..6, and the position is then held to 6.
  // At INT32_MAX there is no room above, so the minimum moves down by one instead.
  const struct {
    std::int32_t Min, Max, Position;
    std::int32_t ShownMin, ShownMax, ShownPosition;
  } cases[] = {
      {0, 100, 40, 0, 100, 40},
      {0, 100, 50, 0, 100, 50},
      {0, 299, 299, 0, 299, 299},
      {0, 100, 150, 0, 100, 100},
      {10, 20, 5, 10, 20, 10},
      {0, 0, 0, 0, 1, 0},
      {0, -1, 0, 0, 1, 0},
      {5, 5, 9, 5, 6, 6},
      {5, 3, 9, 5, 6, 6},
      {7, 3, 0, 7, 8, 7},
      {0, 9, -3, 0, 9, 0},
      {0, 9, 12, 0, 9, 9},
      {INT32_MAX, INT32_MAX, 0, INT32_MAX - 1, INT32_MAX, INT32_MAX - 1},
      {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN},
  };
  // One bar serves all the cases, so each range also has to replace the one before it: 10..20 at
  // 10 is followed by 0..0, which must come out as 0..1 at 0.
  TVOK_ProgressBar bar(*FForm);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Min) + ".." + std::to_string(c.Max) + " at " + std::to_string(c.Position));
    // The range is set before the position, so that the position is held to this case's range and
    // not to the one left by the case before.
    bar.SetRange(c.Min, c.Max);
    bar.SetPosition(c.Position);
    EXPECT_EQ(bar.Min(), c.ShownMin);
    EXPECT_EQ(bar.Max(), c.ShownMax);
    EXPECT_EQ(bar.Position(), c.ShownPosition);
    // The getters above could be right while the system's control holds something else, so the
    // range and the position are also read back from the control itself.
    const TVOK_ProgressRange shown = ShownProgressRange(bar);
    EXPECT_EQ(shown, (TVOK_ProgressRange{c.ShownMin, c.ShownMax}));
    EXPECT_LT(shown.Min, shown.Max) << "an empty range shows as busy or not at all";
    EXPECT_EQ(ShownProgressPosition(bar), c.ShownPosition);
  }
}

// ----- Labels

TEST_F(FormsTest, AnAutoSizedLabelTakesItsCaptionsExtentAndKeepsTheEdgeItIsJustifiedTo) {
  TVOK_Label left(*FForm);
  TVOK_Label right(*FForm);
  right.SetAlignment(TVOK_Alignment::RightJustify);
  left.SetBounds(10, 20, 5, 5);
  right.SetBounds(1000, 26, 40, 10);
  // The sum is checked and not the width, since an auto-sized label may pick its own width: if it
  // took 60, its left would have to move to 980 to keep the right edge at 1000 + 40.
  EXPECT_EQ(right.Left() + right.Width(), 1040);
  // The captions grow and then shrink, so the right-justified label has to move its left edge both
  // ways while its right edge stays put.
  for (const char* caption : {"60 fps", "1000 FPS", "1234567 FPS with a longer text", "9 FPS", "1 FPS"}) {
    SCOPED_TRACE(caption);
    left.SetCaption(caption);
    right.SetCaption(caption);
    EXPECT_EQ(ShownText(left), caption);
    EXPECT_EQ(ShownText(right), caption);
    EXPECT_EQ(left.Left(), 10);
    EXPECT_EQ(left.Top(), 20);
    // The expected width is measured by the system in the label's font, because a fixed number
    // would hold for one font and platform only.
    EXPECT_EQ(left.Width(), CaptionExtent(left).Width);
    EXPECT_EQ(right.Width(), CaptionExtent(right).Width);
    EXPECT_EQ(right.Left() + right.Width(), 1040);
    EXPECT_EQ(right.Top(), 26);
  }
}

TEST_F(FormsTest, ALabelWithoutAutoSizeKeepsItsBounds) {
  TVOK_Label label(*FForm);
  // Labels size themselves unless told otherwise, as the test above relies on. Switching that off
  // first keeps the later bounds and caption from resizing this one.
  label.SetAutoSize(false);
  label.SetAlignment(TVOK_Alignment::RightJustify);
  label.SetLayout(TVOK_TextLayout::Center);
  label.SetBounds(130, 0, 215, 90);
  // The tags and the ampersand must show as typed: a control that takes its text as markup, or the
  // ampersand as a shortcut mark, would show something else.
  label.SetCaption("<b>a long caption & more</b>");
  EXPECT_EQ(label.BoundsRect(), (TVOK_Rect{130, 0, 215, 90}));
  EXPECT_EQ(ShownText(label), "<b>a long caption & more</b>");
}

// ----- Forms

class HiddenFormTest : public FormsTest, public ::testing::WithParamInterface<TVOK_BorderStyle> {};

// A hidden window may defer its resize events to its showing; the form's handler must see
// the new client size at once all the same.
TEST_P(HiddenFormTest, ClientSizeSettersRunOnResizeBeforeTheyReturn) {
  TVOK_Form form(GetParam());
  std::vector<TVOK_Size> seen;
  // The sizes are read from the form inside the event, so the test records what a real handler
  // would find there, not what the setter was given.
  form.OnResize = [&](TVOK_Object* Sender) {
    EXPECT_EQ(Sender, &form);
    seen.push_back({form.ClientWidth(), form.ClientHeight()});
  };
  ASSERT_FALSE(IsShown(form));
  form.SetClientWidth(321);
  // Stops the test if no event came, since back() on an empty vector is undefined. Only the width
  // is compared next, as the height is still the form's own default.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().Width, 321);
  form.SetClientHeight(123);
  // The last event must carry both sizes: setting the height to 123 may not disturb the width of
  // 321. Earlier events in between are allowed, so their number is not checked.
  EXPECT_EQ(seen.back(), (TVOK_Size{321, 123}));
  EXPECT_EQ(form.ClientWidth(), 321);
  EXPECT_EQ(form.ClientHeight(), 123);
  EXPECT_FALSE(IsShown(form));
}

// The last argument names each instance. Names must be unique within the suite, and every style
// other than Sizeable is named ToolWindow here, so a third style needs a name of its own.
INSTANTIATE_TEST_SUITE_P(BorderStyles, HiddenFormTest,
                         ::testing::Values(TVOK_BorderStyle::Sizeable, TVOK_BorderStyle::ToolWindow),
                         [](const ::testing::TestParamInfo<TVOK_BorderStyle>& Info) {
                           return Info.param == TVOK_BorderStyle::Sizeable ? "Sizeable" : "ToolWindow";
                         });

TEST_F(FormsTest, ACaptionIsTheWindowsTitle) {
  // The leading space is part of the caption and must survive both in the window and in the value
  // read back.
  FForm->SetCaption(" Vistrel");
  EXPECT_EQ(ShownText(*FForm), " Vistrel");
  EXPECT_EQ(FForm->Caption(), " Vistrel");
}

// ----- Hints

TEST_F(FormsTest, TheFormsHintShowsOverEveryControlWithoutAHintOfItsOwn) {
  TVOK_OpenGLPanel picture(*FForm);
  TVOK_Panel strip(*FForm);
  // This label sits in the panel, not directly on the form, so the form's hint has to reach it
  // through two levels of parents.
  TVOK_Label time(strip);
  TVOK_Label link(*FForm);
  time.SetCaption("00:00 / 00:09");
  link.SetCaption("a link");
  // Set before the form's hint, so that giving the form one later must not overwrite it.
  link.SetHint("the credit's web address");
  FForm->SetHint("Filename: clip.ogv\rSize: 640x480\rDuration: 00:09:976");
  const std::vector<std::string> lines = {"Filename: clip.ogv", "Size: 640x480", "Duration: 00:09:976"};
  for (const TVOK_Control* control :
       {static_cast<const TVOK_Control*>(FForm.get()), static_cast<const TVOK_Control*>(&picture),
        static_cast<const TVOK_Control*>(&strip), static_cast<const TVOK_Control*>(&time)}) {
    EXPECT_EQ(ShownHintLines(*control), lines);
  }
  const std::vector<std::string> own = {"the credit's web address"};
  EXPECT_EQ(ShownHintLines(link), own);

  // Clearing the form's hint must also empty what the controls took over from it, while the link's
  // own hint stays.
  FForm->SetHint("");
  EXPECT_TRUE(ShownHintLines(picture).empty());
  EXPECT_TRUE(ShownHintLines(time).empty());
  EXPECT_EQ(ShownHintLines(link), own);
}

// The layouts break a hint's lines with carriage returns; one written with CR LF or line
// feeds shows the same lines, and no empty ones between them.
TEST_F(FormsTest, AHintShowsTheLinesItsLineEndsBreak) {
  const struct {
    const char* Name;
    const char* Hint;
    std::vector<std::string> Lines;
  } cases[] = {
      {"one line", "Filename: clip.ogv", {"Filename: clip.ogv"}},
      {"carriage returns", "a\rb\rc", {"a", "b", "c"}},
      {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
      {"line feeds", "a\nb", {"a", "b"}},
  };
  // The label has no hint of its own, so each case goes through inheritance as well as line
  // breaking.
  TVOK_Label label(*FForm);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FForm->SetHint(c.Hint);
    EXPECT_EQ(ShownHintLines(label), c.Lines);
    // The check above fixes the lines literally; this one ties the shared splitting rule to what
    // the system really shows, so the two cannot drift apart.
    EXPECT_EQ(ShownHintLines(label), VOK_HintLines(c.Hint));
  }
}

// ----- Menu

TEST_F(FormsTest, TheMainMenuIsTheFormsMenuBarWithADashAsASeparator) {
  // Items appear in the order they are made, each under the parent passed to it. Being locals,
  // they are also destroyed in reverse, children before the parent they refer to.
  TVOK_MainMenu menu(*FForm);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  TVOK_MenuItem line(file, "-");
  TVOK_MenuItem exit(file, "Exit");
  TVOK_MenuItem help(menu, "Help");
  TVOK_MenuItem about(help, "About");
  EXPECT_EQ(ShownMenuBar(*FForm), (std::vector<std::string>{"File", "Help"}));
  EXPECT_EQ(ShownDropDown(*FForm, 0), (std::vector<std::string>{"Open", "-", "Exit"}));
  EXPECT_EQ(ShownDropDown(*FForm, 1), (std::vector<std::string>{"About"}));
  EXPECT_EQ(exit.Caption(), "Exit");
  std::vector<TVOK_Object*> senders;
  exit.OnClick = [&](TVOK_Object* Sender) { senders.push_back(Sender); };
  exit.Click();
  // One click gives exactly one event, with the item itself as the sender and not its parent or
  // the menu.
  EXPECT_EQ(senders, (std::vector<TVOK_Object*>{&exit}));
}

// ----- Window timer

// The interval read back is the one set; the system's timer runs at the interval it
// would arm, only while the timer is enabled and its interval above zero.
TEST_F(FormsTest, ATimerKeepsTheIntervalSetAndIsArmedOnlyWhileEnabledWithOneAboveZero) {
  TVOK_WindowTimer timer(*FForm);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), kWindowTimerDefaultInterval);
  EXPECT_EQ(ArmedInterval(*FForm, timer), kWindowTimerDefaultInterval);
  // The rows share one timer and build on each other, so their order matters. An interval set
  // while off is kept and armed only on switching on; 0 disarms the timer though it still counts
  // as enabled; 20 then arms it again with no further call to SetEnabled.
  const struct {
    const char* Step;
    std::function<void()> Act;
    bool Enabled;
    unsigned Interval;
    std::optional<unsigned> Armed;
  } steps[] = {
      {"switched off", [&] { timer.SetEnabled(false); }, false, 1000, std::nullopt},
      {"1 ms while off", [&] { timer.SetInterval(1); }, false, 1, std::nullopt},
      {"switched on", [&] { timer.SetEnabled(true); }, true, 1, 1u},
      {"0 ms", [&] { timer.SetInterval(0); }, true, 0, std::nullopt},
      {"switched on at 0 ms", [&] { timer.SetEnabled(true); }, true, 0, std::nullopt},
      {"20 ms", [&] { timer.SetInterval(20); }, true, 20, 20u},
      {"off again", [&] { timer.SetEnabled(false); }, false, 20, std::nullopt},
      {"on again", [&] { timer.SetEnabled(true); }, true, 20, 20u},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Step);
    s.Act();
    EXPECT_EQ(timer.Enabled(), s.Enabled);
    EXPECT_EQ(timer.Interval(), s.Interval);
    EXPECT_EQ(ArmedInterval(*FForm, timer), s.Armed);
  }
}

TEST_F(FormsTest, AnEnabledTimerFiresThroughTheMessageLoop) {
  TVOK_WindowTimer timer(*FForm);
  timer.SetInterval(1);
  int firings = 0;
  timer.OnTimer = [&](TVOK_Object* Sender) {
    EXPECT_EQ(Sender, &timer);
    ++firings;
  };
  // Three firings, not one, show that the timer repeats by itself. The wait is bounded, so a timer
  // that never fires fails the test instead of hanging it.
  EXPECT_TRUE(ProcessMessagesUntil([&] { return firings >= 3; }));
}

// ----- Clicks and the handler policy

TEST_F(FormsTest, AButtonRunsOnClickWhenClickedByTheUserOrByTheProgram) {
  TVOK_Button button(*FForm);
  button.SetBounds(265, 203, 72, 25);
  button.SetCaption("Close");
  EXPECT_EQ(ShownText(button), "Close");
  FForm->Show();
  std::vector<TVOK_Object*> senders;
  button.OnClick = [&](TVOK_Object* Sender) { senders.push_back(Sender); };
  ClickAsTheUser(button);
  button.Click();
  // Two entries for two clicks: neither the user's click nor the program's may be lost or run the
  // handler twice.
  EXPECT_EQ(senders, (std::vector<TVOK_Object*>{&button, &button}));
}

TEST_F(FormsTest, ALabelClickRunsItsOnClick) {
  TVOK_Panel panel(*FForm);
  panel.SetBounds(0, 0, 200, 40);
  TVOK_Label label(panel);
  label.SetCaption("Vistrel contributors");
  FForm->Show();
  // Starts as null, so a click that never reaches the label fails the comparison below.
  TVOK_Object* sender = nullptr;
  label.OnClick = [&](TVOK_Object* Sender) { sender = Sender; };
  ClickAsTheUser(label);
  EXPECT_EQ(sender, &label);
}

// What a handler throws is reported with the application's title, a period after the
// message, and nothing leaves the event; the timer goes on after it.
TEST_F(FormsTest, WhatAHandlerThrowsIsReportedForEveryKindOfEvent) {
  TVOK_MainMenu menu(*FForm);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  TVOK_Button button(*FForm);
  TVOK_Label label(*FForm);
  TVOK_WindowTimer timer(*FForm);
  // A new timer is enabled, so it is switched off before it gets the 1 ms interval; otherwise it
  // could fire during the other cases, which also handle messages.
  timer.SetEnabled(false);
  timer.SetInterval(1);
  button.SetBounds(10, 10, 72, 25);
  // Starts at 50, below the button's lower edge at 10 + 25 = 35, so a click made on one cannot
  // land on the other.
  label.SetBounds(10, 50, 10, 10);
  label.SetCaption("a link");
  FForm->Show();
  const auto throwing = [](TVOK_Object*) { throw std::runtime_error("Cannot open file C:\\videos\\Vistrel.ogv"); };
  // An int is not a std::exception and carries no message, which leads to the report with the
  // fixed text.
  const auto unknown = [](TVOK_Object*) { throw 42; };
  // Bind installs a handler on one component and Raise makes its event happen, so that one loop
  // can put every kind of event through the same checks.
  struct Case {
    const char* Name;
    std::function<void(const TVOK_NotifyEvent&)> Bind;
    std::function<void()> Raise;
  };
  const std::vector<Case> cases = {
      {"menu item", [&](const TVOK_NotifyEvent& Handler) { open.OnClick = Handler; }, [&] { open.Click(); }},
      {"button", [&](const TVOK_NotifyEvent& Handler) { button.OnClick = Handler; }, [&] { button.Click(); }},
      {"button clicked by the user", [&](const TVOK_NotifyEvent& Handler) { button.OnClick = Handler; },
       [&] { ClickAsTheUser(button); }},
      {"label click", [&](const TVOK_NotifyEvent& Handler) { label.OnClick = Handler; },
       [&] { ClickAsTheUser(label); }},
      {"timer",
       [&](const TVOK_NotifyEvent& Handler) {
         // The timer switches itself off before the handler throws, so it adds one report for each
         // Raise; at 1 ms it could otherwise add more. Handler is captured by value because the
         // reference ends with the call to Bind, long before the timer fires.
         timer.OnTimer = [&timer, Handler](TVOK_Object* Sender) {
           timer.SetEnabled(false);
           Handler(Sender);
         };
       },
       [&] {
         timer.SetEnabled(true);
         // The timer being off again is the sign that its handler has run, since nothing else
         // switches it off during the wait.
         EXPECT_TRUE(ProcessMessagesUntil([&] { return !timer.Enabled(); }));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case must account for exactly two reports in this order, the exception's and then the
    // unknown one's, so those of the case before are dropped.
    FReports.clear();
    c.Bind(throwing);
    EXPECT_NO_THROW(c.Raise());
    c.Bind(unknown);
    EXPECT_NO_THROW(c.Raise());
    EXPECT_EQ(FReports,
              (std::vector<std::string>{Application->Title() + ": Cannot open file C:\\videos\\Vistrel.ogv.",
                                        Application->Title() + ": An unknown error occurred."}));
  }
}

TEST_F(FormsTest, ATimerWhoseHandlerFailsGoesOnFiring) {
  TVOK_WindowTimer timer(*FForm);
  timer.SetInterval(1);
  int firings = 0;
  timer.OnTimer = [&](TVOK_Object*) {
    ++firings;
    throw std::runtime_error("tick");
  };
  // A second firing can only come if the first exception neither stopped the timer nor escaped the
  // message loop.
  EXPECT_TRUE(ProcessMessagesUntil([&] { return firings >= 2; }));
  // Guards the index below. More than two reports are fine, as the timer may fire again before the
  // wait ends.
  ASSERT_GE(FReports.size(), 2u);
  EXPECT_EQ(FReports[0], Application->Title() + ": tick.");
}

// ----- Modal showing

TEST_F(ModalFormTest, ShowModalEndsWhenTheFormClosesAndLeavesItHidden) {
  bool boxShownDuring = false;
  bool buttonFocused = false;
  // ShowModal does not return until the box closes, so what happens meanwhile is queued
  // beforehand. The main form's timer takes one step at each firing, and this one looks at the box
  // while it is still up.
  FSteps.push_back([&] {
    boxShownDuring = IsShown(FBox);
    buttonFocused = FButton.Focused();
  });
  // Runs the fixture's OnClick, which closes the box. Without a closing step ShowModal would not
  // return.
  FSteps.push_back([&] { ClickAsTheUser(FButton); });
  EXPECT_EQ(FBox.ShowModal(), TVOK_ModalResult::Cancel);
  EXPECT_TRUE(boxShownDuring);
  // Nothing here asks for the focus: showing the box must give it to the button, the only control
  // the fixture puts there.
  EXPECT_TRUE(buttonFocused);
  EXPECT_FALSE(IsShown(FBox));
  EXPECT_TRUE(IsShown(*FForm));
}

TEST_F(ModalFormTest, TheMainFormsTimerKeepsFiringInTheModalLoopAndASecondShowingIsLikeTheFirst) {
  // The second pass catches state left by the first, such as an old modal result that would end
  // the new showing before its five ticks.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    int ticks = 0;
    for (int i = 0; i < 5; ++i) {
      FSteps.push_back([&] { ++ticks; });
    }
    // Queued last, so all five ticks come before it. It ends the showing by setting the result,
    // not by closing the box, and the box must be hidden afterwards all the same.
    FSteps.push_back([&] { FBox.SetModalResult(TVOK_ModalResult::Cancel); });
    EXPECT_EQ(FBox.ShowModal(), TVOK_ModalResult::Cancel);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(IsShown(FBox));
  }
}

}  // namespace
}  // namespace VOK_Tests
