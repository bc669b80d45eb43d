// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Qt side of the application object, for the Qt sibling's own sources and its tests.

#include <QApplication>
#include <QObject>

#include <memory>
#include <string>

#include "platform/VOK_Application.h"

class TVOK_Form;

// The Qt platform the player asks for, from what the environment holds (null or empty for
// unset): none, leaving Qt's own choice, when the user has named one in QT_QPA_PLATFORM;
// else X11 wherever an X server is announced, since only there are windows placed where
// the player puts them (falling back to Wayland when the X server cannot be reached), and
// native Wayland where a compositor is the only display; none when neither is announced.
std::string ChooseQtPlatform(const char* QpaPlatform, const char* WaylandDisplay, const char* X11Display);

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
