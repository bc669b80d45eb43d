// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Test planes held in exactly sized buffers, so that any read outside a plane's samples
// is a heap overflow the sanitizers and valgrind report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <theora/codec.h>

namespace VOK_Tests {

struct TestPlaneSpec {
  int Width = 0, Height = 0;
  int Padding = 0;        // stride = Width + Padding
  bool BottomUp = false;  // negative stride, as libtheora hands its planes out
};

class TestPlanes {
public:
  using Sampler = std::function<std::uint8_t(int Plane, int Row, int Column)>;

  TestPlanes(const TestPlaneSpec& Luma, const TestPlaneSpec& Chroma, const Sampler& Sample)
      : TestPlanes(Luma, Chroma, Chroma, Sample) {}

  TestPlanes(const TestPlaneSpec& Luma, const TestPlaneSpec& Cb, const TestPlaneSpec& Cr, const Sampler& Sample) {
    const TestPlaneSpec specs[3] = {Luma, Cb, Cr};
    for (int p = 0; p < 3; ++p) {
      Fill(p, specs[p], Sample);
    }
  }

  TestPlanes(const TestPlanes&) = delete;
  TestPlanes& operator=(const TestPlanes&) = delete;

  // Sets every sample of one plane, keeping its geometry.
  void SetAll(int Plane, std::uint8_t Value) {
    const th_img_plane& plane = FPlanes[Plane];
    for (int r = 0; r < plane.height; ++r) {
      std::fill_n(plane.data + static_cast<std::ptrdiff_t>(r) * plane.stride, plane.width, Value);
    }
  }

  const th_img_plane* Planes() const { return FPlanes; }
  th_img_plane* Planes() { return FPlanes; }

private:
  void Fill(int Plane, const TestPlaneSpec& Spec, const Sampler& Sample) {
    const int stride = Spec.Width + Spec.Padding;
    // The last row ends at its last sample: no slack after it to hide an over-read.
    const std::size_t size = Spec.Height > 0 ? static_cast<std::size_t>(Spec.Height - 1) * stride + Spec.Width : 0;
    FStorage[Plane].assign(size, 0xA5);
    std::uint8_t* first = FStorage[Plane].data();
    int rowStep = stride;
    if (Spec.BottomUp && Spec.Height > 0) {
      first += static_cast<std::size_t>(Spec.Height - 1) * stride;
      rowStep = -stride;
    }
    for (int r = 0; r < Spec.Height; ++r) {
      for (int c = 0; c < Spec.Width; ++c) {
        first[static_cast<std::ptrdiff_t>(r) * rowStep + c] = Sample(Plane, r, c);
      }
    }
    FPlanes[Plane].width = Spec.Width;
    FPlanes[Plane].height = Spec.Height;
    FPlanes[Plane].stride = rowStep;
    FPlanes[Plane].data = size > 0 ? first : nullptr;
  }

  std::vector<std::uint8_t> FStorage[3];
  th_img_plane FPlanes[3]{};
};

}  // namespace VOK_Tests
