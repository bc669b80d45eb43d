// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the class library's members written once (VOK_Forms.cpp) ask of each platform's
// native side, per kind: each platform's native of that kind implements the interface,
// and the platform's file of that kind hands it out.

#include <cstdint>
#include <string>

#include "platform/VOK_FormsRules.h"

// ----- Progress bar

// The system's progress bar: its range and position as it holds them. The shared members
// give it only a range VOK_ProgressRange made and a position inside that range.
class TVOK_ProgressBarNative {
public:
  virtual ~TVOK_ProgressBarNative() = default;
  virtual TVOK_ProgressRange Range() const = 0;
  virtual std::int32_t Position() const = 0;
  virtual void SetRange(const TVOK_ProgressRange& Range) = 0;
  virtual void SetPosition(std::int32_t Position) = 0;
};

TVOK_ProgressBarNative& VOK_ProgressBarNative(const TVOK_ProgressBar& Bar);

// ----- Open dialog

// The system's open dialog. TVOK_OpenDialog keeps the folder it opens in; a platform whose
// dialog is made once is told when the folder changes.
class TVOK_OpenDialogNative {
public:
  virtual ~TVOK_OpenDialogNative() = default;
  virtual void InitialDirChanged(const std::string& Folder) = 0;
};

TVOK_OpenDialogNative& VOK_OpenDialogNative(const TVOK_OpenDialog& Dialog);
