// SPDX-License-Identifier: BSD-3-Clause
// The About box as Qt shows it: its window's flags, its labels' sizes, fonts and picture,
// its links' tooltips and a click that ends off a link, driven modally under X.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include "app/FormAbout.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/AboutFixture.h"
#include "tests/app/qt/Screen-qt.h"
#include "tests/app/qt/UrlRecorder-qt.h"
#include "tests/support/qt/WindowManager-qt.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

// What a tooltip or a hint shows, as plain text.
QString PlainText(const QString& text) {
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

// The shared fixture, with the box's Qt dialog.
class AboutBoxTest : public AboutTest {
protected:
  QDialog* Box() { return QtDialog(*FBox); }
};

TEST_F(AboutBoxTest, IsAFixedSizeToolWindowWithOnlyACloseBox) {
  EXPECT_EQ(Box()->size(), QSize(345, 233));
  EXPECT_EQ(FBox->ClientWidth(), 345);
  EXPECT_EQ(FBox->ClientHeight(), 233);
  EXPECT_EQ(Box()->minimumSize(), QSize(345, 233));
  EXPECT_EQ(Box()->maximumSize(), QSize(345, 233));
  EXPECT_EQ(Box()->windowTitle(), QStringLiteral(" "));
  const Qt::WindowFlags flags = Box()->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  EXPECT_FALSE(FBox->Visible()) << "created hidden";
  EXPECT_FALSE(Box()->isVisible());
}

// What xprop shows of a property of a window on the tests' X display.
std::string XProperty(WId Window, const char* Name) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-id"), QString::number(Window), QString::fromLatin1(Name)});
  if (!xprop.waitForFinished(30000) || xprop.exitCode() != 0) {
    ADD_FAILURE() << "xprop " << Name << " failed: " << xprop.readAllStandardError().toStdString();
    return {};
  }
  return xprop.readAllStandardOutput().toStdString();
}

bool Has(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// The Motif window manager hints' functions and decorations, as xprop shows them
// ("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x26, 0x1e, 0x0, 0x0").
struct MotifHints {
  bool Read = false;
  unsigned long Functions = 0;
  unsigned long Decorations = 0;
};

MotifHints ReadMotifHints(WId Window) {
  const std::string text = XProperty(Window, "_MOTIF_WM_HINTS");
  const std::size_t equals = text.find('=');
  MotifHints hints;
  unsigned long flags = 0;
  if (equals != std::string::npos && std::sscanf(text.c_str() + equals + 1, " %lx, %lx, %lx", &flags,
                                                 &hints.Functions, &hints.Decorations) == 3) {
    hints.Read = (flags & 3) == 3;  // both fields given
  }
  return hints;
}

// The Motif hints' bits: functions, then decorations.
constexpr unsigned long kFunctionsAll = 0x1;
constexpr unsigned long kFunctionMinimise = 0x8;
constexpr unsigned long kFunctionMaximise = 0x10;
constexpr unsigned long kFunctionClose = 0x20;
constexpr unsigned long kDecorationsAll = 0x1;
constexpr unsigned long kDecorationTitle = 0x8;
constexpr unsigned long kDecorationMinimise = 0x20;
constexpr unsigned long kDecorationMaximise = 0x40;

// The frame the box asks for on X11, read back from its window's properties while it is
// shown modally, and under a window manager what that allows it.
TEST_F(AboutBoxTest, AsksTheWindowManagerForADialogsFrameWithOnlyACloseBox) {
  if (OnCompositor()) {
    GTEST_SKIP() << "X11 window properties";
  }
  std::string type;
  std::string state;
  std::string transientFor;
  std::string actions;
  MotifHints hints;
  ShowModally([&] {
    EXPECT_TRUE(WaitUntilFramed(*FBox));
    const WId box = Box()->winId();
    type = XProperty(box, "_NET_WM_WINDOW_TYPE");
    state = XProperty(box, "_NET_WM_STATE");
    transientFor = XProperty(box, "WM_TRANSIENT_FOR");
    hints = ReadMotifHints(box);
    if (UnderWindowManager()) {
      actions = XProperty(box, "_NET_WM_ALLOWED_ACTIONS");
    }
  });
  // The dialog's type first, a normal window's only after it for those that know no other.
  EXPECT_TRUE(Has(type, "= _NET_WM_WINDOW_TYPE_DIALOG")) << type;
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_MODAL")) << state;
  std::ostringstream owner;
  owner << "# 0x" << std::hex << QtWidget(*FOwner)->winId();
  EXPECT_TRUE(Has(transientFor, owner.str())) << transientFor;
  ASSERT_TRUE(hints.Read);
  EXPECT_EQ(hints.Functions & (kFunctionsAll | kFunctionMinimise | kFunctionMaximise), 0U)
      << std::hex << hints.Functions;
  EXPECT_NE(hints.Functions & kFunctionClose, 0U);
  EXPECT_EQ(hints.Decorations & (kDecorationsAll | kDecorationMinimise | kDecorationMaximise), 0U)
      << std::hex << hints.Decorations;
  EXPECT_NE(hints.Decorations & kDecorationTitle, 0U);
  if (UnderWindowManager()) {
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE")) << actions;
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MOVE")) << actions;
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
      EXPECT_FALSE(Has(actions, action)) << actions;
    }
  }
}

// Minimised anyway, as openbox does from the button it keeps on every frame and Qt's own
// decorations on Wayland from theirs, the box comes back at once with the main window, and
// its modal showing goes on until Close.
TEST_F(AboutBoxTest, ComesBackWithTheMainWindowWhenMinimised) {
  if (!OnCompositor() && !UnderWindowManager()) {
    GTEST_SKIP() << "no window manager minimises windows here";
  }
  bool minimised = false;
  bool back = false;
  bool shown = false;
  bool modal = false;
  const TVOK_ModalResult result = ShowModally([&] {
    EXPECT_TRUE(WaitUntilFramed(*FBox));
    QWindow* window = Box()->windowHandle();
    const QObject watch;
    QObject::connect(window, &QWindow::windowStateChanged, &watch, [&minimised](Qt::WindowState State) {
      minimised = minimised || State == Qt::WindowMinimized;
    });
    const QImage picture = QtWidget(FBox->Image1)->grab().toImage();
    if (OnCompositor()) {
      // What Qt's decorations do when their minimise button is pressed.
      window->setWindowState(Qt::WindowMinimized);
    } else {
      // openbox may tell its frame before it manages the window, and passes over a request
      // to minimise a window it does not manage yet: wait until it has mapped the box.
      EXPECT_TRUE(ProcessMessagesUntil(
          [&] { return window->isExposed() && Has(XProperty(Box()->winId(), "WM_STATE"), "Normal"); }));
      // What a task bar does; openbox's own button minimises the same way.
      QProcess xdotool;
      xdotool.start(QStringLiteral("xdotool"),
                    {QStringLiteral("windowminimize"), QString::number(Box()->winId())});
      EXPECT_TRUE(xdotool.waitForFinished(30000) && xdotool.exitCode() == 0);
    }
    const QWidget& owner = *QtWidget(*FOwner);
    back = ProcessMessagesUntil([&] {
      return minimised && Box()->isVisible() && window->windowState() == Qt::WindowNoState &&
             !owner.isMinimized() &&
             (OnCompositor() || (Has(XProperty(Box()->winId(), "WM_STATE"), "Normal") &&
                                 Has(XProperty(owner.winId(), "WM_STATE"), "Normal")));
    });
    shown = !OnCompositor() || CompositorShows(picture);
    modal = QApplication::activeModalWidget() == Box();
  });
  EXPECT_TRUE(minimised) << "the window system never minimised the box";
  EXPECT_TRUE(back);
  EXPECT_TRUE(shown) << "the compositor does not show the box";
  EXPECT_TRUE(modal) << "the box no longer holds the main window";
  EXPECT_EQ(result, TVOK_ModalResult::Cancel);
  EXPECT_FALSE(FBox->Visible());
}

// Qt's side of the layout (AboutTests.cpp checks the places): the labels take the size
// Qt's hint gives their text, the picture and the title sit in the header band, and the
// bevels are sunken lines.
TEST_F(AboutBoxTest, LabelsTakeQtsSizeHintAndTheBevelsAreSunkenLines) {
  const TFrmAbout& box = *FBox;
  for (const TVOK_Label* label : {&box.Label2, &box.Label3, &box.Label4, &box.Label5, &box.Label6, &box.Label7}) {
    EXPECT_EQ(QtWidget(*label)->size(), QtWidget(*label)->sizeHint()) << label->Caption();
  }
  EXPECT_EQ(QtWidget(box.Image1)->parentWidget(), QtWidget(box.Panel1));
  EXPECT_EQ(QtWidget(box.Label1)->parentWidget(), QtWidget(box.Panel1));
  for (const TVOK_Bevel* bevel : {&box.Bevel1, &box.Bevel2}) {
    const auto* frame = qobject_cast<const QFrame*>(QtWidget(*bevel));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameShape(), QFrame::HLine);
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
  }
}

TEST_F(AboutBoxTest, TextsAndFontsOfTitleRolesAndLinks) {
  const TFrmAbout& box = *FBox;
  EXPECT_EQ(QtWidget(box)->font().pointSize(), 8);
  const QLabel& heading = *QtLabel(box.Label1);
  EXPECT_EQ(heading.text(), QStringLiteral("Vistrel"));
  EXPECT_EQ(heading.font().pixelSize(), 19);
  EXPECT_FALSE(heading.font().bold());
  EXPECT_EQ(heading.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(QtButton(box.CloseButton)->text(), QStringLiteral("Close"));

  struct Row {
    const TVOK_Label* Role;
    const char* RoleText;
    const TVOK_Label* Link;
    const char* LinkText;
    QString Address;
  };
  const std::vector<Row> rows = {
      {&box.Label2, "Main Application:", &box.Label3, "Vistrel contributors",
       QString::fromStdString(TFrmAbout::ReadmeAddress())},
      {&box.Label4, "OpenGL Headers:", &box.Label5, "Mesa", QStringLiteral("https://www.mesa3d.org/")},
      {&box.Label6, "Theora, Vorbis and OGG:", &box.Label7, "Xiph.Org Foundation",
       QStringLiteral("https://xiph.org/")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.RoleText);
    const QLabel& role = *QtLabel(*row.Role);
    EXPECT_EQ(role.text(), QString::fromLatin1(row.RoleText));
    EXPECT_TRUE(role.font().bold());
    EXPECT_EQ(role.font().pointSize(), 8);
    EXPECT_EQ(role.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(role.toolTip().isEmpty());

    const QLabel& link = *QtLabel(*row.Link);
    EXPECT_EQ(link.text(), QString::fromLatin1(row.LinkText));
    EXPECT_EQ(row.Link->Hint(), row.Address.toStdString());
    EXPECT_EQ(PlainText(link.toolTip()), row.Address);
    EXPECT_FALSE(link.font().bold());
    EXPECT_FALSE(link.font().underline());
    EXPECT_EQ(link.font().pointSize(), 8);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  }
}

TEST_F(AboutBoxTest, ReadmeLinkIsTheFileBesideTheProgram) {
  const QUrl address(QString::fromStdString(TFrmAbout::ReadmeAddress()));
  EXPECT_EQ(address.scheme(), QStringLiteral("file"));
  EXPECT_EQ(address.toLocalFile().toStdString(), AppFolder() + "README.md");
  EXPECT_FALSE(AppFolder().empty());
}

TEST_F(AboutBoxTest, PictureComesFromTheResourcesWithItsTransparency) {
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/resources/AboutPicture.png")));
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/resources/VistrelIcon.png")));
  const QImage picture(QStringLiteral(":/resources/AboutPicture.png"));
  EXPECT_EQ(picture.size(), QSize(120, 90));
  EXPECT_TRUE(picture.hasAlphaChannel());
  EXPECT_EQ(QImage(QStringLiteral(":/resources/VistrelIcon.png")).size(), QSize(32, 32));
  EXPECT_EQ(QtLabel(FBox->Image1)->pixmap().size(), QSize(120, 90));

  // Drawn in the box, the picture's clear pixels show the header band through it.
  const QImage shown = Box()->grab().toImage();
  const QColor band = QtWidget(FBox->Panel1)->palette().color(QPalette::Window);
  EXPECT_NE(band, Box()->palette().color(QPalette::Window)) << "the band should stand out from the box";
  int clear = 0, checked = 0;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 120; ++x) {
      const QColor source = picture.pixelColor(x, y);
      const QColor pixel = shown.pixelColor(x, y);
      if (source.alpha() == 0) {
        ++clear;
        EXPECT_EQ(pixel.rgb(), band.rgb()) << x << "," << y;
      } else if (source.alpha() == 255) {
        ++checked;
        EXPECT_EQ(pixel.rgb(), source.rgb()) << x << "," << y;
      }
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(checked, clear);
}

TEST_F(AboutBoxTest, DrawsItsLinesUnderTheBandAndAboveTheButtonAndItsLinksInBlue) {
  const QImage shown = Box()->grab().toImage();
  const QColor face = Box()->palette().color(QPalette::Window);
  const auto lightness = [&](int x, int y) { return shown.pixelColor(x, y).lightness(); };
  // Each line is a dark row over a light one along the top of its bevel.
  struct Line {
    const char* Name;
    int Left, Right, Top;
  };
  for (const Line& line : {Line{"Bevel1", 0, 344, 90}, Line{"Bevel2", 8, 336, 195}}) {
    SCOPED_TRACE(line.Name);
    for (const int x : {line.Left, (line.Left + line.Right) / 2, line.Right}) {
      EXPECT_LT(lightness(x, line.Top), face.lightness()) << x;
      EXPECT_GT(lightness(x, line.Top + 1), lightness(x, line.Top)) << x;
      EXPECT_EQ(shown.pixelColor(x, line.Top + 2).rgb(), face.rgb()) << x;
    }
  }
  EXPECT_EQ(shown.pixelColor(4, 194).rgb(), face.rgb()) << "Bevel2 is inset from the left edge";

  // Link texts are drawn in blue, role texts in the window's text colour.
  const auto countBlue = [&](const TVOK_Label& label) {
    int blue = 0;
    const QRect area = QtWidget(label)->geometry();
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = shown.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 100 && c.green() < 100) {
          ++blue;
        }
      }
    }
    return blue;
  };
  for (const TVOK_Label* link : {&FBox->Label3, &FBox->Label5, &FBox->Label7}) {
    EXPECT_GT(countBlue(*link), 0);
  }
  for (const TVOK_Label* role : {&FBox->Label2, &FBox->Label4, &FBox->Label6}) {
    EXPECT_EQ(countBlue(*role), 0);
  }
}

TEST_F(AboutBoxTest, OnlyTheCloseButtonTakesTheFocus) {
  const QPushButton* button = QtButton(FBox->CloseButton);
  for (const QWidget* child : Box()->findChildren<QWidget*>()) {
    if (child == button) {
      continue;
    }
    EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
  }
  EXPECT_NE(button->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(button->isDefault());
  EXPECT_FALSE(button->autoDefault());
  QWidget* focused = nullptr;
  bool buttonFocused = false;
  ShowModally([&] {
    focused = Box()->focusWidget();
    buttonFocused = FBox->CloseButton.Focused();
  });
  EXPECT_EQ(focused, button);
  EXPECT_TRUE(buttonFocused);
}

TEST_F(AboutBoxTest, TheCaptionsCloseBoxClosesItToo) {
  bool closed = false;
  const TVOK_ModalResult result = ShowModally([&] {
    FBox->Close();
    closed = !FBox->Visible();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, TVOK_ModalResult::Cancel);
}

// Resting the mouse shows a widget's tooltip in Qt's tooltip: the address, for a link, and
// none elsewhere (AboutTests.cpp clicks the same widgets).
TEST_F(AboutBoxTest, ARestingPointerShowsALinksAddressInQtsTooltip) {
  struct Rest {
    const char* Name;
    QWidget* Widget;
    QString Address;  // empty: no tooltip
  };
  TFrmAbout& box = *FBox;
  const std::vector<Rest> rests = {
      {"Label3", QtWidget(box.Label3), QString::fromStdString(TFrmAbout::ReadmeAddress())},
      {"Label5", QtWidget(box.Label5), QStringLiteral("https://www.mesa3d.org/")},
      {"Label7", QtWidget(box.Label7), QStringLiteral("https://xiph.org/")},
      {"Label2", QtWidget(box.Label2), {}},
      {"Label1", QtWidget(box.Label1), {}},
      {"Image1", QtWidget(box.Image1), {}},
      {"Panel1", QtWidget(box.Panel1), {}},
  };
  std::vector<QString> tips;
  ShowModally([&] {
    for (const Rest& rest : rests) {
      QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), rest.Widget->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(rest.Widget, &help);
      tips.push_back(QToolTip::isVisible() ? PlainText(QToolTip::text()) : QString());
      QToolTip::hideText();
      // Hidden, the tooltip fades out: the next widget's is read once it has gone.
      EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    }
  });
  ASSERT_EQ(tips.size(), rests.size());
  for (std::size_t i = 0; i < rests.size(); ++i) {
    SCOPED_TRACE(rests[i].Name);
    EXPECT_EQ(tips[i], rests[i].Address);
  }
}

TEST_F(AboutBoxTest, AClickThatEndsOffTheLabelOpensNothing) {
  UrlRecorder recorder;
  ShowModally([&] {
    QWidget* link = QtWidget(FBox->Label5);
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, 40));
    QTest::mouseClick(link, Qt::RightButton, {}, QPoint(2, 2));
  });
  EXPECT_TRUE(recorder.Urls().empty());
}

}  // namespace
}  // namespace VOK_Tests
