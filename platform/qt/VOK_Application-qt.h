// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Qt side of the application object, for the Qt sibling's own sources and its tests.

#include <QApplication>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "platform/VOK_Application.h"

class TVOK_Form;

// The Qt platform the player asks for, from what the environment holds (null or empty for
// unset): none (empty), leaving Qt's own choice, when the user has named one in
// QT_QPA_PLATFORM; else X11 wherever an X server is announced, since only there are
// windows placed where the player puts them (falling back to Wayland when the X server
// cannot be reached), and native Wayland where a compositor is the only display. No value
// when neither is announced: there is no display to open a window on.
std::optional<std::string> ChooseQtPlatform(const char* QpaPlatform, const char* WaylandDisplay,
                                            const char* X11Display);

// The one line the player prints before it exits with status 1 when it has no display: when
// nothing is announced, or when Qt can reach none of what is (the same three variables).
std::string NoDisplayMessage(const char* QpaPlatform, const char* WaylandDisplay, const char* X11Display);

struct TVOK_Application::TNative {
  // The program name, then "-platform" and the chosen platform when there is one.
  int Argc = 1;
  char* Argv[4] = {nullptr, nullptr, nullptr, nullptr};
  std::string ProgramName;
  std::string PlatformOption = "-platform";
  std::string Platform;
  std::unique_ptr<QApplication> QtApplication;
  std::unique_ptr<QObject> ToolTipFilter;
  // The first form created while it lives.
  TVOK_Form* MainForm = nullptr;
};
