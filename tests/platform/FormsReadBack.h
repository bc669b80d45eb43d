// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the class library's contract tests read back from the system on each platform
// (FormsReadBack-qt.cpp, FormsReadBack-win.cpp): what the real windows and controls show,
// in the layout's units, and the user's clicks on them. The tests themselves
// (FormsTests.cpp) are written once against this.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/VOK_FormsRules.h"

namespace VOK_Tests {

// Handles the thread's messages until Condition holds, for at most twenty seconds;
// whether it held.
bool ProcessMessagesUntil(const std::function<bool()>& Condition);

// The text a label, a button or a form's caption shows.
std::string ShownText(const TVOK_Control& Control);
// The extent of a label's caption as the system measures it in the label's font, in the
// layout's units, rounded up so that the whole text fits.
TVOK_Size CaptionExtent(const TVOK_Label& Label);
// Whether a form is on the screen.
bool IsShown(const TVOK_Form& Form);

// The range and the position the system's progress bar holds.
TVOK_ProgressRange ShownProgressRange(const TVOK_ProgressBar& Bar);
std::int32_t ShownProgressPosition(const TVOK_ProgressBar& Bar);

// The lines of the tooltip that shows over a control, empty when none does.
std::vector<std::string> ShownHintLines(const TVOK_Control& Control);

// The captions of a form's menu bar, and of the drop-down menu of its item at Index; a
// separator shows as "-".
std::vector<std::string> ShownMenuBar(const TVOK_Form& Form);
std::vector<std::string> ShownDropDown(const TVOK_Form& Form, int Index);

// The interval the system's timer behind a window timer fires at, or none when it is not
// armed. Owner is the form the timer was made for.
std::optional<unsigned> ArmedInterval(const TVOK_Form& Owner, const TVOK_WindowTimer& Timer);

// A click of the left button on a shown control, as the user makes it: pressed and
// released inside.
void ClickAsTheUser(TVOK_Control& Control);

}  // namespace VOK_Tests
