// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The main window: the drawing panel with its OpenGL presentation, the info strip, the
// menu, the render loop, opening a video and showing its frames.

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <GL/gl.h>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QOpenGLContext;
class QProgressBar;
class QTimer;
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

// The native window of OGLPanel that OpenGL draws into. It is not a widget, so it reports
// clicks itself and asks the panel for its tooltip when the mouse rests on it.
class TOGLPanelWindow final : public QWindow {
  Q_OBJECT
public:
  TOGLPanelWindow();
  // The widget whose tooltip shows over this window.
  void SetToolTipWidget(QWidget* Widget) { FToolTipWidget = Widget; }

signals:
  void Clicked();
  void Exposed();

protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void ShowToolTip();

  QWidget* FToolTipWidget = nullptr;
  QTimer* FToolTipTimer = nullptr;
  QPoint FToolTipPos;  // global position of the resting mouse
  bool FLeftPressed = false;
};

class TFrmMain : public QMainWindow {
  Q_OBJECT
public:
  // Creates the components and runs FormCreate.
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  TFrmMain(const TFrmMain&) = delete;
  TFrmMain& operator=(const TFrmMain&) = delete;

  // Height of the info strip under the drawing panel.
  static constexpr int kInfoPanelHeight = 41;
  // Client area at design time: the panel 563 high above the strip.
  static constexpr int kDesignClientWidth = 1134;
  static constexpr int kDesignClientHeight = 563 + kInfoPanelHeight;

  // Components.
  QWidget* OGLPanel() const { return FOGLPanel; }
  QWidget* InfoPanel() const { return FInfoPanel; }
  QLabel* TimeLabel() const { return FTimeLabel; }
  QLabel* FPSLabel() const { return FFPSLabel; }
  QProgressBar* Progress() const { return FProgress; }
  QTimer* RenderTimer() const { return FRenderTimer; }
  QMenuBar* MainMenu() const;
  QMenu* File1() const { return FFile1; }
  QAction* Open1() const { return FOpen1; }
  QAction* N1() const { return FN1; }
  QAction* Exit1() const { return FExit1; }
  QMenu* Help1() const { return FHelp1; }
  QAction* About1() const { return FAbout1; }
  QFileDialog* OpenDialog() const { return FOpenDialog; }

  // State of the window's presentation and playback.
  TVOK_TheoraVideo* CurrentVideo() const { return FCurrentVideo; }
  bool GLReady() const { return FGLReady; }
  TOGLPanelWindow* PanelDC() const { return FPanelDC; }
  QOpenGLContext* RenderContext() const { return FRenderContext.get(); }
  GLuint VideoTexture() const { return FVideoTexture; }
  const TVOK_QuadVertices& QuadVertices() const { return FQuadVertices; }
  const TVOK_QuadTexCoords& QuadTexCoords() const { return FQuadTexCoords; }
  bool FirstUpload() const { return FFirstUpload; }
  std::int64_t LastFrame() const { return FLastFrame; }

  // Whether the centring of the first showing still waits for the window manager's frame
  // (always, where no window manager frames the window).
  bool CentringWaitsForFrame() const { return FCentreWhenFramed; }

  // The window's hint: the lines of the tooltip, each but the last ended by a carriage return.
  const std::string& Hint() const { return FHint; }

  // The client area is the part below the menu bar: the panel and the strip under it.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int Width);
  void SetClientHeight(int Height);

  // Makes VideoFile (a bare name looked for in the videos folder, or a full path) the
  // video shown. Throws when the file cannot be opened; the render timer then stays stopped.
  void OpenVideo(const std::string& VideoFile);

public slots:
  void FormCreate(QObject* Sender);
  void FormResize(QObject* Sender);
  void RenderTimerTimer(QObject* Sender);
  void Open1Click(QObject* Sender);
  void Exit1Click(QObject* Sender);
  void About1Click(QObject* Sender);

protected:
  // Builds the components only, without FormCreate: a window whose OpenGL is never set up.
  struct TComponentsOnly {};
  TFrmMain(TComponentsOnly, QWidget* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CreateComponents();
  void CreateMainMenu();
  void CreateClientArea();
  void CreateInfoPanel();
  void CreateRenderTimer();
  void CreateOpenDialog();
  void HideFileNameCompletion();
  void ArrangeClientArea(QSize Client);
  void PlaceFPSLabel();
  int MenuBarHeight() const;
  int MenuBarHeight(int WindowWidth) const;
  void CentreOnDesktop();
  void CentreOnceFramed();

  // Start-up steps.
  void RunFormCreate();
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
  void QueryMaxTextureSize();
  void SetVertex(int Vertex, GLfloat X, GLfloat Y, GLfloat Z);
  void SetTexCoord(int Entry, GLfloat S, GLfloat T);
  void SetTexCoords(bool Turned);
  int PanelPixelWidth() const;
  int PanelPixelHeight() const;
  void KeepContextCurrent();
  void PaintStoppedPanel();

  // The render tick's steps.
  void RunTick();
  void DrawCurrentVideo();
  void UpdateFPSLabel();

  // Opening and showing a video.
  void GiveUpCurrentVideo();
  void LoadCurrentVideo(const std::string& VideoFile);
  void ShowOpenedVideo(const std::string& VideoFile);
  void FitWindowToVideo(int W, int H);
  void FitRestoredPlacement(int W, int H);
  QPoint FittedTopLeft(QPoint TopLeft, QSize Client, int W, int H) const;
  void TakeRestoredPlacement();
  void SetHint(const std::string& Hint);
  void SetProgressMax(std::int32_t Max);
  void SetProgressPosition(std::int32_t Position);
  void UploadFrame();
  void UploadTexels();

  // Components.
  QWidget* FClientArea = nullptr;
  QWidget* FOGLPanel = nullptr;
  QWidget* FInfoPanel = nullptr;
  QLabel* FTimeLabel = nullptr;
  QLabel* FFPSLabel = nullptr;
  QProgressBar* FProgress = nullptr;
  QTimer* FRenderTimer = nullptr;
  QMenu* FFile1 = nullptr;
  QAction* FOpen1 = nullptr;
  QAction* FN1 = nullptr;
  QAction* FExit1 = nullptr;
  QMenu* FHelp1 = nullptr;
  QAction* FAbout1 = nullptr;
  QFileDialog* FOpenDialog = nullptr;
  TOGLPanelWindow* FOGLPanelWindow = nullptr;  // owned by FOGLPanel

  // Presentation and playback.
  TVOK_TheoraVideo* FCurrentVideo = nullptr;  // the window's one reference
  bool FGLReady = false;
  TOGLPanelWindow* FPanelDC = nullptr;
  std::unique_ptr<QOpenGLContext> FRenderContext;
  GLuint FVideoTexture = 0;
  // The widest and tallest texture the OpenGL implementation takes, as it reports it;
  // 0 until OpenGL is set up.
  GLint FMaxTextureSize = 0;
  TVOK_QuadVertices FQuadVertices{};
  TVOK_QuadTexCoords FQuadTexCoords{};
  bool FFirstUpload = true;
  std::int64_t FLastFrame = -1;
  std::string FHint;

  // A tick that reports an error runs a message box, whose loop would tick again.
  bool FInTick = false;
  bool FCentred = false;
  // Centred once more when the window manager has framed the window, by its outer size.
  bool FCentreWhenFramed = false;
  // The geometry, menu bar and client area, that a window fitted while maximised takes
  // when it is restored.
  std::optional<QRect> FRestoredPlacement;
};

// The main window; set by the program entry.
extern TFrmMain* FrmMain;

// Whether a video file is shown turned a quarter turn: its file-name part, with A to Z
// lowered, is "vistrel.ogv".
bool IsTurnedVideoFile(const std::string& VideoFile);
