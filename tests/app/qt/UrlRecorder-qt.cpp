// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/qt/UrlRecorder-qt.h"

#include <QDesktopServices>

#include "tests/app/ScreenReadBack.h"

namespace VOK_Tests {

// Catches addresses meant for the desktop while a recorder lives, and lets ShellOpenRecorder
// return them as plain strings.
UrlRecorder::UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
  }
}

// Unsetting drops whichever handler a scheme has, so two recorders must not overlap: the first to
// go would end the catching for both.
UrlRecorder::~UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
}

// Qt hands every address to QDesktopServices, which gives it to the handler of its scheme.
struct ShellOpenRecorder::TCatch {
  UrlRecorder Recorder;
};

ShellOpenRecorder::ShellOpenRecorder() : FCatch(std::make_unique<TCatch>()) {}

// Defined here because unique_ptr can delete TCatch only where the type is complete.
ShellOpenRecorder::~ShellOpenRecorder() = default;

std::vector<std::string> ShellOpenRecorder::Addresses() const {
  std::vector<std::string> addresses;
  for (const QUrl& url : FCatch->Recorder.Urls()) {
    addresses.push_back(url.toString().toStdString());
  }
  return addresses;
}

void ShellOpenRecorder::Clear() { FCatch->Recorder.Clear(); }

}  // namespace VOK_Tests
