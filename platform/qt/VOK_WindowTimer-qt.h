// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The window timer on Qt: a precise QTimer of the form's window, running while the timer is
// enabled with an interval above zero.

#include "platform/VOK_Forms.h"

class QTimer;

const QTimer* QtTimer(const TVOK_WindowTimer& Timer);
