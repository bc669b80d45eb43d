// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_Shell.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QString>
#include <QUrl>

// Whether a handler took the address is not looked at.
void ShellOpen(const std::string& Address) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(Address.data(), static_cast<qsizetype>(Address.size()))));
}

std::string FileAddress(const std::string& Path) {
  return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(Path))).toString().toStdString();
}
