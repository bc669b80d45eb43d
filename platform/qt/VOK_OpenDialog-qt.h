// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The open-file dialog on Qt: a QFileDialog of the form's window.

#include "platform/VOK_Forms.h"

class QFileDialog;

QFileDialog* QtFileDialog(TVOK_OpenDialog& Dialog);
const QFileDialog* QtFileDialog(const TVOK_OpenDialog& Dialog);
