// SPDX-License-Identifier: BSD-3-Clause
// The Windows resources as Windows reads them: the icon group and its icons, the About
// picture and the version information of every program that carries the resource script
// (this test program and, once it is built, vistrel.exe), each loaded as a data file; and
// the manifest, embedded once in each, as this running process gets it from Windows.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VOK_Version.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempFolder.h"

namespace VOK_Tests {
namespace {

std::string WindowsPath(const std::string& Path) {
  return std::filesystem::absolute(std::filesystem::path(Path).make_preferred()).string();
}

std::string ThisProgram() {
  std::string path(MAX_PATH, '\0');
  path.resize(GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

struct ModuleFreer {
  void operator()(HMODULE Module) const { FreeLibrary(Module); }
};
using LoadedModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// The resource's bytes; empty when the module has no such resource.
Bytes ResourceBytes(HMODULE Module, LPCSTR Name, LPCSTR Type) {
  HRSRC found = FindResourceA(Module, Name, Type);
  if (!found) {
    return {};
  }
  HGLOBAL loaded = LoadResource(Module, found);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  return data ? Bytes(data, data + SizeofResource(Module, found)) : Bytes{};
}

std::vector<std::string> ResourceNames(HMODULE Module, LPCSTR Type) {
  std::vector<std::string> names;
  EnumResourceNamesA(
      Module, Type,
      [](HMODULE, LPCSTR, LPSTR Name, LONG_PTR Names) -> BOOL {
        auto* list = reinterpret_cast<std::vector<std::string>*>(Names);
        list->push_back(IS_INTRESOURCE(Name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(Name)) : Name);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&names));
  return names;
}

struct ProgramCase {
  const char* Name;
  std::string (*Path)();
};

class ProgramResourcesTest : public ::testing::TestWithParam<ProgramCase> {
protected:
  void SetUp() override {
    FPath = GetParam().Path();
    if (FPath.empty()) {
      GTEST_SKIP() << GetParam().Name << " is not built in this tree";
    }
    FModule.reset(
        LoadLibraryExA(FPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(FModule) << FPath << ": error " << GetLastError();
  }
  HMODULE Module() const { return FModule.get(); }

  std::string FPath;
  LoadedModule FModule;
};

// GRPICONDIR: the icon file's directory with each image's offset replaced by the id of its
// RT_ICON resource. Every image of the built icon file is there, unchanged.
TEST_P(ProgramResourcesTest, TheFirstIconGroupIsMainIconWithEveryImageOfTheIconFile) {
  const std::vector<std::string> groups = ResourceNames(Module(), RT_GROUP_ICON);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.front(), "MAINICON");

  const Bytes group = ResourceBytes(Module(), "MAINICON", RT_GROUP_ICON);
  const Bytes file = ReadBytes(WindowsPath(VISTREL_ICON_FILE));
  ASSERT_GE(group.size(), 6u);
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(Little16(group, 0), 0u);
  EXPECT_EQ(Little16(group, 2), 1u) << "type: icon";
  const std::uint32_t count = Little16(group, 4);
  ASSERT_EQ(count, Little16(file, 4));
  ASSERT_EQ(group.size(), 6 + 14 * count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 14 * i, fileEntry = 6 + 16 * i;
    SCOPED_TRACE("image " + std::to_string(i));
    // Width, height, palette size, reserved, planes, bits per pixel, size: as in the file.
    EXPECT_TRUE(std::equal(group.begin() + entry, group.begin() + entry + 12, file.begin() + fileEntry));
    const Bytes icon = ResourceBytes(Module(), MAKEINTRESOURCEA(Little16(group, entry + 12)), RT_ICON);
    const std::uint32_t offset = Little32(file, fileEntry + 12), size = Little32(file, fileEntry + 8);
    ASSERT_LE(offset + size, file.size());
    EXPECT_EQ(icon, Bytes(file.begin() + offset, file.begin() + offset + size));
  }
}

// What the shell does to show the icon at 32 x 32: pick the image from the group, make an
// icon of it, and get a 32-bit colour bitmap of that size back.
TEST_P(ProgramResourcesTest, WindowsMakesThe32PixelIconFromTheGroup) {
  Bytes group = ResourceBytes(Module(), "MAINICON", RT_GROUP_ICON);
  ASSERT_FALSE(group.empty());
  const int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, 32, 32, LR_DEFAULTCOLOR);
  ASSERT_NE(id, 0);
  Bytes image = ResourceBytes(Module(), MAKEINTRESOURCEA(id), RT_ICON);
  ASSERT_FALSE(image.empty());
  HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000, 32, 32,
                                        LR_DEFAULTCOLOR);
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour{};
  ASSERT_NE(info.hbmColor, nullptr);
  EXPECT_NE(GetObjectA(info.hbmColor, sizeof(colour), &colour), 0);
  EXPECT_EQ(colour.bmWidth, 32);
  EXPECT_EQ(colour.bmHeight, 32);
  EXPECT_EQ(colour.bmBitsPixel, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

TEST_P(ProgramResourcesTest, AboutPictureIsTheCommittedPng) {
  const Bytes picture = ResourceBytes(Module(), "AboutPicture", RT_RCDATA);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture, ReadBytes(WindowsPath(std::string(VISTREL_SOURCE_DIR) + "/resources/AboutPicture.png")));
}

TEST_P(ProgramResourcesTest, VersionInformationGivesTheProjectVersionAndNames) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(FPath.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(FPath.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = (VOK_VERSION_MAJOR << 16) | VOK_VERSION_MINOR, low = VOK_VERSION_PATCH << 16;
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  // The one string table, US English in Unicode, as the translation entry says.
  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);

  const std::pair<const char*, const char*> strings[] = {
      {"FileVersion", VOK_VERSION},
      {"ProductVersion", VOK_VERSION},
      {"ProductName", "Vistrel"},
      {"CompanyName", "Vistrel contributors"},
      {"FileDescription", "Vistrel video player"},
      {"OriginalFilename", "vistrel.exe"},
      {"LegalCopyright", "Copyright (c) 2026, Vistrel contributors"},
  };
  for (const auto& [name, expected] : strings) {
    char* value = nullptr;
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
    ASSERT_TRUE(VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
    EXPECT_EQ(std::string(value), expected) << name;
  }
}

// Two manifests would make the program's start-up depend on which one the loader takes.
TEST_P(ProgramResourcesTest, CarriesExactlyOneManifestWithTheControlsAndDpiSettings) {
  const std::vector<std::string> manifests = ResourceNames(Module(), RT_MANIFEST);
  ASSERT_EQ(manifests, std::vector<std::string>{"#1"});
  const Bytes manifest = ResourceBytes(Module(), MAKEINTRESOURCEA(1), RT_MANIFEST);
  const std::string text(manifest.begin(), manifest.end());
  for (const char* part :
       {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "publicKeyToken=\"6595b64144ccf1df\"",
        ">true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>", ">UTF-8</activeCodePage>",
        "level=\"asInvoker\""}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

std::string PlayerPath() {
  const std::string player = VISTREL_PLAYER;
  return player.empty() ? player : WindowsPath(player);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResourcesTest,
                         ::testing::Values(ProgramCase{"ThisTestProgram", &ThisProgram},
                                           ProgramCase{"Player", &PlayerPath}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// --- The manifest at work in this process -----------------------------------------------------

// The dependency on the common controls makes the loader take version 6 from the side-by-side
// store instead of the system folder's version 5.
TEST(WindowsManifest, LoadsVersion6OfTheCommonControls) {
  InitCommonControls();
  HMODULE controls = GetModuleHandleA("comctl32.dll");
  ASSERT_NE(controls, nullptr);
  std::string path(MAX_PATH, '\0');
  path.resize(GetModuleFileNameA(controls, path.data(), static_cast<DWORD>(path.size())));
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char C) { return std::tolower(C); });
  EXPECT_NE(path.find("\\winsxs\\"), std::string::npos) << path;
  EXPECT_NE(path.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos) << path;
}

// Per-monitor awareness (version 2 where the system has it): without the manifest the
// process would be unaware and Windows would stretch its windows.
TEST(WindowsManifest, MakesTheProcessAwareOfEachMonitorsDpi) {
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
}  // namespace VOK_Tests
