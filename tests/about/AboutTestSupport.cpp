/*
 * Routes the https, http and file addresses opened through QDesktopServices to the recorder for as
 * long as it lives.
 */
#include "AboutTestSupport.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
  }
}

UrlRecorder::~UrlRecorder() {
  for (const char* scheme : {"https", "http", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}
