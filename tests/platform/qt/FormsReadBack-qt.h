// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the Qt tests read back of Qt's own objects.

#include <QString>

#include <string>
#include <vector>

namespace VOK_Tests {

// The lines a tooltip of this text shows.
std::vector<std::string> ToolTipLines(const QString& Tip);

}  // namespace VOK_Tests
