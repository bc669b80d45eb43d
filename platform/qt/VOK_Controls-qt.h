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

QWidget* QtWidget(TVOK_Control& Control);
const QWidget* QtWidget(const TVOK_Control& Control);
QWidget* QtClientArea(TVOK_Container& Container);
const QWidget* QtClientArea(const TVOK_Container& Container);
QLabel* QtLabel(TVOK_Label& Label);
const QLabel* QtLabel(const TVOK_Label& Label);
QLabel* QtLabel(TVOK_Image& Image);
const QLabel* QtLabel(const TVOK_Image& Image);
QProgressBar* QtProgressBar(TVOK_ProgressBar& Bar);
const QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar);
QPushButton* QtButton(TVOK_Button& Button);
const QPushButton* QtButton(const TVOK_Button& Button);
