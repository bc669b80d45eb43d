// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The window manager helpers of tests/support, named as the tests in VOK_Tests use them.

#include "tests/support/WindowManager.h"

namespace VOK_Tests {

using guitest::PlaceOuter;
using guitest::UnderWindowManager;
using guitest::WaitUntilCentred;
using guitest::WaitUntilFramed;

}  // namespace VOK_Tests
