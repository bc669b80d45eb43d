// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_OpenDialog-qt.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/qt/VOK_Controls-qt.h"
#include "platform/qt/VOK_Native-qt.h"

namespace VOK_Qt {

namespace {

// Qt's file dialog saves its state (the folders visited, the typed names, the view) into
// the user's Qt-wide settings file, QtProject.conf, when it is destroyed. The player keeps
// no settings: while this lives, the user's settings are looked for under /dev/null, where
// no folder can be made, so the save finds nothing writable and writes nothing. What the
// dialog reads when it is made is left as it is.
class TUnwritableUserSettings {
public:
  TUnwritableUserSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNowhere); }
  ~TUnwritableUserSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  TUnwritableUserSettings(const TUnwritableUserSettings&) = delete;
  TUnwritableUserSettings& operator=(const TUnwritableUserSettings&) = delete;

private:
  static constexpr const char* kNowhere = "/dev/null";
};

// A file type as Qt's name filter "Description (pattern pattern)"; a description that ends
// with its patterns in brackets already is taken as it stands.
QString NameFilter(const TVOK_FileFilter& Filter) {
  QStringList patterns;
  for (const std::string& pattern : Filter.Patterns) {
    patterns << FromUtf8(pattern);
  }
  const QString description = FromUtf8(Filter.Description);
  const QString bracketed = QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
  return description.endsWith(bracketed) ? description : description + QLatin1Char(' ') + bracketed;
}

// The file name field's completion list can still be up when a typed name is confirmed
// with Enter; it would stay over the picture after the dialog has gone.
void HideFileNameCompletion(QFileDialog& Dialog) {
  for (const QCompleter* completer : Dialog.findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) {
      completer->popup()->hide();
    }
  }
}

class TQtOpenDialogNative final : public TVOK_PlatformKind<TVOK_OpenDialogNative> {
public:
  // Like the platform's default: a typed name need not exist.
  explicit TQtOpenDialogNative(QWidget* Window) : FDialog(new QFileDialog(Window)) {
    FDialog->setFileMode(QFileDialog::AnyFile);
    FDialog->setAcceptMode(QFileDialog::AcceptOpen);
  }

  // The dialog goes here, before the window it belongs to.
  ~TQtOpenDialogNative() override {
    const TUnwritableUserSettings noSettings;
    delete FDialog.data();
  }

  QObject* Object() override { return FDialog; }
  const QObject* Object() const override { return FDialog; }

  void SetFilters(const std::vector<TVOK_FileFilter>& Filters) override {
    QStringList filters;
    for (const TVOK_FileFilter& filter : Filters) {
      filters << NameFilter(filter);
    }
    FDialog->setNameFilters(filters);
  }

  void SetInitialDir(const std::string& Folder) override {
    FDialog->setDirectory(QFile::decodeName(QByteArray::fromStdString(Folder)));
  }

  std::optional<std::string> Execute() override {
    const int answer = FDialog->exec();
    HideFileNameCompletion(*FDialog);
    if (answer != QDialog::Accepted) {
      return std::nullopt;
    }
    const QStringList files = FDialog->selectedFiles();
    if (files.isEmpty()) {
      return std::nullopt;
    }
    return QFile::encodeName(files.first()).toStdString();
  }

private:
  QPointer<QFileDialog> FDialog;
};

}  // namespace

}  // namespace VOK_Qt

std::unique_ptr<TVOK_OpenDialogNative> VOK_MakeOpenDialogNative(TVOK_Form& Owner) {
  return std::make_unique<VOK_Qt::TQtOpenDialogNative>(QtWidget(Owner));
}

QFileDialog* QtFileDialog(TVOK_OpenDialog& Dialog) {
  return static_cast<QFileDialog*>(Dialog.Native().Platform().Object());
}

const QFileDialog* QtFileDialog(const TVOK_OpenDialog& Dialog) {
  return static_cast<const QFileDialog*>(Dialog.Native().Platform().Object());
}
