// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The OpenGL panel on Qt: its native window in a window container widget.

#include "platform/VOK_Forms.h"
#include "platform/VOK_GLSurface.h"

// The panel's device context, as GetPanelDC gives it.
TVOK_HDC QtPanelDC(TVOK_OpenGLPanel& Panel);
