// SPDX-License-Identifier: BSD-3-Clause
// The committed pictures as a PNG reader sees them: chunk by chunk, then pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "tools/pictures/Motif.h"
#include "tools/pictures/Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as empty, which the callers' size checks turn into a failure.
Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Each byte is widened before its shift, since a byte of 0x80 or more promoted to int would not
// fit after a shift by 24.
std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
  return (std::uint32_t{bytes.at(at)} << 24) | (std::uint32_t{bytes.at(at + 1)} << 16) |
         (std::uint32_t{bytes.at(at + 2)} << 8) | std::uint32_t{bytes.at(at + 3)};
}

struct Chunk {
  std::string Type;
  Bytes Data;
  bool CrcMatches = false;
};

std::vector<Chunk> ReadChunks(const Bytes& file) {
  std::vector<Chunk> chunks;
  // The chunks start after the 8-byte signature, whose contents are not checked here.
  std::size_t at = 8;
  // A chunk takes 12 bytes besides its data: four each for length, type and CRC.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = BigEndian(file, at);
    // A length running past the end stops the walk and keeps the chunks read so far, so a cut file
    // shows up as a missing IEND.
    if (at + 12 + length > file.size()) {
      break;
    }
    Chunk chunk;
    chunk.Type.assign(file.begin() + static_cast<long>(at + 4), file.begin() + static_cast<long>(at + 8));
    chunk.Data.assign(file.begin() + static_cast<long>(at + 8), file.begin() + static_cast<long>(at + 8 + length));
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the count of length + 4.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), file.data() + at + 4, length + 4);
    chunk.CrcMatches = crc == BigEndian(file, at + 8 + length);
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

// Picks the neighbour (left, above, above left) closest to a + b - c. Ties go to a, then b, and
// the encoder must break them the same way. For 10, 20, 15 the estimate is 15, so c wins with
// distance 0.
int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) {
    return a;
  }
  return pb <= pc ? b : c;
}

// RGBA rows of an 8-bit colour type 6 picture, undoing any of the five row filters.
Bytes DecodeRgba(const std::vector<Chunk>& chunks, std::uint32_t width, std::uint32_t height) {
  // The IDAT chunks are pieces of a single zlib stream, so they must be joined in file order
  // before inflating.
  Bytes packed;
  for (const Chunk& chunk : chunks) {
    if (chunk.Type == "IDAT") {
      packed.insert(packed.end(), chunk.Data.begin(), chunk.Data.end());
    }
  }
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
  // Every row has one filter byte in front: a 5x3 picture inflates to 3 * 21 = 63 bytes and leaves
  // 60 bytes of pixels.
  Bytes raw(height * (rowBytes + 1));
  uLongf size = static_cast<uLongf>(raw.size());
  // size goes in as the room available and comes back as the bytes produced. Too much data makes
  // uncompress fail, too little fails the comparison; either way the result is empty, which
  // callers notice by its size.
  if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size()) {
    return {};
  }
  Bytes pixels(height * rowBytes);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[y * (rowBytes + 1)];
    const std::uint8_t* in = &raw[y * (rowBytes + 1) + 1];
    std::uint8_t* out = &pixels[y * rowBytes];
    // The filters predict from restored bytes, so the neighbours come from the output, not from
    // raw. Those outside the picture count as 0.
    const std::uint8_t* above = y > 0 ? out - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 4 ? out[i - 4] : 0;
      const int b = above ? above[i] : 0;
      const int c = (above && i >= 4) ? above[i - 4] : 0;
      // Indexed by the filter byte: none, left, above, average, Paeth. The sums are in int, so a +
      // b does not wrap before it is halved.
      const int predictions[] = {0, a, b, (a + b) / 2, PaethPredictor(a, b, c)};
      // Must come before predictions is indexed, which has entries for 0 to 4 only.
      if (filter > 4) {
        return {};
      }
      // The cast keeps the sum modulo 256, as the filters require: 200 + 100 gives 44.
      out[i] = static_cast<std::uint8_t>(in[i] + predictions[filter]);
    }
  }
  return pixels;
}

struct PictureCase {
  const char* File;
  std::uint32_t Width, Height;
  // A plain function pointer, which the capture-free lambdas in the case list convert to.
  pictures::Canvas (*Draw)();
};

class CommittedPicture : public ::testing::TestWithParam<PictureCase> {
protected:
  Bytes File() const { return ReadFile(std::string(VISTREL_SOURCE_DIR) + "/resources/" + GetParam().File); }
};

TEST_P(CommittedPicture, HasTheRecordedFormatGammaAndResolution) {
  const Bytes file = File();
  // Stops the test here, because the comparison below reads eight bytes from the file.
  ASSERT_GE(file.size(), 8u);
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
  const std::vector<Chunk> chunks = ReadChunks(file);
  ASSERT_GE(chunks.size(), 4u);
  for (const Chunk& chunk : chunks) {
    EXPECT_TRUE(chunk.CrcMatches) << chunk.Type;
  }

  ASSERT_EQ(chunks.front().Type, "IHDR");
  const Bytes& header = chunks.front().Data;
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
  // data turns true at the first IDAT, so a gAMA or pHYs chunk found after it fails.
  for (const Chunk& chunk : chunks) {
    if (chunk.Type == "IDAT") {
      data = true;
    }
    if (chunk.Type == "gAMA") {
      EXPECT_FALSE(data);
      ASSERT_EQ(chunk.Data.size(), 4u);
      // gAMA stores the gamma times 100000, so this is 1 / 2.2.
      EXPECT_EQ(BigEndian(chunk.Data, 0), 45455u);
      gamma = true;
    }
    if (chunk.Type == "pHYs") {
      EXPECT_FALSE(data);
      ASSERT_EQ(chunk.Data.size(), 9u);
      // Pixels per metre: 2835 * 0.0254 is about 72 per inch.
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

TEST_P(CommittedPicture, EveryPixelIsFullyOpaqueOrFullyTransparent) {
  const std::vector<Chunk> chunks = ReadChunks(File());
  const Bytes pixels = DecodeRgba(chunks, GetParam().Width, GetParam().Height);
  ASSERT_EQ(pixels.size(), 4u * GetParam().Width * GetParam().Height);
  int transparent = 0, opaque = 0;
  // Alpha is the last of a pixel's four bytes, so i / 4 is the pixel's index in row order.
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    ASSERT_TRUE(pixels[i] == 0 || pixels[i] == 255) << "alpha " << int(pixels[i]) << " at pixel " << i / 4;
    (pixels[i] == 0 ? transparent : opaque)++;
  }
  // The motif leaves the corners and the film's perforations clear.
  EXPECT_GT(transparent, 0);
  EXPECT_GT(opaque, transparent);
}

TEST_P(CommittedPicture, IsWhatThePictureToolDraws) {
  const Bytes pixels = DecodeRgba(ReadChunks(File()), GetParam().Width, GetParam().Height);
  const pictures::Canvas drawn = GetParam().Draw();
  // Also catches a failed decode, and must hold before the loop indexes pixels by the drawn
  // picture's size.
  ASSERT_EQ(pixels.size(), 4u * drawn.Pixels().size());
  // Differences are counted rather than asserted one by one, so a changed motif gives a single
  // message.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < drawn.Pixels().size(); ++i) {
    const pictures::Rgba& p = drawn.Pixels()[i];
    if (pixels[4 * i] != p.R || pixels[4 * i + 1] != p.G || pixels[4 * i + 2] != p.B || pixels[4 * i + 3] != p.A) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0u) << "run vistrel-pictures to redraw resources/" << GetParam().File;
}

INSTANTIATE_TEST_SUITE_P(
    Resources, CommittedPicture,
    ::testing::Values(PictureCase{"AboutPicture.png", 120, 90, &pictures::DrawAboutPicture},
                      PictureCase{"VistrelIcon.png", 32, 32, &pictures::DrawIcon},
                      PictureCase{"VistrelIcon48.png", 48, 48, [] { return pictures::DrawIconAt(48); }},
                      PictureCase{"VistrelIcon64.png", 64, 64, [] { return pictures::DrawIconAt(64); }},
                      PictureCase{"VistrelIcon128.png", 128, 128, [] { return pictures::DrawIconAt(128); }},
                      PictureCase{"VistrelIcon256.png", 256, 256, [] { return pictures::DrawIconAt(256); }}),
    [](const auto& info) {
      // Test names may not contain a dot, so the extension is cut off: AboutPicture.png becomes
      // AboutPicture.
      return std::string(info.param.File).substr(0, std::string(info.param.File).find('.'));
    });

// Every size the picture tool draws for the icon theme has its committed file above.
TEST(ThemeIcons, EverySizeIsCommitted) {
  for (const int size : pictures::kThemeIconSizes) {
    const std::string name = "VistrelIcon" + std::to_string(size) + ".png";
    const Bytes file = ReadFile(std::string(VISTREL_SOURCE_DIR) + "/resources/" + name);
    // Width and height sit at offsets 16 and 20, after the signature and IHDR's length and type,
    // so 24 bytes are the least that can be read.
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
  // Pixel (1, 0) fills bytes 4 to 7. Pixel (4, 2) has index 2 * 5 + 4 = 14 and so fills the last
  // four, from 56.
  EXPECT_EQ((Bytes{pixels.begin() + 4, pixels.begin() + 8}), (Bytes{10, 20, 30, 255}));
  EXPECT_EQ((Bytes{pixels.begin() + 56, pixels.end()}), (Bytes{200, 100, 0, 255}));
  // A pixel never drawn on must stay transparent.
  EXPECT_EQ(pixels[3], 0);
}

}  // namespace
