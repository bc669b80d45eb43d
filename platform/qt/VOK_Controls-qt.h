// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The controls on Qt: each is a widget in its parent's client area, which reports its clicks
// (a left press and release both on it) to the control. The accessors here give the widgets
// behind the controls to the Qt side's own code and to the tests.

#include "platform/VOK_Forms.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// A control's widget, to act on through a component that may change, or to read.
QWidget* QtWidget(TVOK_Control& Control);
const QWidget* QtWidget(const TVOK_Control& Control);
// What the tests only read.
const QWidget* QtClientArea(const TVOK_Container& Container);
const QLabel* QtLabel(const TVOK_Label& Label);
const QLabel* QtLabel(const TVOK_Image& Image);
const QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar);
const QPushButton* QtButton(const TVOK_Button& Button);
