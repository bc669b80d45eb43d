// SPDX-License-Identifier: BSD-3-Clause
#include "tools/pictures/Ico.h"

#include <stdexcept>

#include "tools/pictures/Bmp.h"
#include "tools/pictures/PictureFile.h"
#include "tools/pictures/Png.h"

namespace pictures {

namespace {

// A BITMAPINFOHEADER whose height counts the colour rows and the mask rows, then both.
std::vector<std::uint8_t> EncodeBitmap(const Canvas& Image) {
  const auto width = static_cast<std::uint32_t>(Image.Width());
  const auto height = static_cast<std::uint32_t>(Image.Height());
  // Each mask row is padded to a whole number of 32-bit words.
  const std::uint32_t maskRowBytes = (width + 31) / 32 * 4;
  const std::uint32_t imageBytes = 4 * width * height + maskRowBytes * height;

  std::vector<std::uint8_t> out;
  out.reserve(40 + imageBytes);
  PutBitmapInfoHeader(out, width, 2 * height, 32, imageBytes);

  for (int y = Image.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < Image.Width(); ++x) {
      const Rgba& p = Image.At(x, y);
      out.insert(out.end(), {p.B, p.G, p.R, p.A});
    }
  }
  // The mask: a set bit for a transparent pixel, for programs that ignore the alpha.
  for (int y = Image.Height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRowBytes, 0);
    for (int x = 0; x < Image.Width(); ++x) {
      if (Image.At(x, y).A == 0) {
        row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(const std::vector<Canvas>& Images) {
  if (Images.empty() || Images.size() > 0xFFFF) {
    throw std::invalid_argument("an icon file holds from 1 to 65535 images");
  }
  std::vector<std::vector<std::uint8_t>> encoded;
  for (const Canvas& image : Images) {
    if (image.Width() != image.Height() || image.Width() < 1 || image.Width() > 256) {
      throw std::invalid_argument("icon images are square, from 1 to 256 pixels");
    }
    encoded.push_back(image.Width() >= kIcoPngFrom ? EncodePng(image) : EncodeBitmap(image));
  }

  // ICONDIR, then one ICONDIRENTRY (16 bytes) per image, then the images in that order.
  std::vector<std::uint8_t> out;
  PutLittleEndian16(out, 0);  // reserved
  PutLittleEndian16(out, 1);  // type: icon
  PutLittleEndian16(out, static_cast<std::uint32_t>(Images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(Images.size());
  for (std::size_t i = 0; i < Images.size(); ++i) {
    // A size of 256 is written as 0.
    const auto side = static_cast<std::uint8_t>(Images[i].Width() & 0xFF);
    out.insert(out.end(), {side, side, 0, 0});  // width, height, palette size, reserved
    PutLittleEndian16(out, 1);                  // colour planes
    PutLittleEndian16(out, 32);                 // bits per pixel
    PutLittleEndian32(out, static_cast<std::uint32_t>(encoded[i].size()));
    PutLittleEndian32(out, offset);
    offset += static_cast<std::uint32_t>(encoded[i].size());
  }
  for (const std::vector<std::uint8_t>& image : encoded) {
    out.insert(out.end(), image.begin(), image.end());
  }
  return out;
}

void WriteIco(const std::string& Path, const std::vector<Canvas>& Images) {
  WritePictureFile(Path, EncodeIco(Images));
}

}  // namespace pictures
