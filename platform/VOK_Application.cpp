// SPDX-License-Identifier: BSD-3-Clause
// The application object's part that is the same on every platform: the title, the hint
// hide pause, the error report and the handler policy. The platform's siblings give it
// its native side, the message box and the message loop.
#include "platform/VOK_Application.h"

#include <utility>

TVOK_Application* Application = nullptr;

void TVOK_Application::SetTitle(const std::string& Title) { FTitle = Title; }

void TVOK_Application::SetHintHidePause(int Milliseconds) { FHintHidePause = Milliseconds; }

void TVOK_Application::ShowException(const std::exception& Error) { ShowErrorMessage(Error.what()); }

void TVOK_Application::ShowErrorMessage(const std::string& Message) {
  const std::string text = ErrorReportText(Message);
  const bool reportingBefore = std::exchange(FReporting, true);
  try {
    if (FErrorReporter) {
      FErrorReporter(FTitle, text);
    } else {
      ShowErrorBox(text);
    }
  } catch (...) {
    FReporting = reportingBefore;
    throw;
  }
  FReporting = reportingBefore;
}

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

void TVOK_Application::DispatchTimer(const std::function<void(TVOK_Object*)>& Handler, TVOK_Object* Sender) {
  if (!FReporting) {
    Dispatch(Handler, Sender);
  }
}

std::string ErrorReportText(const std::string& Message) {
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.')) {
    return Message + ".";
  }
  return Message;
}
