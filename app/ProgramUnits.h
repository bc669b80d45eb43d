// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The start-up of the program's units in their fixed order, before any window exists,
// and their finalisation in the reverse order, while the windows still exist.

#include <string>

void StartProgramUnits();
// As StartProgramUnits, with the application folder taken from ExecutablePath.
void StartProgramUnitsFrom(const std::string& ExecutablePath);
void FinishProgramUnits();
