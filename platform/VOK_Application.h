// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The application object: owns Qt's application, holds the program's title and the
// time a tooltip stays up, and shows the standard error report.

#include <exception>
#include <functional>
#include <memory>
#include <string>

class QApplication;
class QObject;

class TVOK_Application {
public:
  // Receives the caption and the text of an error report in place of the message box.
  using TErrorReporter = std::function<void(const std::string& Caption, const std::string& Text)>;

  static constexpr int kDefaultHintHidePause = 2500;  // milliseconds

  // Creates Qt's application object. The program reads no command line of its own, so
  // only the program name is handed on.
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

  // Runs the message loop until the main window closes; returns Qt's exit code.
  int Run();

private:
  class TToolTipFilter;

  int FArgc = 1;
  char* FArgv[2] = {nullptr, nullptr};
  std::string FProgramName;
  std::unique_ptr<QApplication> FQtApplication;
  std::unique_ptr<TToolTipFilter> FToolTipFilter;
  std::string FTitle;
  int FHintHidePause = kDefaultHintHidePause;
  TErrorReporter FErrorReporter;
};

// The text of an error report: Message, with a full stop appended when its last
// character sorts after ".".
std::string ErrorReportText(const std::string& Message);

// The one application object, set while it exists.
extern TVOK_Application* Application;
