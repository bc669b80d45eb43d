// SPDX-License-Identifier: BSD-3-Clause
#include "tools/pictures/Bmp.h"

#include "tools/pictures/PictureFile.h"

namespace pictures {

// Turns a canvas into the bytes of a bitmap file and hands them to WritePictureFile. The picture
// is flattened over the matte first, because the pixel rows carry no alpha. Both headers state
// sizes worked out before a pixel is written, so the row loop must add exactly that many bytes.
// The icon encoder shares the info header and passes it a doubled height.
void PutBitmapInfoHeader(std::vector<std::uint8_t>& Out, std::uint32_t Width, std::uint32_t Height,
                         std::uint16_t BitsPerPixel, std::uint32_t ImageBytes) {
  PutLittleEndian32(Out, 40);  // size of the header
  PutLittleEndian32(Out, Width);
  PutLittleEndian32(Out, Height);
  PutLittleEndian16(Out, 1);  // planes
  PutLittleEndian16(Out, BitsPerPixel);
  PutLittleEndian32(Out, 0);  // BI_RGB: not compressed
  PutLittleEndian32(Out, ImageBytes);
  PutLittleEndian32(Out, 0);  // resolution: not given
  PutLittleEndian32(Out, 0);
  PutLittleEndian32(Out, 0);  // colours used: all
  PutLittleEndian32(Out, 0);  // important colours: all
}

Canvas LaidOver(const Canvas& Image, Rgba Matte) {
  Canvas out(Image.Width(), Image.Height(), Matte);
  LayOver(out, Image);
  return out;
}

std::vector<std::uint8_t> EncodeBmp(const Canvas& Image, Rgba Matte) {
  const Canvas flat = LaidOver(Image, Matte);
  const auto width = static_cast<std::uint32_t>(flat.Width());
  const auto height = static_cast<std::uint32_t>(flat.Height());
  const std::uint32_t rowBytes = (3 * width + 3) / 4 * 4;
  const std::uint32_t imageBytes = rowBytes * height;
  constexpr std::uint32_t kHeadersBytes = 14 + 40;

  std::vector<std::uint8_t> out;
  out.reserve(kHeadersBytes + imageBytes);
  // BITMAPFILEHEADER: "BM", the file's size, two reserved words, where the pixels start.
  // Byte by byte: GCC 12 at -O3 takes a list inserted into the empty vector for a write
  // into a region of size 0 (-Wstringop-overflow), a false report.
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian32(out, kHeadersBytes + imageBytes);
  PutLittleEndian32(out, 0);
  PutLittleEndian32(out, kHeadersBytes);
  PutBitmapInfoHeader(out, width, height, 24, imageBytes);
  for (int y = flat.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < flat.Width(); ++x) {
      const Rgba& p = flat.At(x, y);
      out.insert(out.end(), {p.B, p.G, p.R});
    }
    out.resize(out.size() + (rowBytes - 3 * width), 0);
  }
  return out;
}

void WriteBmp(const std::string& Path, const Canvas& Image, Rgba Matte) {
  WritePictureFile(Path, EncodeBmp(Image, Matte));
}

}  // namespace pictures
