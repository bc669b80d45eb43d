// SPDX-License-Identifier: BSD-3-Clause
// The application object's error report.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/VOK_Application.h"

namespace VOK_Tests {
namespace {

// Checks what an error report says and how it is captioned: a table of messages goes through
// ErrorReportText, then one exception goes through the global Application with a recording
// reporter installed. The last byte of a message decides: '/' (0x2F) sorts just after '.' (0x2E)
// and gains a stop, '-' (0x2D) does not. The two-byte letter ends in 0xA9, which has to count as
// above '.', not as a negative char.
TEST(ErrorReport, AppendsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  const struct {
    const char* Message;
    const char* Text;
  } cases[] = {
      {"Cannot open file /a/b.ogv", "Cannot open file /a/b.ogv."},
      {"Already ends.", "Already ends."},
      {"Ends with a comma,", "Ends with a comma,"},
      {"Ends with a dash -", "Ends with a dash -"},
      {"Ends with a slash /", "Ends with a slash /."},
      {"Ends with a digit 0", "Ends with a digit 0."},
      {"Ends with a bang!", "Ends with a bang!"},
      {"Ends with a letter \xC3\xA9", "Ends with a letter \xC3\xA9."},
      {"", ""},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ErrorReportText(test.Message), test.Text) << test.Message;
  }
}

TEST(ErrorReport, IsCaptionedWithTheApplicationTitle) {
  std::string caption;
  std::string text;
  // The reporter holds references to this test's locals and Application outlives the test, so the
  // reporter it replaced is put back before they go.
  const auto before = Application->SetErrorReporter([&](const std::string& c, const std::string& t) {
    caption = c;
    text = t;
  });
  const std::string title = Application->Title();
  Application->SetTitle("Vistrel");
  Application->ShowException(std::runtime_error("Cannot open file /x.ogv"));
  Application->SetTitle(title);
  Application->SetErrorReporter(before);
  EXPECT_EQ(caption, "Vistrel");
  EXPECT_EQ(text, "Cannot open file /x.ogv.");
}

}  // namespace
}  // namespace VOK_Tests
