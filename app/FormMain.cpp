// SPDX-License-Identifier: BSD-3-Clause
#include "app/FormMain.h"

#include <algorithm>
#include <memory>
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

constexpr unsigned kRenderInterval = 1;  // milliseconds
constexpr int kHintHidePause = 10000;

// The videos folder beside the executable, without a trailing separator.
std::string DialogFolder() {
  std::string folder = VideosFolder();
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
    folder.pop_back();
  }
  return folder;
}

}  // namespace

TFrmMain::TFrmMain() : TFrmMain(TComponentsOnly{}) { Created(); }

TFrmMain::TFrmMain(TComponentsOnly)
    : TVOK_Form(TVOK_BorderStyle::Sizeable),
      FMainMenu(*this),
      FFile1(FMainMenu, "File"),
      FOpen1(FFile1, "Open"),
      FN1(FFile1, "-"),
      FExit1(FFile1, "Exit"),
      FHelp1(FMainMenu, "Help"),
      FAbout1(FHelp1, "About"),
      FOGLPanel(*this),
      FInfoPanel(*this),
      FTimeLabel(FInfoPanel),
      FFPSLabel(FInfoPanel),
      FProgress(FInfoPanel),
      FRenderTimer(*this),
      FOpenDialog(*this) {
  SetUpComponents();
  BindEvents();
}

TFrmMain::~TFrmMain() = default;

// ---------------------------------------------------------------------------------------
// Components

void TFrmMain::SetUpComponents() {
  SetCaption(" ");
  SetCentredOnDesktop(true);
  FOGLPanel.SetColor(TVOK_Color::Black);
  FTimeLabel.SetCaption("00:00 / 00:00");
  FFPSLabel.SetAlignment(TVOK_Alignment::RightJustify);
  FFPSLabel.SetCaption("60 fps");
  FProgress.SetRange(0, 100);
  FProgress.SetPosition(0);
  FRenderTimer.SetInterval(kRenderInterval);
  FOpenDialog.SetFilter("Theora (*.ogv)|*.ogv");
  SetClientWidth(kDesignClientWidth);
  SetClientHeight(kDesignClientHeight);
  ArrangeClientArea();
}

void TFrmMain::BindEvents() {
  OnCreate = [this](TVOK_Object* Sender) { FormCreate(Sender); };
  // The layout follows the client area before the handler sees the new size.
  OnResize = [this](TVOK_Object* Sender) {
    ArrangeClientArea();
    FormResize(Sender);
  };
  FOGLPanel.OnClick = [this](TVOK_Object* Sender) { Open1Click(Sender); };
  FOGLPanel.OnPaint = [this](TVOK_Object* /*Sender*/) { RedrawPanel(); };
  FRenderTimer.OnTimer = [this](TVOK_Object* Sender) { RenderTimerTimer(Sender); };
  FOpen1.OnClick = [this](TVOK_Object* Sender) { Open1Click(Sender); };
  FExit1.OnClick = [this](TVOK_Object* Sender) { Exit1Click(Sender); };
  FAbout1.OnClick = [this](TVOK_Object* Sender) { About1Click(Sender); };
}

// The panel fills the client area above the strip; in the strip the time label keeps its
// place from the left, the FPS label its right edge from the right, and the progress bar
// stretches between its two margins.
void TFrmMain::ArrangeClientArea() {
  const int width = ClientWidth();
  const int infoTop = ClientHeight() - kInfoPanelHeight;
  FOGLPanel.SetBounds(0, 0, width, std::max(0, infoTop));
  FInfoPanel.SetBounds(0, infoTop, width, kInfoPanelHeight);
  FProgress.SetBounds(kProgressLeft, kProgressTop, std::max(0, width - kProgressLeft - kProgressRightMargin),
                      kProgressHeight);
  FTimeLabel.SetBounds(kTimeLabelLeft, kLabelTop, FTimeLabel.Width(), FTimeLabel.Height());
  PlaceFPSLabel();
}

void TFrmMain::PlaceFPSLabel() {
  FFPSLabel.SetBounds(FInfoPanel.Width() - kFPSLabelRightMargin - FFPSLabel.Width(), kLabelTop, FFPSLabel.Width(),
                      FFPSLabel.Height());
}

// ---------------------------------------------------------------------------------------
// Start-up

void TFrmMain::FormCreate(TVOK_Object* /*Sender*/) {
  Application->SetTitle("Vistrel");
  SetCaption(" Vistrel");
  Application->SetHintHidePause(kHintHidePause);
  CountFramesOnOpen = true;
  FPanelDC = GetPanelDC(FOGLPanel);
  SetUpOpenGL();
  const GLint maxTextureSize = QueryMaxTextureSize();
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  // A frame the texture cannot hold could never be shown: such a video is refused before
  // anything is decoded or allocated for it. Without an answer from OpenGL no limit is set.
  if (maxTextureSize > 0) {
    VideoManager->SetMaxFrameSize(static_cast<std::uint32_t>(maxTextureSize));
  }
  FOpenDialog.SetInitialDir(DialogFolder());
  OpenVideo("Vistrel.ogv");
  TimerSystem->ResetFPS();
}

void TFrmMain::SetUpOpenGL() {
  LoadGLLibraries("OpenGL32.dll", "GLU32.dll");
  SetupPixelFormat();
  CreateRenderContext();
  SetFixedState();
  FGLReady = true;
  SetupProjection();
  GL().glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
  ClearFrame();
  PresentFrame();
  CreateVideoTexture();
}

void TFrmMain::FormResize(TVOK_Object* /*Sender*/) {
  if (FGLReady) {
    SetupProjection();
    FPanelStale = true;
  }
}

// ---------------------------------------------------------------------------------------
// The render tick

// Every tick reads the clock, advances the videos and refreshes the meter; it draws only
// what changed, as the panel keeps what was drawn last.
void TFrmMain::RenderTimerTimer(TVOK_Object* /*Sender*/) {
  TimerSystem->Update();
  if (FGLReady) {
    PresentChanges();
  }
  if (VideoManager) {
    VideoManager->UpdateAll(static_cast<double>(TimerSystem->DeltaTime()));
  }
  UpdateFPSLabel();
}

// Off the screen nothing is uploaded or drawn; the panel is drawn afresh when it is back.
void TFrmMain::PresentChanges() {
  if (!FOGLPanel.OnScreen()) {
    FPanelStale = true;
    return;
  }
  const bool newFrame = FCurrentVideo != nullptr && FCurrentVideo->CurrentFrame() != FLastFrame;
  if (!newFrame && !FPanelStale) {
    return;
  }
  DrawPanel();
}

// Clears the panel, draws the current video's frame (uploading it first when it is new)
// and shows the result; black without a video.
void TFrmMain::DrawPanel() {
  KeepSurfaceContextCurrent(FPanelDC, FRenderContext);
  ClearBuffers();
  if (FCurrentVideo != nullptr) {
    DrawCurrentVideo();
  }
  PresentFrame();
  FPanelStale = !FOGLPanel.ShownSettled();
  ++FPanelDraws;
}

void TFrmMain::DrawCurrentVideo() {
  Begin2D();
  UploadFrame();
  DrawQuad();
  End2D();
}

// For the window system, which lost what the panel showed or shows it anew, and for an
// opening that failed: the panel is drawn again at once, whether the render loop runs or
// not (black while no video is current).
void TFrmMain::RedrawPanel() {
  FPanelStale = true;
  if (FGLReady && FOGLPanel.OnScreen()) {
    DrawPanel();
  }
}

void TFrmMain::UpdateFPSLabel() {
  const std::string text = std::to_string(TimerSystem->FPS()) + " FPS";
  if (FFPSLabel.Caption() == text) {
    return;
  }
  FFPSLabel.SetCaption(text);
  PlaceFPSLabel();
}

// ---------------------------------------------------------------------------------------
// Menu commands

void TFrmMain::Open1Click(TVOK_Object* /*Sender*/) {
  if (FOpenDialog.Execute()) {
    OpenVideo(FOpenDialog.FileName());
  }
}

void TFrmMain::Exit1Click(TVOK_Object* /*Sender*/) { Close(); }
