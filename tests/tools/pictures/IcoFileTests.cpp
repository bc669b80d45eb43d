// SPDX-License-Identifier: BSD-3-Clause
// The Windows icon file as Windows reads it: the directory, then each image, a PNG or a
// bitmap with its mask, pixel by pixel against what the picture tool draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/pictures/PicturesToolFixture.h"
#include "tests/tools/pictures/PngReader.h"
#include "tools/pictures/Ico.h"
#include "tools/pictures/Motif.h"

namespace VOK_Tests {
namespace {

// Parses icon files back into pixels and compares them with what the picture code draws.
// ReadDirectory yields the entries, Slice cuts out the bytes an entry points at, and DecodeImage
// turns them into top-down RGBA, through the PNG reader or through DecodeBitmap. Decoding problems
// travel as text in DecodedImage::Error, so a test checks that before it compares pixels. The tool
// tests run the program through the fixture, while the encoder tests call EncodeIco and WriteIco
// directly on small canvases.
struct DirectoryEntry {
  std::uint32_t Width, Height, PaletteSize, Reserved, Planes, BitsPerPixel, Size, Offset;
};

// ICONDIR and its ICONDIRENTRYs; fails the test when the header is not an icon file's.
std::vector<DirectoryEntry> ReadDirectory(const Bytes& File) {
  std::vector<DirectoryEntry> entries;
  EXPECT_GE(File.size(), 6u);
  if (File.size() < 6) {
    return entries;
  }
  EXPECT_EQ(Little16(File, 0), 0u) << "reserved";
  EXPECT_EQ(Little16(File, 2), 1u) << "type: icon";
  const std::uint32_t count = Little16(File, 4);
  // Stops before an entry that would run past the end, whatever the count claims; the size check
  // below then reports the shortfall. With 38 bytes and a count of 3, the entries end at 22, 38
  // and 54, so two are read.
  for (std::uint32_t i = 0; i < count && 6 + 16 * (i + 1) <= File.size(); ++i) {
    const std::size_t at = 6 + 16 * i;
    // A width or height of 0 stands for 256.
    entries.push_back({File[at] == 0 ? 256u : File[at], File[at + 1] == 0 ? 256u : File[at + 1], File[at + 2],
                       File[at + 3], Little16(File, at + 4), Little16(File, at + 6), Little32(File, at + 8),
                       Little32(File, at + 12)});
  }
  EXPECT_EQ(entries.size(), count) << "the directory does not fit in the file";
  return entries;
}

// An empty Error means the decode succeeded; each failure leaves Rgba empty.
struct DecodedImage {
  bool Png = false;
  Bytes Rgba;  // top row first
  // For a bitmap: whether each pixel's mask bit agrees with its alpha (set = transparent).
  bool MaskMatchesAlpha = true;
  std::string Error;
};

// Checks the header and the exact length first, so the pixel loop can index without bounds checks
// of its own.
DecodedImage DecodeBitmap(const Bytes& Image, std::uint32_t Side) {
  DecodedImage decoded;
  if (Image.size() < 40 || Little32(Image, 0) != 40) {
    decoded.Error = "no BITMAPINFOHEADER";
    return decoded;
  }
  // The header's height counts colour rows and mask rows together, so a 16-pixel entry must say 16
  // x 32.
  if (Little32(Image, 4) != Side || Little32(Image, 8) != 2 * Side) {
    decoded.Error = "the bitmap is " + std::to_string(Little32(Image, 4)) + " x " +
                    std::to_string(Little32(Image, 8)) + ", not the colour and mask rows of the entry's size";
    return decoded;
  }
  if (Little16(Image, 12) != 1 || Little16(Image, 14) != 32 || Little32(Image, 16) != 0) {
    decoded.Error = "not one plane of uncompressed 32-bit pixels";
    return decoded;
  }
  // One bit per pixel, rounded up to whole 32-bit words: side 3 gives 4 bytes, side 48 gives 79 /
  // 32 * 4 = 8.
  const std::size_t maskRow = (Side + 31) / 32 * 4;
  if (Image.size() != 40 + 4 * Side * Side + maskRow * Side) {
    decoded.Error = "the bitmap's size is " + std::to_string(Image.size());
    return decoded;
  }
  decoded.Rgba.resize(4 * Side * Side);
  for (std::size_t row = 0; row < Side; ++row) {
    const std::size_t y = Side - 1 - row;  // bottom-up
    for (std::size_t x = 0; x < Side; ++x) {
      const std::uint8_t* bgra = &Image[40 + 4 * (row * Side + x)];
      std::uint8_t* rgba = &decoded.Rgba[4 * (y * Side + x)];
      rgba[0] = bgra[2];
      rgba[1] = bgra[1];
      rgba[2] = bgra[0];
      rgba[3] = bgra[3];
      // The mask follows the colour rows and is bottom-up as well, so it is indexed by the stored
      // row, not by y. The leftmost pixel is the highest bit: x = 10 tests 0x20 in the row's
      // second byte.
      const bool masked = (Image[40 + 4 * Side * Side + row * maskRow + x / 8] & (0x80 >> (x % 8))) != 0;
      // Only alpha 0 counts as transparent; a half-transparent pixel needs a clear mask bit.
      if (masked != (rgba[3] == 0)) {
        decoded.MaskMatchesAlpha = false;
      }
    }
  }
  return decoded;
}

// Chooses the decoder by the image's own signature, not by its size. A PNG has no mask, so
// MaskMatchesAlpha keeps its default of true.
DecodedImage DecodeImage(const Bytes& Image, std::uint32_t Side) {
  if (!HasSignature(Image)) {
    return DecodeBitmap(Image, Side);
  }
  DecodedImage decoded;
  decoded.Png = true;
  const std::vector<Chunk> chunks = ReadChunks(Image);
  // The order matters: front() needs a chunk, and the two reads need the 13 bytes of data.
  if (chunks.empty() || chunks.front().Type != "IHDR" || chunks.front().Data.size() != 13 ||
      BigEndian(chunks.front().Data, 0) != Side || BigEndian(chunks.front().Data, 4) != Side) {
    decoded.Error = "the PNG's header does not give the entry's size";
    return decoded;
  }
  decoded.Rgba = DecodeRgba(chunks, Side, Side);
  if (decoded.Rgba.empty()) {
    decoded.Error = "the PNG's pixels do not decode";
  }
  return decoded;
}

// An entry that points outside the file gives empty bytes, which DecodeBitmap rejects as too
// short. Comparing Size with the remainder avoids a 32-bit sum that could wrap, and the Offset
// test has to come first to keep that subtraction from going below zero.
Bytes Slice(const Bytes& File, const DirectoryEntry& Entry) {
  if (Entry.Offset > File.size() || Entry.Size > File.size() - Entry.Offset) {
    return {};
  }
  return Bytes(File.begin() + Entry.Offset, File.begin() + Entry.Offset + Entry.Size);
}

Bytes RgbaOf(const pictures::Canvas& Canvas) {
  Bytes rgba;
  for (const pictures::Rgba& p : Canvas.Pixels()) {
    rgba.insert(rgba.end(), {p.R, p.G, p.B, p.A});
  }
  return rgba;
}

// --- The file the tool writes ----------------------------------------------------------------

using IconFileToolTest = PicturesToolTest;

TEST_F(IconFileToolTest, WritesADirectoryOfEverySizeWithItsImagesInOrder) {
  const std::string path = FDir.File("Vistrel.ico");
  ASSERT_EQ(Run("ico " + Quoted(path)), 0) << Out();
  const Bytes file = ReadBytes(path);
  const std::vector<DirectoryEntry> entries = ReadDirectory(file);
  // Has to end the test on a mismatch, because the loop indexes kIcoSizes by entry number.
  ASSERT_EQ(entries.size(), std::size(pictures::kIcoSizes));

  // The images follow the directory one after another and fill the file exactly.
  std::uint32_t expectedOffset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry& entry = entries[i];
    SCOPED_TRACE("entry " + std::to_string(i));
    const auto size = static_cast<std::uint32_t>(pictures::kIcoSizes[i]);
    EXPECT_EQ(entry.Width, size);
    EXPECT_EQ(entry.Height, size);
    EXPECT_EQ(entry.PaletteSize, 0u);
    EXPECT_EQ(entry.Reserved, 0u);
    EXPECT_EQ(entry.Planes, 1u);
    EXPECT_EQ(entry.BitsPerPixel, 32u);
    EXPECT_EQ(entry.Offset, expectedOffset);
    // Continues from the entry's stated offset, so a single gap fails once instead of at every
    // later entry.
    expectedOffset = entry.Offset + entry.Size;
  }
  EXPECT_EQ(expectedOffset, file.size());
}

TEST_F(IconFileToolTest, EveryImageIsTheDrawnIconWithItsTransparency) {
  const std::string path = FDir.File("Vistrel.ico");
  ASSERT_EQ(Run("ico " + Quoted(path)), 0) << Out();
  const Bytes file = ReadBytes(path);
  const std::vector<DirectoryEntry> entries = ReadDirectory(file);
  ASSERT_EQ(entries.size(), std::size(pictures::kIcoSizes));
  for (const DirectoryEntry& entry : entries) {
    SCOPED_TRACE(std::to_string(entry.Width) + " x " + std::to_string(entry.Height));
    const DecodedImage image = DecodeImage(Slice(file, entry), entry.Width);
    ASSERT_EQ(image.Error, "");
    // Windows wants PNG at 256 pixels; the smaller sizes stay bitmaps for older readers.
    EXPECT_EQ(image.Png, entry.Width >= 256);
    EXPECT_TRUE(image.MaskMatchesAlpha);
    EXPECT_EQ(image.Rgba, RgbaOf(pictures::DrawIconAt(static_cast<int>(entry.Width))));
    // Starting at 3 in steps of 4 visits just the alpha bytes.
    std::size_t transparent = 0, opaque = 0;
    for (std::size_t i = 3; i < image.Rgba.size(); i += 4) {
      transparent += image.Rgba[i] == 0;
      opaque += image.Rgba[i] == 255;
    }
    // The corners and the film's perforations stay clear; every other pixel is solid.
    EXPECT_GT(transparent, 0u);
    EXPECT_GT(opaque, transparent);
    // Holds only if no alpha lies between 0 and 255, so a softened edge would fail here.
    EXPECT_EQ(transparent + opaque, image.Rgba.size() / 4);
  }
}

// Status 2 stands for wrong arguments, 1 for a failed write. That a.ico is absent shows the extra
// argument is refused before anything is written there.
TEST_F(IconFileToolTest, RefusesAMissingOrExtraArgumentAndReportsAFileItCannotWrite) {
  EXPECT_EQ(Run("ico"), 2) << Out();
  EXPECT_EQ(Run("ico " + Quoted(FDir.File("a.ico")) + " " + Quoted(FDir.File("b.ico"))), 2) << Out();
  EXPECT_FALSE(std::filesystem::exists(FDir / "a.ico"));
  const std::string unwritable = (FDir / "missing" / "Vistrel.ico").string();
  EXPECT_EQ(Run("ico " + Quoted(unwritable)), 1) << Out();
  EXPECT_NE(Out().find("cannot write"), std::string::npos) << Out();
}

// --- The encoder ------------------------------------------------------------------------------

// A width that is not a multiple of 32 pads each mask row; distinct corners show the row
// order and the channel order.
TEST(IcoEncoder, BitmapRowsRunBottomUpInBgraWithAPaddedMask) {
  pictures::Canvas canvas(3, 3);
  canvas.At(0, 0) = pictures::Opaque(10, 20, 30);
  canvas.At(2, 0) = {40, 50, 60, 128};
  canvas.At(0, 2) = pictures::Opaque(70, 80, 90);
  const Bytes file = pictures::EncodeIco({canvas});
  const std::vector<DirectoryEntry> entries = ReadDirectory(file);
  ASSERT_EQ(entries.size(), 1u);
  const Bytes image = Slice(file, entries[0]);
  ASSERT_EQ(image.size(), 40u + 4 * 9 + 4 * 3);
  // The first stored row is the picture's bottom row.
  EXPECT_EQ((Bytes{image.begin() + 40, image.begin() + 44}), (Bytes{90, 80, 70, 255}));
  // A colour row takes 12 bytes, so picture row 0 is stored last, at 24, and its third pixel is at
  // 24 + 8 = 32.
  EXPECT_EQ((Bytes{image.begin() + 40 + 24, image.begin() + 40 + 28}), (Bytes{30, 20, 10, 255}));
  EXPECT_EQ((Bytes{image.begin() + 40 + 32, image.begin() + 40 + 36}), (Bytes{60, 50, 40, 128}));
  // Mask rows, bottom-up: clear where a pixel has any alpha, padded with zero bytes.
  const std::size_t mask = 40 + 4 * 9;
  // The bottom row has only its first pixel solid, bits 011, hence 0x60; the untouched middle row
  // gives 111, 0xE0; the top row gives 010, 0x40, as alpha 128 is not masked.
  EXPECT_EQ((Bytes{image.begin() + mask, image.end()}), (Bytes{0x60, 0, 0, 0, 0xE0, 0, 0, 0, 0x40, 0, 0, 0}));

  const DecodedImage decoded = DecodeImage(image, 3);
  EXPECT_EQ(decoded.Error, "");
  EXPECT_EQ(decoded.Rgba, RgbaOf(canvas));
}

// Refused are an empty list, a picture that is not square, and a side of 257, which a one-byte
// field cannot state. The last canvas is acceptable, so its different exception type comes from
// the missing folder.
TEST(IcoEncoder, RefusesWhatAnIconFileCannotHold) {
  EXPECT_THROW(pictures::EncodeIco({}), std::invalid_argument);
  EXPECT_THROW(pictures::EncodeIco({pictures::Canvas(16, 8)}), std::invalid_argument);
  EXPECT_THROW(pictures::EncodeIco({pictures::Canvas(257, 257)}), std::invalid_argument);
  EXPECT_THROW(pictures::WriteIco((TempFolder("ico") / "missing" / "a.ico").string(), {pictures::Canvas(4, 4)}),
               std::runtime_error);
}

}  // namespace
}  // namespace VOK_Tests
