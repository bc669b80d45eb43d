// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Qt side of the application object: the choice of Qt's platform, for the tests too, and
// the application's native.

#include <QApplication>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsNative.h"

// The Qt side's own part of the application's native: the Qt application itself, whose
// statics every Qt source uses, needs nothing reached through it.
class TVOK_PlatformApplication {
protected:
  TVOK_PlatformApplication() = default;
  ~TVOK_PlatformApplication() = default;
};

namespace VOK_Qt {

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

// The application's native on Qt: its QApplication, the tooltip filter that keeps a tooltip
// up for the application's hint hide pause. The natives of the components are made by the
// factory functions of VOK_FormsNative.h, each defined beside its native.
class TQtApplicationNative final : public TVOK_ApplicationNative, public TVOK_PlatformApplication {
public:
  TQtApplicationNative(const TVOK_Application& Owner, const char* ProgramName);
  ~TQtApplicationNative() override;

  TVOK_PlatformApplication& Platform() override { return *this; }
  const TVOK_PlatformApplication& Platform() const override { return *this; }
  std::string DefaultTitle() const override;
  void ShowErrorBox(const std::string& Caption, const std::string& Text) override;
  int Run() override;
  void ProcessMessages() override;

private:
  // The program name, then "-platform" and the chosen platform when there is one.
  int FArgc = 1;
  char* FArgv[4] = {nullptr, nullptr, nullptr, nullptr};
  std::string FProgramName;
  std::string FPlatformOption = "-platform";
  std::string FPlatform;
  std::unique_ptr<QApplication> FQtApplication;
  std::unique_ptr<QObject> FToolTipFilter;
};

}  // namespace VOK_Qt
