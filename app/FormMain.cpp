// SPDX-License-Identifier: BSD-3-Clause
#include "app/FormMain.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QPalette>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

TFrmMain* FrmMain = nullptr;

namespace {

// Places inside the info strip, for the design width of the client area.
constexpr int kLabelTop = 26;
constexpr int kTimeLabelLeft = 8;
constexpr int kFPSLabelRightMargin = 8;  // the label's right edge from the strip's right side
constexpr int kProgressLeft = 8;
constexpr int kProgressTop = 8;
constexpr int kProgressHeight = 17;
constexpr int kProgressRightMargin = TFrmMain::kDesignClientWidth - kProgressLeft - 1116;

constexpr int kRenderInterval = 1;  // milliseconds
constexpr int kHintHidePause = 10000;

// The videos folder beside the executable, without a trailing separator.
QString DialogFolder() {
  std::string folder = AppFolder();
  while (!folder.empty() && folder.back() == '/') {
    folder.pop_back();
  }
  return QFile::decodeName(QByteArray::fromStdString(folder + "/videos"));
}

void ReportUnknownError() { Application->ShowErrorMessage("An unknown error occurred"); }

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : TFrmMain(TComponentsOnly{}, parent) { FormCreate(this); }

TFrmMain::TFrmMain(TComponentsOnly, QWidget* parent) : QMainWindow(parent) { CreateComponents(); }

TFrmMain::~TFrmMain() = default;

QMenuBar* TFrmMain::MainMenu() const { return qobject_cast<QMenuBar*>(menuWidget()); }

// ---------------------------------------------------------------------------------------
// Components

void TFrmMain::CreateComponents() {
  setWindowTitle(QStringLiteral(" "));
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
  font.setPointSize(8);
  setFont(font);

  CreateMainMenu();
  CreateClientArea();
  CreateRenderTimer();
  CreateOpenDialog();

  resize(kDesignClientWidth, kDesignClientHeight + MenuBarHeight());
  ArrangeClientArea(QSize(ClientWidth(), ClientHeight()));
}

void TFrmMain::CreateMainMenu() {
  QMenuBar* mainMenu = menuBar();
  FFile1 = mainMenu->addMenu(QStringLiteral("File"));
  FOpen1 = FFile1->addAction(QStringLiteral("Open"));
  FN1 = FFile1->addSeparator();
  FExit1 = FFile1->addAction(QStringLiteral("Exit"));
  FHelp1 = mainMenu->addMenu(QStringLiteral("Help"));
  FAbout1 = FHelp1->addAction(QStringLiteral("About"));
  connect(FOpen1, &QAction::triggered, this, [this] { Open1Click(FOpen1); });
  connect(FExit1, &QAction::triggered, this, [this] { Exit1Click(FExit1); });
  // Nothing the About box raises may cross the event loop.
  connect(FAbout1, &QAction::triggered, this, [this] {
    try {
      About1Click(FAbout1);
    } catch (const std::exception& error) {
      Application->ShowException(error);
    } catch (...) {
      ReportUnknownError();
    }
  });
}

void TFrmMain::CreateClientArea() {
  FClientArea = new QWidget(this);
  setCentralWidget(FClientArea);
  FClientArea->installEventFilter(this);

  FOGLPanelWindow = new TOGLPanelWindow();
  FOGLPanel = QWidget::createWindowContainer(FOGLPanelWindow, FClientArea);
  FOGLPanel->setAutoFillBackground(true);
  QPalette black = FOGLPanel->palette();
  black.setColor(QPalette::Window, Qt::black);
  FOGLPanel->setPalette(black);
  FOGLPanelWindow->SetToolTipWidget(FOGLPanel);
  connect(FOGLPanelWindow, &TOGLPanelWindow::Clicked, this, [this] { Open1Click(FOGLPanel); });
  connect(FOGLPanelWindow, &TOGLPanelWindow::Exposed, this, [this] { PaintStoppedPanel(); });

  CreateInfoPanel();
}

void TFrmMain::CreateInfoPanel() {
  FInfoPanel = new QWidget(FClientArea);
  FTimeLabel = new QLabel(QStringLiteral("00:00 / 00:00"), FInfoPanel);
  FFPSLabel = new QLabel(QStringLiteral("60 fps"), FInfoPanel);
  FFPSLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  FProgress = new QProgressBar(FInfoPanel);
  FProgress->setRange(0, 100);
  FProgress->setValue(0);
  FProgress->setTextVisible(false);
  FTimeLabel->adjustSize();
  FFPSLabel->adjustSize();
}

void TFrmMain::CreateRenderTimer() {
  FRenderTimer = new QTimer(this);
  FRenderTimer->setInterval(kRenderInterval);
  FRenderTimer->setTimerType(Qt::PreciseTimer);
  connect(FRenderTimer, &QTimer::timeout, this, [this] { RenderTimerTimer(FRenderTimer); });
  FRenderTimer->start();
}

void TFrmMain::CreateOpenDialog() {
  FOpenDialog = new QFileDialog(this);
  FOpenDialog->setNameFilter(QStringLiteral("Theora (*.ogv)"));
  // Like the platform's default: a typed name need not exist.
  FOpenDialog->setFileMode(QFileDialog::AnyFile);
  FOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
}

// The panel fills the client area above the strip; in the strip the time label keeps its
// place from the left, the FPS label its right edge from the right, and the progress bar
// stretches between its two margins.
void TFrmMain::ArrangeClientArea(QSize Client) {
  const int width = Client.width();
  const int height = Client.height();
  const int infoTop = height - kInfoPanelHeight;
  FOGLPanel->setGeometry(0, 0, width, std::max(0, infoTop));
  FInfoPanel->setGeometry(0, infoTop, width, kInfoPanelHeight);
  FProgress->setGeometry(kProgressLeft, kProgressTop, std::max(0, width - kProgressLeft - kProgressRightMargin),
                         kProgressHeight);
  FTimeLabel->move(kTimeLabelLeft, kLabelTop);
  PlaceFPSLabel();
}

void TFrmMain::PlaceFPSLabel() {
  FFPSLabel->adjustSize();
  FFPSLabel->move(FInfoPanel->width() - kFPSLabelRightMargin - FFPSLabel->width(), kLabelTop);
}

// The height the main window's layout gives the menu bar at the window's width.
int TFrmMain::MenuBarHeight() const { return MenuBarHeight(width()); }

int TFrmMain::MenuBarHeight(int WindowWidth) const {
  const QMenuBar* mainMenu = MainMenu();
  if (mainMenu == nullptr || mainMenu->isHidden()) {
    return 0;
  }
  int height = mainMenu->heightForWidth(std::max(WindowWidth, mainMenu->minimumWidth()));
  if (height < 0) {
    height = mainMenu->sizeHint().height();
  }
  return std::clamp(height, std::max(0, mainMenu->minimumSizeHint().height()), mainMenu->maximumHeight());
}

// While the window is hidden its layout waits for the showing, so the client area is
// worked out from the window's size.
int TFrmMain::ClientWidth() const { return isVisible() ? FClientArea->width() : width(); }

int TFrmMain::ClientHeight() const { return isVisible() ? FClientArea->height() : height() - MenuBarHeight(); }

// A visible window lays out and resizes its client area at once, which runs FormResize;
// a hidden one defers its resize events to its showing, so the same is done here.
void TFrmMain::SetClientWidth(int Width) {
  resize(Width, height());
  if (!isVisible()) {
    ArrangeClientArea(QSize(ClientWidth(), ClientHeight()));
    FormResize(this);
  }
}

void TFrmMain::SetClientHeight(int Height) {
  resize(width(), Height + MenuBarHeight());
  if (!isVisible()) {
    ArrangeClientArea(QSize(ClientWidth(), ClientHeight()));
    FormResize(this);
  }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FClientArea && event->type() == QEvent::Resize) {
    ArrangeClientArea(static_cast<QResizeEvent*>(event)->size());
    FormResize(this);
  }
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    CentreOnceFramed();
  }
  return QMainWindow::eventFilter(watched, event);
}

// Centred on the desktop when first shown. Until a window manager has framed the window
// its outer size is not known, so it is centred again once the frame is there.
void TFrmMain::showEvent(QShowEvent* event) {
  if (!FCentred && !event->spontaneous()) {
    FCentred = true;
    FCentreWhenFramed = true;
    CentreOnDesktop();
    // The frame is there by the time the framed window is exposed; its position, the
    // outer one, does not change, so no move event tells.
    if (windowHandle() != nullptr) {
      windowHandle()->installEventFilter(this);
    }
  }
  QMainWindow::showEvent(event);
}

void TFrmMain::CentreOnceFramed() {
  if (!FCentreWhenFramed) {
    return;
  }
  QWindow* window = windowHandle();
  if (window == nullptr || window->frameMargins().isNull()) {
    return;
  }
  FCentreWhenFramed = false;
  window->removeEventFilter(this);
  CentreOnDesktop();
}

void TFrmMain::CentreOnDesktop() {
  const QScreen* desktop = screen();
  if (desktop == nullptr) {
    return;
  }
  const QRect area = desktop->geometry();
  const QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// ---------------------------------------------------------------------------------------
// Start-up

void TFrmMain::FormCreate(QObject* /*Sender*/) {
  try {
    RunFormCreate();
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    ReportUnknownError();
  }
}

void TFrmMain::RunFormCreate() {
  Application->SetTitle("Vistrel");
  setWindowTitle(QStringLiteral(" Vistrel"));
  Application->SetHintHidePause(kHintHidePause);
  CountFramesOnOpen = true;
  FPanelDC = FOGLPanelWindow;
  SetUpOpenGL();
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  // A frame the texture cannot hold could never be shown: such a video is refused before
  // anything is decoded or allocated for it. Without an answer from OpenGL no limit is set.
  if (FMaxTextureSize > 0) {
    VideoManager->SetMaxFrameSize(static_cast<std::uint32_t>(FMaxTextureSize));
  }
  FOpenDialog->setDirectory(DialogFolder());
  OpenVideo("Vistrel.ogv");
  TimerSystem->ResetFPS();
}

void TFrmMain::SetUpOpenGL() {
  LoadGLLibraries("libGL.so.1", "libGLU.so.1");
  SetupPixelFormat();
  CreateRenderContext();
  SetFixedState();
  FGLReady = true;
  SetupProjection();
  GL().glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
  ClearFrame();
  PresentFrame();
  CreateVideoTexture();
  QueryMaxTextureSize();
}

void TFrmMain::FormResize(QObject* /*Sender*/) {
  if (FGLReady) {
    SetupProjection();
  }
}

// ---------------------------------------------------------------------------------------
// The render tick

void TFrmMain::RenderTimerTimer(QObject* /*Sender*/) {
  if (FInTick) {
    return;
  }
  FInTick = true;
  try {
    RunTick();
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    ReportUnknownError();
  }
  FInTick = false;
}

void TFrmMain::RunTick() {
  if (FGLReady) {
    KeepContextCurrent();
    ClearFrame();  // reads the clock first: TimerSystem->Update()
    if (FCurrentVideo != nullptr) {
      DrawCurrentVideo();
    }
    PresentFrame();
  } else {
    // OpenGL never came up: the clock still runs for the videos.
    TimerSystem->Update();
  }
  if (VideoManager) {
    VideoManager->UpdateAll(static_cast<double>(TimerSystem->DeltaTime()));
  }
  UpdateFPSLabel();
}

void TFrmMain::DrawCurrentVideo() {
  Begin2D();
  UploadFrame();
  DrawQuad();
  End2D();
}

void TFrmMain::UpdateFPSLabel() {
  const QString text = QString::number(TimerSystem->FPS()) + QStringLiteral(" FPS");
  if (FFPSLabel->text() == text) {
    return;
  }
  FFPSLabel->setText(text);
  PlaceFPSLabel();
}

// ---------------------------------------------------------------------------------------
// Menu commands

void TFrmMain::Open1Click(QObject* /*Sender*/) {
  try {
    const int answer = FOpenDialog->exec();
    HideFileNameCompletion();
    if (answer != QDialog::Accepted) {
      return;
    }
    const QStringList files = FOpenDialog->selectedFiles();
    if (files.isEmpty()) {
      return;
    }
    OpenVideo(QFile::encodeName(files.first()).toStdString());
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    ReportUnknownError();
  }
}

// The file name field's completion list can still be up when a typed name is confirmed
// with Enter; it would stay over the picture after the dialog has gone.
void TFrmMain::HideFileNameCompletion() {
  for (const QCompleter* completer : FOpenDialog->findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) {
      completer->popup()->hide();
    }
  }
}

void TFrmMain::Exit1Click(QObject* /*Sender*/) { close(); }
