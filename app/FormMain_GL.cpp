// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL presentation: the panel's surface and context, the fixed drawing state, the
// projection that follows the panel, the frame texture and the textured quad.

#include <cstdint>
#include <vector>

#include "app/FormMain.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"

namespace {

// GL_ALL_ATTRIB_BITS as OpenGL 1.1 defines it: every attribute group of that version.
constexpr GLbitfield kAllAttribBits = 0x000FFFFF;
constexpr int kBlankTextureSize = 32;

const TVOK_QuadTexCoords kNormalTexCoords{{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
// Each corner takes the coordinates of the next corner of the normal fill.
const TVOK_QuadTexCoords kTurnedTexCoords{{{1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 0.0F}}};

}  // namespace

// ---------------------------------------------------------------------------------------
// Surface and context

// Double-buffered RGBA with a stencil buffer; no depth, alpha, accumulation or auxiliary
// bits are asked for.
TVOK_PixelFormatDescriptor TFrmMain::PanelPixelFormat() {
  TVOK_PixelFormatDescriptor descriptor;
  descriptor.nSize = sizeof(TVOK_PixelFormatDescriptor);
  descriptor.nVersion = 1;
  descriptor.dwFlags = kPFD_DRAW_TO_WINDOW | kPFD_SUPPORT_OPENGL | kPFD_DOUBLEBUFFER;
  descriptor.iPixelType = kPFD_TYPE_RGBA;
  descriptor.cColorBits = 32;
  descriptor.cStencilBits = 8;
  descriptor.iLayerType = kPFD_MAIN_PLANE;
  return descriptor;
}

void TFrmMain::SetupPixelFormat() {
  const TVOK_PixelFormatDescriptor descriptor = PanelPixelFormat();
  const int format = ChooseSurfacePixelFormat(FPanelDC, descriptor);
  SetSurfacePixelFormat(FPanelDC, format, descriptor);
}

void TFrmMain::CreateRenderContext() {
  FRenderContext = CreateSurfaceContext(FPanelDC);
  MakeGLContextCurrent(FPanelDC, FRenderContext, true);
}

// ---------------------------------------------------------------------------------------
// Drawing state and projection

void TFrmMain::SetFixedState() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glEnable(GL_TEXTURE_2D);
  gl.glShadeModel(GL_SMOOTH);
  gl.glClearDepth(1.0);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LESS);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
}

void TFrmMain::SetupProjection() {
  if (!FGLReady) {
    return;
  }
  KeepSurfaceContextCurrent(FPanelDC, FRenderContext);
  const TVOK_GLEntryPoints& gl = GL();
  const int width = FOGLPanel.PixelWidth();
  const int height = FOGLPanel.PixelHeight();
  gl.glViewport(0, 0, width, height);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  // With floating-point exceptions masked a panel of height 0 gives an infinite or NaN
  // ratio, which raises nothing.
  const double aspect = static_cast<double>(static_cast<long double>(width) / static_cast<long double>(height));
  gl.gluPerspective(45.0, aspect, 1.0, 4000.0);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  const auto w = static_cast<GLfloat>(width);
  const auto h = static_cast<GLfloat>(height);
  SetVertex(0, 0.0F, 0.0F, 0.0F);
  SetVertex(1, w, 0.0F, 0.0F);
  SetVertex(2, w, h, 0.0F);
  SetVertex(3, 0.0F, h, 0.0F);
}

void TFrmMain::CreateVideoTexture() {
  const TVOK_GLEntryPoints& gl = GL();
  // Rows go to OpenGL tightly packed, straight from a video's RGB buffer.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glGenTextures(1, &FVideoTexture);
  gl.glBindTexture(GL_TEXTURE_2D, FVideoTexture);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  const std::vector<std::uint8_t> black(kBlankTextureSize * kBlankTextureSize * 3, 0);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kBlankTextureSize, kBlankTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                  black.data());
}

// Asked once: the limit does not change while the context lives.
GLint TFrmMain::QueryMaxTextureSize() {
  GLint size = 0;
  GL().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// ---------------------------------------------------------------------------------------
// Each tick

void TFrmMain::ClearFrame() {
  TimerSystem->Update();
  ClearBuffers();
}

void TFrmMain::ClearBuffers() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.glLoadIdentity();
}

void TFrmMain::PresentFrame() { SwapSurfaceBuffers(FPanelDC); }

void TFrmMain::Begin2D() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glDisable(GL_DEPTH_TEST);
  gl.glPushAttrib(kAllAttribBits);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glPushMatrix();
  gl.glLoadIdentity();
  gl.glOrtho(0.0, FOGLPanel.PixelWidth(), 0.0, FOGLPanel.PixelHeight(), -1.0, 1.0);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadIdentity();
}

void TFrmMain::DrawQuad() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glEnableClientState(GL_VERTEX_ARRAY);
  gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.glVertexPointer(3, GL_FLOAT, 0, FQuadVertices.data());
  gl.glTexCoordPointer(2, GL_FLOAT, 0, FQuadTexCoords.data());
  gl.glDrawArrays(GL_QUADS, 0, 4);
  gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.glDisableClientState(GL_VERTEX_ARRAY);
}

void TFrmMain::End2D() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glPopMatrix();
  gl.glMatrixMode(GL_PROJECTION);
  gl.glPopMatrix();
  gl.glPopAttrib();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------------------------------
// The quad's arrays

void TFrmMain::SetVertex(int Vertex, GLfloat X, GLfloat Y, GLfloat Z) { FQuadVertices.at(Vertex) = {X, Y, Z}; }

void TFrmMain::SetTexCoord(int Entry, GLfloat S, GLfloat T) { FQuadTexCoords.at(Entry) = {S, T}; }

void TFrmMain::SetTexCoords(bool Turned) {
  const TVOK_QuadTexCoords& fill = Turned ? kTurnedTexCoords : kNormalTexCoords;
  for (int entry = 0; entry < 4; ++entry) {
    SetTexCoord(entry, fill.at(entry).S, fill.at(entry).T);
  }
}
