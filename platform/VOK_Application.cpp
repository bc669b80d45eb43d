// SPDX-License-Identifier: BSD-3-Clause
// The application object, written once for every platform: the title, the hint hide pause,
// the error report and the handler policy. Its native (VOK_FormsNative.h), which the
// platform makes (VOK_MakeApplicationNative), holds the platform's application, the message box
// and the message loop.
#include "platform/VOK_Application.h"

#include <stdexcept>
#include <utility>

#include "platform/VOK_FormsNative.h"

TVOK_Application* Application = nullptr;

namespace {

// The application's native for Owner, made only while there is no application object: the
// platform's application (Qt's, or the program's window classes on Windows) is one.
std::unique_ptr<TVOK_ApplicationNative> MakeTheOneNative(TVOK_Application& Owner, const char* ProgramName) {
  if (Application != nullptr) {
    throw std::logic_error("There is an application object already: a program has only one");
  }
  return VOK_MakeApplicationNative(Owner, ProgramName);
}

}  // namespace

TVOK_Application::TVOK_Application(const char* ProgramName) : FNative(MakeTheOneNative(*this, ProgramName)) {
  FTitle = FNative->DefaultTitle();
  Application = this;
}

TVOK_Application::~TVOK_Application() {
  if (Application == this) {
    Application = nullptr;
  }
}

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
