// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The main window: the drawing panel with its OpenGL presentation, the info strip, the
// menu, the render loop, opening a video and showing its frames.

#include <array>
#include <cstdint>
#include <string>

#include "platform/VOK_Forms.h"
#include "platform/VOK_GL.h"
#include "platform/VOK_GLSurface.h"

class TVOK_TheoraVideo;

// One corner of the quad in panel pixels, and its texture coordinates; both tightly
// packed, since OpenGL reads them as client arrays.
struct TVOK_QuadVertex {
  GLfloat X = 0.0F, Y = 0.0F, Z = 0.0F;
};
struct TVOK_QuadTexCoord {
  GLfloat S = 0.0F, T = 0.0F;
};
static_assert(sizeof(TVOK_QuadVertex) == 12 && sizeof(TVOK_QuadTexCoord) == 8);
using TVOK_QuadVertices = std::array<TVOK_QuadVertex, 4>;
using TVOK_QuadTexCoords = std::array<TVOK_QuadTexCoord, 4>;

class TFrmMain : public TVOK_Form {
public:
  // Creates the components and runs FormCreate.
  TFrmMain();
  ~TFrmMain() override;

  // Height of the info strip under the drawing panel.
  static constexpr int kInfoPanelHeight = 41;
  // Client area at design time: the panel 563 high above the strip.
  static constexpr int kDesignClientWidth = 1134;
  static constexpr int kDesignClientHeight = 563 + kInfoPanelHeight;
  // The pixel format the panel's surface asks for.
  static TVOK_PixelFormatDescriptor PanelPixelFormat();

  // Components.
  TVOK_OpenGLPanel* OGLPanel() { return &FOGLPanel; }
  TVOK_Panel* InfoPanel() { return &FInfoPanel; }
  TVOK_Label* TimeLabel() { return &FTimeLabel; }
  TVOK_Label* FPSLabel() { return &FFPSLabel; }
  TVOK_ProgressBar* Progress() { return &FProgress; }
  TVOK_WindowTimer* RenderTimer() { return &FRenderTimer; }
  TVOK_MainMenu* MainMenu() { return &FMainMenu; }
  TVOK_MenuItem* File1() { return &FFile1; }
  TVOK_MenuItem* Open1() { return &FOpen1; }
  TVOK_MenuItem* N1() { return &FN1; }
  TVOK_MenuItem* Exit1() { return &FExit1; }
  TVOK_MenuItem* Help1() { return &FHelp1; }
  TVOK_MenuItem* About1() { return &FAbout1; }
  TVOK_OpenDialog* OpenDialog() { return &FOpenDialog; }

  // State of the window's presentation and playback.
  TVOK_TheoraVideo* CurrentVideo() const { return FCurrentVideo; }
  bool GLReady() const { return FGLReady; }
  TVOK_HDC PanelDC() const { return FPanelDC; }
  TVOK_HGLRC RenderContext() const { return FRenderContext; }
  GLuint VideoTexture() const { return FVideoTexture; }
  const TVOK_QuadVertices& QuadVertices() const { return FQuadVertices; }
  const TVOK_QuadTexCoords& QuadTexCoords() const { return FQuadTexCoords; }
  bool FirstUpload() const { return FFirstUpload; }
  std::int64_t LastFrame() const { return FLastFrame; }
  // How many times the panel has been drawn and shown. A tick draws only when what the
  // panel must show differs from what it shows: a new frame, a resize, an opening, or the
  // window system's asking for it again; never while the panel is off the screen.
  std::uint64_t PanelDraws() const { return FPanelDraws; }
  // Whether the panel must be drawn again at the next chance.
  bool PanelStale() const { return FPanelStale; }

  // Makes VideoFile (a bare name looked for in the videos folder, or a full path) the
  // video shown. Throws when the file cannot be opened; the render timer then stays stopped.
  void OpenVideo(const std::string& VideoFile);

  void FormCreate(TVOK_Object* Sender);
  void FormResize(TVOK_Object* Sender);
  void RenderTimerTimer(TVOK_Object* Sender);
  void Open1Click(TVOK_Object* Sender);
  void Exit1Click(TVOK_Object* Sender);
  void About1Click(TVOK_Object* Sender);

protected:
  // Builds the components only, without FormCreate: a window whose OpenGL is never set up.
  struct TComponentsOnly {};
  explicit TFrmMain(TComponentsOnly);

private:
  void SetUpComponents();
  void BindEvents();
  void ArrangeClientArea();
  void PlaceFPSLabel();

  // Start-up steps.
  void SetUpOpenGL();

  // OpenGL presentation.
  void SetupPixelFormat();
  void CreateRenderContext();
  void SetFixedState();
  void SetupProjection();
  void ClearFrame();
  void PresentFrame();
  void Begin2D();
  void End2D();
  void DrawQuad();
  void CreateVideoTexture();
  // The widest and tallest texture the OpenGL implementation takes, as it reports it.
  GLint QueryMaxTextureSize();
  void SetVertex(int Vertex, GLfloat X, GLfloat Y, GLfloat Z);
  void SetTexCoord(int Entry, GLfloat S, GLfloat T);
  void SetTexCoords(bool Turned);
  void ClearBuffers();

  // The render tick's steps.
  void PresentChanges();
  void DrawPanel();
  void DrawCurrentVideo();
  void UpdateFPSLabel();
  // Draws the panel again at once where it is on the screen.
  void RedrawPanel();

  // Opening and showing a video.
  void GiveUpCurrentVideo();
  void LoadCurrentVideo(const std::string& VideoFile);
  void ShowOpenedVideo(const std::string& VideoFile);
  void FitWindowToVideo(int W, int H);
  void SetProgressMax(std::int32_t Max);
  void UploadFrame();
  void UploadTexels();

  // Components, in the order of the layout.
  TVOK_MainMenu FMainMenu;
  TVOK_MenuItem FFile1;
  TVOK_MenuItem FOpen1;
  TVOK_MenuItem FN1;
  TVOK_MenuItem FExit1;
  TVOK_MenuItem FHelp1;
  TVOK_MenuItem FAbout1;
  TVOK_OpenGLPanel FOGLPanel;
  TVOK_Panel FInfoPanel;
  TVOK_Label FTimeLabel;
  TVOK_Label FFPSLabel;
  TVOK_ProgressBar FProgress;
  TVOK_WindowTimer FRenderTimer;
  TVOK_OpenDialog FOpenDialog;

  // Presentation and playback.
  TVOK_TheoraVideo* FCurrentVideo = nullptr;  // the window's one reference
  bool FGLReady = false;
  TVOK_HDC FPanelDC = nullptr;
  TVOK_HGLRC FRenderContext = nullptr;
  GLuint FVideoTexture = 0;
  TVOK_QuadVertices FQuadVertices{};
  TVOK_QuadTexCoords FQuadTexCoords{};
  bool FFirstUpload = true;
  std::int64_t FLastFrame = -1;
  bool FPanelStale = true;
  std::uint64_t FPanelDraws = 0;
};

// The main window; set by the program entry.
extern TFrmMain* FrmMain;

// Whether a video file is shown turned a quarter turn: its file-name part, with A to Z
// lowered, is "vistrel.ogv".
bool IsTurnedVideoFile(const std::string& VideoFile);
