// SPDX-License-Identifier: BSD-3-Clause
// What only the Qt main window's File > Open has: the completion list of Qt's dialog, a
// click on the picture's native window, and no settings written by the dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/qt/Screen-qt.h"
#include "tests/support/TempFolder.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

class QtDialogTest : public MainWindowTest {
protected:
  // Runs `answer` on the dialog once it is up, from inside its own loop.
  void AnswerDialog(std::function<void(QFileDialog&)> answer) {
    QtFileDialog(*Window->OpenDialog())->setOption(QFileDialog::DontUseNativeDialog);
    DialogSeen = false;
    QTimer::singleShot(0, QtWidget(*Window), [this, answer = std::move(answer)] {
      QFileDialog* dialog = VisibleFileDialog();
      if (dialog == nullptr) {
        return;
      }
      DialogSeen = true;
      answer(*dialog);
    });
  }

  bool DialogSeen = false;
};

// Enter on a typed name confirms it while the completion list is still up.
TEST_F(QtDialogTest, CompletionListOfATypedNameGoesWithTheDialog) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const std::string path = WriteVideo("picked/clip.ogv", SlowSpec(96, 64, 2));
  QWidget* list = nullptr;
  bool listShown = false;
  AnswerDialog([&](QFileDialog& dialog) {
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* completer = fileName != nullptr ? fileName->completer() : nullptr;
    if (completer == nullptr) {
      return;
    }
    list = completer->popup();
    fileName->setFocus();
    QTest::keyClicks(fileName, QString::fromStdString((Folder / "picked" / "cl").string()));
    listShown = QTest::qWaitFor([list] { return list->isVisible(); });
    // The keys go the way the window system's go: to the list while it is up.
    for (const char key : std::string("ip.ogv")) {
      QTest::keyClick(dialog.windowHandle(), static_cast<Qt::Key>(QChar(key).toUpper().unicode()), Qt::NoModifier);
    }
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    if (dialog.isVisible()) {
      dialog.reject();
    }
  });
  window.Open1()->Click();
  QCoreApplication::processEvents();

  EXPECT_TRUE(DialogSeen);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(listShown);
  EXPECT_FALSE(list->isVisible());
  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.CurrentVideo()->FileName(), path);
}

TEST_F(QtDialogTest, ClickOnThePictureOpensTheDialog) {
  WriteSample(SlowSpec(128, 128, 3));
  TFrmMain& window = ShowWindow();
  AnswerDialog([](QFileDialog& dialog) { dialog.reject(); });
  QTest::mouseClick(QtWindow(window.PanelDC()), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
  EXPECT_TRUE(DialogSeen);

  // A right click is not a click.
  AnswerDialog([](QFileDialog& dialog) { dialog.reject(); });
  QTest::mouseClick(QtWindow(window.PanelDC()), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
  QCoreApplication::processEvents();
  EXPECT_FALSE(DialogSeen);
}

// What a folder holds, all the way down, as paths relative to it.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  return files;
}

// The player keeps no settings: File > Open through the dialog, a typed name and the end
// of the application object (where Qt's dialog saves its state) leave the user's folders
// as they were. The dialog tests run in a child process of this program, which ends as
// the player does, with its home and its configuration, data and cache folders empty
// ones of its own.
TEST(UserFolders, FileOpenAndTheApplicationsEndWriteNothingIntoThem) {
  const TempFolder user("vistrel-user");
  const std::vector<std::pair<QString, std::string>> folders = {
      {QStringLiteral("HOME"), "home"},
      {QStringLiteral("XDG_CONFIG_HOME"), "config"},
      {QStringLiteral("XDG_DATA_HOME"), "data"},
      {QStringLiteral("XDG_CACHE_HOME"), "cache"},
  };
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [variable, name] : folders) {
    std::filesystem::create_directories(user / name);
    environment.insert(variable, QString::fromStdString((user / name).string()));
  }
  // Mesa's shader cache is the OpenGL driver's, shared by every program that draws with it.
  environment.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("true"));
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=DialogTest.OpenThroughTheDialog*:DialogTest.CompletionList*")});
  ASSERT_TRUE(child.waitForFinished(-1));
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(child.exitCode(), 0);
  for (const auto& [variable, name] : folders) {
    EXPECT_EQ(FilesIn(user / name), std::vector<std::string>()) << variable.toStdString();
  }
}

}  // namespace
}  // namespace VOK_Tests
