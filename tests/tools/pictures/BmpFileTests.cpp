// SPDX-License-Identifier: BSD-3-Clause
// The installer's bitmaps as NSIS and Windows read them: the file and info headers, 24-bit
// rows bottom-up in BGR padded to 32-bit words, at the sizes the installer's pages want.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/tools/pictures/PicturesToolFixture.h"
#include "tests/tools/pictures/PngReader.h"
#include "tools/pictures/Bmp.h"
#include "tools/pictures/Motif.h"

namespace VOK_Tests {
namespace {

struct BitmapHeader {
  std::uint32_t FileSize, PixelsAt, InfoSize, Width, Height, Planes, BitsPerPixel, Compression, ImageSize;
};

// Fails the test when the file does not start with "BM" and a whole BITMAPINFOHEADER.
BitmapHeader ReadHeader(const Bytes& File) {
  EXPECT_GE(File.size(), 54u);
  if (File.size() < 54) {
    return {};
  }
  EXPECT_EQ(File[0], 'B');
  EXPECT_EQ(File[1], 'M');
  EXPECT_EQ(Little32(File, 6), 0u) << "reserved";
  return {Little32(File, 2),  Little32(File, 10), Little32(File, 14), Little32(File, 18), Little32(File, 22),
          Little16(File, 26), Little16(File, 28), Little32(File, 30), Little32(File, 34)};
}

// A width of 3 pixels pads each 9-byte row to 12; distinct corners show the row order and
// the channel order; the half-transparent and the clear pixel are laid over the matte.
TEST(BmpEncoder, RowsRunBottomUpInBgrPaddedAndLaidOverTheMatte) {
  pictures::Canvas canvas(3, 2, pictures::Opaque(1, 2, 3));
  canvas.At(0, 0) = pictures::Opaque(10, 20, 30);
  canvas.At(2, 0) = {200, 100, 0, 128};
  canvas.At(0, 1) = pictures::Opaque(70, 80, 90);
  canvas.At(2, 1) = {9, 9, 9, 0};
  const Bytes file = pictures::EncodeBmp(canvas, pictures::Opaque(0, 0, 255));

  const BitmapHeader header = ReadHeader(file);
  EXPECT_EQ(header.FileSize, file.size());
  EXPECT_EQ(header.PixelsAt, 54u);
  EXPECT_EQ(header.InfoSize, 40u);
  EXPECT_EQ(header.Width, 3u);
  EXPECT_EQ(header.Height, 2u) << "positive: bottom-up";
  EXPECT_EQ(header.Planes, 1u);
  EXPECT_EQ(header.BitsPerPixel, 24u);
  EXPECT_EQ(header.Compression, 0u);
  EXPECT_EQ(header.ImageSize, 2u * 12);
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  // The bottom row first: its last pixel is clear, so it shows the matte (BGR 255, 0, 0).
  EXPECT_EQ((Bytes{file.begin() + 54, file.begin() + 66}), (Bytes{90, 80, 70, 3, 2, 1, 255, 0, 0, 0, 0, 0}));
  // Half of (200, 100, 0) over (0, 0, 255), rounded to nearest: (100, 50, 127).
  EXPECT_EQ((Bytes{file.begin() + 66, file.end()}), (Bytes{30, 20, 10, 3, 2, 1, 127, 50, 100, 0, 0, 0}));
}

// --- The files the tool writes ----------------------------------------------------------------

struct InstallerPicture {
  const char* File;
  std::uint32_t Width, Height;
  pictures::Canvas (*Draw)();
};

// The sizes of NSIS's Modern UI: the welcome and finish pages' side picture, the header's.
const InstallerPicture kInstallerPictures[] = {
    {"InstallerSide.bmp", 164, 314, pictures::DrawInstallerSide},
    {"InstallerHeader.bmp", 150, 57, pictures::DrawInstallerHeader},
};

using InstallerPicturesToolTest = PicturesToolTest;

TEST_F(InstallerPicturesToolTest, WritesBothPicturesOpaqueAtTheSizesOfTheInstallersPages) {
  ASSERT_EQ(Run("installer " + Quoted(FDir.Path().string())), 0) << Out();
  for (const InstallerPicture& picture : kInstallerPictures) {
    SCOPED_TRACE(picture.File);
    const Bytes file = ReadBytes(FDir / picture.File);
    const BitmapHeader header = ReadHeader(file);
    EXPECT_EQ(header.Width, picture.Width);
    EXPECT_EQ(header.Height, picture.Height);
    EXPECT_EQ(header.BitsPerPixel, 24u);
    EXPECT_EQ(header.FileSize, file.size());
    EXPECT_EQ(file.size(), 54u + (3 * picture.Width + 3) / 4 * 4 * picture.Height);

    // Drawn opaque, so no pixel depends on the matte.
    const pictures::Canvas drawn = picture.Draw();
    for (const pictures::Rgba& pixel : drawn.Pixels()) {
      ASSERT_EQ(pixel.A, 255);
    }
    EXPECT_EQ(file, pictures::EncodeBmp(drawn, pictures::Opaque(0, 0, 0)));
  }
}

TEST_F(InstallerPicturesToolTest, RefusesAMissingFolderArgumentAndReportsAFolderItCannotWrite) {
  EXPECT_EQ(Run("installer"), 2) << Out();
  EXPECT_EQ(Run("installer " + Quoted(FDir.Path().string()) + " extra"), 2) << Out();
  EXPECT_FALSE(std::filesystem::exists(FDir / "InstallerSide.bmp"));
  EXPECT_EQ(Run("installer " + Quoted((FDir / "missing").string())), 1) << Out();
  EXPECT_NE(Out().find("cannot write"), std::string::npos) << Out();
}

}  // namespace
}  // namespace VOK_Tests
