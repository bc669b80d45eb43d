// SPDX-License-Identifier: BSD-3-Clause
// What only the class library's Qt sibling has, below the two forms: labels that show
// their captions as plain text, the progress bar without its text, the main window's menu
// bar and the tool window's fixed size, menu actions run through the application's
// policy, the window timer held back while an error report is up and armed on a precise
// Qt timer, the open dialog's filter and the shell's file address. What every platform
// promises is tested in FormsTests.cpp; the OpenGL surface in GLSurfaceTests-qt.cpp.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/VOK_Forms.h"
#include "platform/VOK_Shell.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/platform/FormsFixture.h"

namespace VOK_Tests {
namespace {

// The handler policy's tests, with the fixture's recorded reports.
class QtHandlersTest : public FormsTest {};

// ---------------------------------------------------------------------------------------
// Labels

TEST(QtLabel, ShowsMarkupAsText) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_Label label(form);
  label.SetAutoSize(false);
  label.SetBounds(5, 6, 40, 90);
  label.SetCaption("<b>a long caption & more</b>");
  EXPECT_EQ(QtLabel(label)->textFormat(), Qt::PlainText);
}

// ---------------------------------------------------------------------------------------
// Progress bar

TEST(QtProgressBar, ShowsNoText) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_ProgressBar bar(form);
  for (const std::int32_t position : {0, 50, 100}) {
    bar.SetPosition(position);
    EXPECT_FALSE(QtProgressBar(bar)->isTextVisible());
  }
}

// ---------------------------------------------------------------------------------------
// Forms

TEST(QtForm, AMainWindowsClientAreaIsBelowItsMenuBar) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_MainMenu menu(form);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  form.SetClientWidth(400);
  form.SetClientHeight(300);
  EXPECT_EQ(form.ClientWidth(), 400);
  EXPECT_EQ(form.ClientHeight(), 300);
  QMainWindow& window = *QtMainWindow(form);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QWidget& menuBar = *window.menuWidget();
  ASSERT_GT(menuBar.height(), 0);
  EXPECT_EQ(QtClientArea(form)->geometry(), QRect(0, menuBar.geometry().bottom() + 1, 400, 300));
  EXPECT_EQ(window.size(), QSize(400, 300 + menuBar.height()));
  EXPECT_EQ(form.ClientHeight(), 300);
}

TEST(QtForm, AToolWindowHasAFixedSizeAndOnlyACloseBox) {
  TVOK_Form form(TVOK_BorderStyle::ToolWindow);
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  const QDialog& dialog = *QtDialog(form);
  EXPECT_EQ(QtMainWindow(form), nullptr);
  EXPECT_EQ(dialog.minimumSize(), QSize(200, 100));
  EXPECT_EQ(dialog.maximumSize(), QSize(200, 100));
  EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// ---------------------------------------------------------------------------------------
// Handlers

// A menu item's action triggered by Qt, as the menu bar does, runs its handler through
// the application's policy: what it throws is reported, and nothing leaves the event.
TEST_F(QtHandlersTest, WhatAMenuActionsHandlerThrowsIsReported) {
  TVOK_MainMenu menu(*FForm);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  open.OnClick = [](TVOK_Object*) { throw std::runtime_error("Broken handler"); };
  EXPECT_NO_THROW(QtAction(open)->trigger());
  open.OnClick = [](TVOK_Object*) { throw 42; };
  EXPECT_NO_THROW(QtAction(open)->trigger());
  EXPECT_EQ(FReports, (std::vector<std::string>{Application->Title() + ": Broken handler.",
                                                Application->Title() + ": An unknown error occurred."}));
}

// A report's message box runs a message loop of its own. No window timer fires in it,
// while a timer of Qt's own does: a handler failing on every tick would otherwise stack
// one report on another.
TEST_F(QtHandlersTest, WindowTimersAreHeldBackWhileAnErrorReportIsUp) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_WindowTimer failing(form);
  TVOK_WindowTimer other(form);
  failing.SetInterval(1);
  other.SetInterval(1);
  int failures = 0;
  int otherTicks = 0;
  int otherTicksDuringReport = -1;
  bool witnessRan = false;
  failing.OnTimer = [&](TVOK_Object*) {
    ++failures;
    throw std::runtime_error("Tick failed");
  };
  other.OnTimer = [&](TVOK_Object*) { ++otherTicks; };
  const auto before = Application->SetErrorReporter([&](const std::string&, const std::string&) {
    if (otherTicksDuringReport >= 0) {
      return;
    }
    const int atReport = otherTicks;
    int witness = 0;
    QTimer qtTimer;
    qtTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtTimer, &QTimer::timeout, [&witness] { ++witness; });
    qtTimer.start(1);
    witnessRan = QTest::qWaitFor([&witness] { return witness >= 20; });
    otherTicksDuringReport = otherTicks - atReport;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTicksDuringReport >= 0; }));
  failing.SetEnabled(false);
  const int afterReport = otherTicks;
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTicks > afterReport; })) << "the timers go on afterwards";
  Application->SetErrorReporter(before);
  EXPECT_TRUE(witnessRan);
  EXPECT_GE(failures, 1);
  EXPECT_EQ(otherTicksDuringReport, 0);
}

// ---------------------------------------------------------------------------------------
// Menu, timer, dialog

// Each item is the action of its drop-down menu; its captions, its order and its Click
// are every platform's (FormsTests.cpp).
TEST(QtMenu, AnItemIsItsDropDownsAction) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_MainMenu menu(form);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  TVOK_MenuItem line(file, "-");
  TVOK_MenuItem exit(file, "Exit");
  ASSERT_NE(QtMenu(file), nullptr);
  const QList<QAction*> actions = QtMenu(file)->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0], QtAction(open));
  EXPECT_EQ(actions[2], QtAction(exit));
}

// An item below a drop-down gets a submenu, titled with its caption, once it gets items of
// its own.
TEST(QtMenu, AnItemWithItemsOfItsOwnOpensASubmenuTitledWithItsCaption) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_MainMenu menu(form);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem recent(file, "Recent files");
  EXPECT_EQ(QtMenu(recent), nullptr);
  TVOK_MenuItem first(recent, "a.ogv");
  ASSERT_NE(QtMenu(recent), nullptr);
  EXPECT_EQ(QtMenu(recent)->title(), QStringLiteral("Recent files"));
  EXPECT_EQ(QtAction(recent)->menu(), QtMenu(recent));
  EXPECT_EQ(QtMenu(recent)->actions(), QList<QAction*>{QtAction(first)});
}

TEST(QtWindowTimer, RunsFromCreationOnAPreciseQtTimer) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_WindowTimer timer(form);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(QtTimer(timer)->isActive());
  EXPECT_EQ(QtTimer(timer)->timerType(), Qt::PreciseTimer);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(QtTimer(timer)->isActive());
}

// The Qt timer runs at the interval set, longer ones lowered to USER_TIMER_MAXIMUM as on
// Windows, none at 0. The interval read back is the one set.
TEST(QtWindowTimer, IsArmedWithinTheSystemsLimitsAndKeepsTheIntervalSet) {
  const struct {
    unsigned Set;
    int Armed;  // 0: not running
  } cases[] = {
      {1, 1},
      {9, 9},
      {10, 10},
      {11, 11},
      {15, 15},
      {1000, 1000},
      {0, 0},
      {0x7FFFFFFF, 0x7FFFFFFF},
      {0x80000000U, 0x7FFFFFFF},
      {0xFFFFFFFFU, 0x7FFFFFFF},
  };
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_WindowTimer timer(form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Set);
    timer.SetInterval(c.Set);
    EXPECT_EQ(timer.Interval(), c.Set);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(QtTimer(timer)->isActive(), c.Armed != 0);
    if (c.Armed != 0) {
      EXPECT_EQ(QtTimer(timer)->interval(), c.Armed);
    }
  }
}

TEST(QtOpenDialog, TakesTheFilterPairsAsQtNameFilters) {
  const struct {
    const char* Filter;
    QStringList Expected;
  } cases[] = {
      {"Theora (*.ogv)|*.ogv", {QStringLiteral("Theora (*.ogv)")}},
      {"Videos|*.ogv;*.ogg|All files|*",
       {QStringLiteral("Videos (*.ogv *.ogg)"), QStringLiteral("All files (*)")}},
  };
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_OpenDialog dialog(form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    dialog.SetFilter(c.Filter);
    EXPECT_EQ(QtFileDialog(dialog)->nameFilters(), c.Expected);
  }
  EXPECT_EQ(QtFileDialog(dialog)->fileMode(), QFileDialog::AnyFile);
}

// ---------------------------------------------------------------------------------------
// Application and shell

// Every window, the main one, the About box and the error box, shows the program's icon.
TEST(QtApplication, SetsTheApplicationIconFromTheResources) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
  TVOK_Form form(TVOK_BorderStyle::ToolWindow);
  EXPECT_EQ(QtWidget(form)->windowIcon().cacheKey(), icon.cacheKey());
}

TEST(QtShell, AFileAddressIsAFileUrlOfThePath) {
  for (const char* path :
       {"/usr/lib/vistrel/README.md", "/tmp/a folder/#1 100%.md", "/tmp/\xC3\xA9t\xC3\xA9.md"}) {
    SCOPED_TRACE(path);
    const QUrl address(QString::fromStdString(FileAddress(path)));
    EXPECT_EQ(address.scheme(), QStringLiteral("file"));
    EXPECT_EQ(address.toLocalFile().toStdString(), path);
  }
}

}  // namespace
}  // namespace VOK_Tests
