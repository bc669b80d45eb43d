// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The class library's tests' fixture on every platform: a main form of its own for each
// test, so that every test starts from the first form, and the error reports made while
// it runs recorded as "Caption: Text" instead of shown; and the same with a tool window
// shown modally over it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/VOK_Forms.h"

namespace VOK_Tests {

class FormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FBefore = Application->SetErrorReporter([this](const std::string& Caption, const std::string& Text) {
      FReports.push_back(Caption + ": " + Text);
    });
  }
  void TearDown() override { Application->SetErrorReporter(FBefore); }

  std::unique_ptr<TVOK_Form> FForm = std::make_unique<TVOK_Form>(TVOK_BorderStyle::Sizeable);
  std::vector<std::string> FReports;

private:
  TVOK_Application::TErrorReporter FBefore;
};

// The main form, its timer driving the steps of a test while a tool window is modal.
class ModalFormTest : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    FForm->Show();
    FButton.SetBounds(265, 203, 72, 25);
    FButton.SetCaption("Close");
    FButton.OnClick = [this](TVOK_Object*) { FBox.Close(); };
    FTimer.SetInterval(1);
    FTimer.OnTimer = [this](TVOK_Object*) {
      if (!FSteps.empty()) {
        const auto step = FSteps.front();
        FSteps.erase(FSteps.begin());
        step();
      }
    };
  }

  TVOK_Form FBox{TVOK_BorderStyle::ToolWindow};
  TVOK_Button FButton{FBox};
  TVOK_WindowTimer FTimer{*FForm};
  std::vector<std::function<void()>> FSteps;
};

}  // namespace VOK_Tests
