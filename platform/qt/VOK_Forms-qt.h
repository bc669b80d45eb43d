// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Qt side of the class library, one header per concern: what each component is made of
// on Qt, for the Linux tests, which reach the widgets through it.

#include "platform/qt/VOK_Controls-qt.h"
#include "platform/qt/VOK_Form-qt.h"
#include "platform/qt/VOK_GLSurface-qt.h"
#include "platform/qt/VOK_Menu-qt.h"
#include "platform/qt/VOK_Native-qt.h"
#include "platform/qt/VOK_OpenDialog-qt.h"
#include "platform/qt/VOK_OpenGLPanel-qt.h"
#include "platform/qt/VOK_PanelWindow-qt.h"
#include "platform/qt/VOK_WindowTimer-qt.h"
