// SPDX-License-Identifier: BSD-3-Clause
// The application object, written once for every platform: the title, the hint hide pause,
// the error report and the handler policy. Its native (VOK_FormsNative.h), which the
// platform makes (VOK_MakeApplicationNative), holds the platform's application, the message box
// and the message loop.
#include "platform/VOK_Application.h"

#include <utility>

#include "platform/VOK_FormsNative.h"

TVOK_Application* Application = nullptr;

TVOK_Application::TVOK_Application(const char* ProgramName)
    : FNative(VOK_MakeApplicationNative(*this, ProgramName)) {
  FTitle = FNative->DefaultTitle();
  Application = this;
}

TVOK_Application::~TVOK_Application() { Application = nullptr; }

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

void TVOK_Application::ShowErrorBox(const std::string& Text) { FNative->ShowErrorBox(FTitle, Text); }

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

int TVOK_Application::Run() { return FNative->Run(); }

void TVOK_Application::ProcessMessages() { FNative->ProcessMessages(); }

std::string ErrorReportText(const std::string& Message) {
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.')) {
    return Message + ".";
  }
  return Message;
}
