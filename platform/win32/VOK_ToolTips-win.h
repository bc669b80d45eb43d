// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The hints on Win32: one tooltip window per form, with a tool for every control that
// shows a hint (its own, or the nearest one up its parents).

#include <windows.h>

#include <string>

struct TWin32ControlNative;
class TVOK_Form;
class TWin32FormNative;

// The text a tooltip shows for a hint: its lines (VOK_HintLines) joined by CR LF.
std::string VOK_ToolTipText(const std::string& Hint);

// The tooltip window of a form.
HWND VOK_FormToolTip(const TVOK_Form& Form);

// Makes the tooltip window of a form.
HWND VOK_CreateToolTip(HWND Form);

// Gives Native and the controls below it the tools their hints make in their form's
// tooltip, after a hint changed or a control was made.
void VOK_RefreshTools(const TWin32ControlNative& Native);
// Takes a control's tool out of its form's tooltip, as the control goes.
void VOK_RemoveTool(const TWin32ControlNative& Native);

// A tooltip stays up for the application's hint hide pause.
void VOK_KeepHintHidePause(const TWin32FormNative& Form);
// No tooltip shows while a menu of the form is open.
void VOK_SuspendToolTip(const TWin32FormNative& Form, bool Suspended);
