// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Win32 side of the class library in one include, for the Windows tests, which reach
// the real window handles through it: every kind's native (VOK_WindowHandle is each
// control's window) and the accessors of what the natives keep.

#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_Controls-win.h"
#include "platform/win32/VOK_Form-win.h"
#include "platform/win32/VOK_Image-win.h"
#include "platform/win32/VOK_Menu-win.h"
#include "platform/win32/VOK_MessageLoop-win.h"
#include "platform/win32/VOK_Native-win.h"
#include "platform/win32/VOK_OpenDialog-win.h"
#include "platform/win32/VOK_Panels-win.h"
#include "platform/win32/VOK_TextControls-win.h"
#include "platform/win32/VOK_ToolTips-win.h"
#include "platform/win32/VOK_WindowProc-win.h"
#include "platform/win32/VOK_WindowTimer-win.h"
