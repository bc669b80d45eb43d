// SPDX-License-Identifier: BSD-3-Clause
// What the application object does alike on every platform: the title, the handler
// policy and the text of the standard error report. The message box, the message loop and
// the tooltips' timing are the platform's (VOK_Application-qt.cpp, VOK_Application-win.cpp).
#include "platform/VOK_Application.h"

#include <utility>

TVOK_Application* Application = nullptr;

void TVOK_Application::SetTitle(const std::string& Title) { FTitle = Title; }

void TVOK_Application::ShowException(const std::exception& Error) { ShowErrorMessage(Error.what()); }

TVOK_Application::TErrorReporter TVOK_Application::SetErrorReporter(TErrorReporter Reporter) {
  return std::exchange(FErrorReporter, std::move(Reporter));
}

void TVOK_Application::Dispatch(const std::function<void(TVOK_Object*)>& Handler, TVOK_Object* Sender) {
  if (!Handler) {
    return;
  }
  try {
    Handler(Sender);
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowErrorMessage("An unknown error occurred");
  }
}

std::string ErrorReportText(const std::string& Message) {
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.')) {
    return Message + ".";
  }
  return Message;
}
