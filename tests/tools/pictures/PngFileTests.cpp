// SPDX-License-Identifier: BSD-3-Clause
// The committed pictures as a PNG reader sees them: chunk by chunk, then pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/pictures/PngReader.h"
#include "tools/pictures/Motif.h"
#include "tools/pictures/Png.h"

namespace VOK_Tests {
namespace {

// Compares the PNG files in the resources folder with what the drawing code makes. A PictureCase
// ties a file name and size to a function that draws the same picture, and the three parameterised
// tests run once for each row of the table near the end. They read the file afresh, split it with
// ReadChunks and, for the pixel tests, unpack it with DecodeRgba. Two plain tests check the theme
// icon sizes and a round trip through EncodePng.
struct PictureCase {
  const char* File;
  std::uint32_t Width, Height;
  pictures::Canvas (*Draw)();
};

class CommittedPictureTest : public ::testing::TestWithParam<PictureCase> {
protected:
  Bytes File() const { return ReadBytes(std::string(VISTREL_SOURCE_DIR) + "/resources/" + GetParam().File); }
};

TEST_P(CommittedPictureTest, HasTheRecordedFormatGammaAndResolution) {
  const Bytes file = File();
  EXPECT_TRUE(HasSignature(file));
  const std::vector<Chunk> chunks = ReadChunks(file);
  // Must stop the test here: front() and back() below are undefined on an empty vector, which is
  // what ReadChunks gives for a very short file.
  ASSERT_GE(chunks.size(), 4u);
  for (const Chunk& chunk : chunks) {
    EXPECT_TRUE(chunk.CrcMatches) << chunk.Type;
  }

  ASSERT_EQ(chunks.front().Type, "IHDR");
  const Bytes& header = chunks.front().Data;
  // Two 4-byte numbers and five single bytes make 13, so the reads of header[8] to header[12] stay
  // in range.
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(BigEndian(header, 0), GetParam().Width);
  EXPECT_EQ(BigEndian(header, 4), GetParam().Height);
  EXPECT_EQ(header[8], 8) << "bit depth";
  EXPECT_EQ(header[9], 6) << "colour type: RGBA";
  EXPECT_EQ(header[10], 0) << "compression";
  EXPECT_EQ(header[11], 0) << "filter method";
  EXPECT_EQ(header[12], 0) << "interlace";
  EXPECT_EQ(chunks.back().Type, "IEND");

  // gAMA and pHYs belong before the image data.
  bool gamma = false, resolution = false, data = false;
  // data stays true from the first IDAT on, so a later gAMA or pHYs fails; a chunk that is absent
  // leaves its flag false for the checks after the loop.
  for (const Chunk& chunk : chunks) {
    if (chunk.Type == "IDAT") {
      data = true;
    }
    if (chunk.Type == "gAMA") {
      EXPECT_FALSE(data);
      ASSERT_EQ(chunk.Data.size(), 4u);
      // gAMA holds the value times 100000: 0.45455, about 1/2.2.
      EXPECT_EQ(BigEndian(chunk.Data, 0), 45455u);
      gamma = true;
    }
    if (chunk.Type == "pHYs") {
      EXPECT_FALSE(data);
      ASSERT_EQ(chunk.Data.size(), 9u);
      // 2835 pixels per metre times 0.0254 is about 72 dots per inch.
      EXPECT_EQ(BigEndian(chunk.Data, 0), 2835u);
      EXPECT_EQ(BigEndian(chunk.Data, 4), 2835u);
      EXPECT_EQ(chunk.Data[8], 1) << "unit: metre";
      resolution = true;
    }
  }
  EXPECT_TRUE(gamma);
  EXPECT_TRUE(resolution);
  EXPECT_TRUE(data);
}

TEST_P(CommittedPictureTest, EveryPixelIsFullyOpaqueOrFullyTransparent) {
  const std::vector<Chunk> chunks = ReadChunks(File());
  const Bytes pixels = DecodeRgba(chunks, GetParam().Width, GetParam().Height);
  // DecodeRgba returns nothing on bad data, and this is where that shows: the loop below would
  // simply not run.
  ASSERT_EQ(pixels.size(), 4u * GetParam().Width * GetParam().Height);
  int transparent = 0, opaque = 0;
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    ASSERT_TRUE(pixels[i] == 0 || pixels[i] == 255) << "alpha " << int(pixels[i]) << " at pixel " << i / 4;
    (pixels[i] == 0 ? transparent : opaque)++;
  }
  // The motif leaves the corners and the film's perforations clear.
  EXPECT_GT(transparent, 0);
  EXPECT_GT(opaque, transparent);
}

TEST_P(CommittedPictureTest, IsWhatThePictureToolDraws) {
  const Bytes pixels = DecodeRgba(ReadChunks(File()), GetParam().Width, GetParam().Height);
  const pictures::Canvas drawn = GetParam().Draw();
  ASSERT_EQ(pixels.size(), 4u * drawn.Pixels().size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < drawn.Pixels().size(); ++i) {
    const pictures::Rgba& p = drawn.Pixels()[i];
    // Colour counts even where alpha is 0, so a clear pixel with other RGB values differs.
    if (pixels[4 * i] != p.R || pixels[4 * i + 1] != p.G || pixels[4 * i + 2] != p.B || pixels[4 * i + 3] != p.A) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0u) << "run vistrel-pictures to redraw resources/" << GetParam().File;
}

INSTANTIATE_TEST_SUITE_P(
    Resources, CommittedPictureTest,
    ::testing::Values(PictureCase{"AboutPicture.png", 120, 90, &pictures::DrawAboutPicture},
                      PictureCase{"VistrelIcon.png", 32, 32, &pictures::DrawIcon},
                      PictureCase{"VistrelIcon48.png", 48, 48, [] { return pictures::DrawIconAt(48); }},
                      PictureCase{"VistrelIcon64.png", 64, 64, [] { return pictures::DrawIconAt(64); }},
                      PictureCase{"VistrelIcon128.png", 128, 128, [] { return pictures::DrawIconAt(128); }},
                      PictureCase{"VistrelIcon256.png", 256, 256, [] { return pictures::DrawIconAt(256); }}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so the text from the
      // dot on is cut: VistrelIcon48.png becomes VistrelIcon48.
      return std::string(info.param.File).substr(0, std::string(info.param.File).find('.'));
    });

// Every size the picture tool draws for the icon theme has its committed file above.
TEST(ThemeIcons, EverySizeIsCommitted) {
  for (const int size : pictures::kThemeIconSizes) {
    const std::string name = "VistrelIcon" + std::to_string(size) + ".png";
    const Bytes file = ReadBytes(std::string(VISTREL_SOURCE_DIR) + "/resources/" + name);
    // Width sits at 16, after the 8-byte signature, 4-byte length and 4-byte type, and height ends
    // at 24; BigEndian would throw on less.
    ASSERT_GE(file.size(), 24u) << name;
    EXPECT_EQ(BigEndian(file, 16), static_cast<std::uint32_t>(size)) << name;
    EXPECT_EQ(BigEndian(file, 20), static_cast<std::uint32_t>(size)) << name;
  }
}

TEST(PngWriter, HardEdgedDrawingKeepsItsAlphaThroughTheEncoder) {
  pictures::Canvas canvas(5, 3);
  canvas.At(1, 0) = pictures::Opaque(10, 20, 30);
  canvas.At(4, 2) = pictures::Opaque(200, 100, 0);
  const std::vector<Chunk> chunks = ReadChunks(pictures::EncodePng(canvas));
  const Bytes pixels = DecodeRgba(chunks, 5, 3);
  ASSERT_EQ(pixels.size(), 60u);
  EXPECT_EQ((Bytes{pixels.begin() + 4, pixels.begin() + 8}), (Bytes{10, 20, 30, 255}));
  // Pixel (4, 2) is number 2 * 5 + 4 = 14, so its bytes are 56 to 59, the last of the 60.
  EXPECT_EQ((Bytes{pixels.begin() + 56, pixels.end()}), (Bytes{200, 100, 0, 255}));
  EXPECT_EQ(pixels[3], 0);
}

}  // namespace
}  // namespace VOK_Tests
