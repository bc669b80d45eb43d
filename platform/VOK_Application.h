// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The application object: the platform's application, the program's title and the time
// a tooltip stays up, the standard error report, the handler policy and the message loop.

#include <exception>
#include <functional>
#include <memory>
#include <string>

class TVOK_Object;
// The platform's application (VOK_FormsNative.h).
class TVOK_ApplicationNative;

class TVOK_Application {
public:
  // Receives the caption and the text of an error report in place of the message box.
  using TErrorReporter = std::function<void(const std::string& Caption, const std::string& Text)>;

  static constexpr int kDefaultHintHidePause = 2500;  // milliseconds

  // Sets up the platform's application (on Qt, its application object; the program
  // reads no command line, so only the program name is handed on) and the application
  // icon. There is one application object at a time: while one exists, another is refused
  // with std::logic_error before anything of the platform's is made.
  explicit TVOK_Application(const char* ProgramName);
  ~TVOK_Application();

  TVOK_Application(const TVOK_Application&) = delete;
  TVOK_Application& operator=(const TVOK_Application&) = delete;

  // The caption of error reports; the executable's name until set.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Title);

  // How long a tooltip stays on screen, in milliseconds.
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Milliseconds);

  // The standard error report: a critical message box captioned with the title, the
  // error's message as its text (see ErrorReportText).
  void ShowException(const std::exception& Error);
  void ShowErrorMessage(const std::string& Message);

  // Replaces the message box (tests assert the exact report); returns the one before.
  // An empty reporter restores the message box.
  TErrorReporter SetErrorReporter(TErrorReporter Reporter);

  // The handler policy: runs Handler with Sender; what it raises is shown in the
  // standard error report ("An unknown error occurred" for what is not an exception
  // object), and the program goes on. Every event handler runs through here. An empty
  // handler is not run.
  void Dispatch(const std::function<void(TVOK_Object*)>& Handler, TVOK_Object* Sender);
  // A window timer's firing: dispatched as any handler, except while an error report is
  // on screen. Its message box runs a message loop, in which a handler that fails on every
  // tick would otherwise stack one report on another.
  void DispatchTimer(const std::function<void(TVOK_Object*)>& Handler, TVOK_Object* Sender);
  // Whether an error report is on screen.
  bool Reporting() const { return FReporting; }

  // Runs the message loop until the main form closes; returns the exit code.
  int Run();
  // Handles the messages that are waiting, then returns (for tests and modal waits).
  void ProcessMessages();

  // The platform's side: Qt's application, or the hidden application window on Windows.
  TVOK_ApplicationNative& Native() { return *FNative; }
  const TVOK_ApplicationNative& Native() const { return *FNative; }

private:
  // The platform's message box: the error icon, the title as caption, Text, one OK button.
  void ShowErrorBox(const std::string& Text);

  std::unique_ptr<TVOK_ApplicationNative> FNative;
  bool FReporting = false;
  std::string FTitle;
  int FHintHidePause = kDefaultHintHidePause;
  TErrorReporter FErrorReporter;
};

// The text of an error report: Message, with a full stop appended when its last
// character sorts after ".".
std::string ErrorReportText(const std::string& Message);

// The one application object, set while it exists.
extern TVOK_Application* Application;
