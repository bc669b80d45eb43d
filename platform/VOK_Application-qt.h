// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Qt side of the application object, for the Qt sibling's own sources and its tests.

#include <QApplication>
#include <QObject>

#include <memory>
#include <string>

#include "platform/VOK_Application.h"

class TVOK_Form;

struct TVOK_Application::TNative {
  int Argc = 1;
  char* Argv[2] = {nullptr, nullptr};
  std::string ProgramName;
  std::unique_ptr<QApplication> QtApplication;
  std::unique_ptr<QObject> ToolTipFilter;
  // The first form created while it lives.
  TVOK_Form* MainForm = nullptr;
};
