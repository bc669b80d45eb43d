// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/qt/UrlRecorder.h"

#include <QDesktopServices>

namespace VOK_Tests {

// Makes the recorder the handler of three address schemes until it is destroyed; Qt finds the slot
// Open by its name.
UrlRecorder::UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
  }
}

UrlRecorder::~UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
}

}  // namespace VOK_Tests
