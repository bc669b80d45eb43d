// SPDX-License-Identifier: BSD-3-Clause
// What the programs' manifest gives the core on Windows: UTF-8 as the active code page.

#include <windows.h>

#include <gtest/gtest.h>

namespace VOK_Tests {

namespace {

// ----- Byte strings: the manifest makes UTF-8 the active code page.

TEST(WindowsCodePage, IsUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

}  // namespace

}  // namespace VOK_Tests
