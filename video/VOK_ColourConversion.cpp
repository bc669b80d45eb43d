// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_ColourConversion.h"

#include <algorithm>
#include <cstddef>

#include "video/VOK_ColourConversion_Paths.h"

std::int32_t YTable[256];
std::int32_t CrToRTable[256];
std::int32_t ChromaToGTable[256][256];
std::int32_t CbToBTable[256];

void BuildColourTables() {
  // Integer products with truncating division: the decimal factors times the sample are
  // exact this way, where double arithmetic would land on the wrong side of an integer
  // in a few green entries.
  for (std::int32_t i = 0; i < 256; ++i) {
    YTable[i] = (1164 * (i - 16)) / 1000;
    CrToRTable[i] = (1596 * (i - 128)) / 1000;
    for (std::int32_t cb = 0; cb < 256; ++cb) {
      ChromaToGTable[i][cb] = -(813 * (i - 128) + 391 * (cb - 128)) / 1000;
    }
    CbToBTable[i] = (2018 * (i - 128)) / 1000;
  }
}

std::uint8_t ClampByte(std::int32_t Value) {
  if ((Value & ~0xFF) == 0) {
    return static_cast<std::uint8_t>(Value);
  }
  return Value < 0 ? 0 : 255;
}

namespace {

// Stored with the wrap-around of a 32-bit integer when a giant frame overflows it; the
// cache describes the geometry and is never used to address memory.
std::int32_t Narrow(std::int64_t Value) { return static_cast<std::int32_t>(Value); }

void FillCache(TVOK_ConversionCache& Cache, const th_img_plane Planes[3]) {
  const std::int64_t wy = Planes[0].width;
  const std::int64_t hy = Planes[0].height;
  Cache.FirstConversion = false;
  Cache.RGBRowBytes = Narrow(wy * 3);
  Cache.RGBRowPairStep = Narrow(wy * 9);
  Cache.RGBStartOffset = Narrow((hy - 2) * wy * 3);
  Cache.YRowPairSkip = Narrow(2 * std::int64_t{Planes[0].stride} - wy);
  Cache.CbRowSkip = Narrow(std::int64_t{Planes[1].stride} - Planes[1].width);
  Cache.CrRowSkip = Narrow(std::int64_t{Planes[2].stride} - Planes[2].width);
}

// A chroma plane smaller than luma in a direction is taken as halved in it.
int ChromaShift(int LumaSize, int ChromaSize) { return ChromaSize < LumaSize ? 1 : 0; }

// How many luma positions a chroma plane of ChromaSize samples covers at that shift.
std::int64_t Covered(int ChromaSize, int Shift) { return std::int64_t{ChromaSize} << Shift; }

bool PlaneUsable(const th_img_plane& Plane) {
  return Plane.data != nullptr && Plane.width > 0 && Plane.height > 0;
}

// The region both the planes and the buffer cover; Width or Height 0 when there is none.
TVOK_ConversionRegion MakeRegion(const th_img_plane Planes[3], std::uint8_t* Output, std::int32_t OutWidth,
                                 std::int32_t OutHeight) {
  TVOK_ConversionRegion region;
  if (Output == nullptr || OutWidth <= 0 || OutHeight <= 0 || !PlaneUsable(Planes[0]) || !PlaneUsable(Planes[1]) ||
      !PlaneUsable(Planes[2])) {
    return region;
  }
  const th_img_plane& y = Planes[0];
  const th_img_plane& cb = Planes[1];
  const th_img_plane& cr = Planes[2];
  region.CbShiftX = ChromaShift(y.width, cb.width);
  region.CbShiftY = ChromaShift(y.height, cb.height);
  region.CrShiftX = ChromaShift(y.width, cr.width);
  region.CrShiftY = ChromaShift(y.height, cr.height);
  region.Width =
      static_cast<int>(std::min({std::int64_t{y.width}, std::int64_t{OutWidth}, Covered(cb.width, region.CbShiftX),
                                 Covered(cr.width, region.CrShiftX)}));
  region.Height =
      static_cast<int>(std::min({std::int64_t{y.height}, std::int64_t{OutHeight},
                                 Covered(cb.height, region.CbShiftY), Covered(cr.height, region.CrShiftY)}));
  region.Y = y.data;
  region.Cb = cb.data;
  region.Cr = cr.data;
  region.YStride = y.stride;
  region.CbStride = cb.stride;
  region.CrStride = cr.stride;
  const std::ptrdiff_t rowBytes = std::ptrdiff_t{OutWidth} * 3;
  region.OutRow0 = Output + (std::ptrdiff_t{OutHeight} - 1) * rowBytes;
  region.OutStep = -rowBytes;
  return region;
}

inline void TablePixel(std::uint8_t* Out, std::uint8_t Y, std::uint8_t Cb, std::uint8_t Cr) {
  const std::int32_t luma = YTable[Y];
  Out[0] = ClampByte(luma + CrToRTable[Cr]);
  Out[1] = ClampByte(luma + ChromaToGTable[Cr][Cb]);
  Out[2] = ClampByte(luma + CbToBTable[Cb]);
}

template <int CbShiftX, int CrShiftX>
void TableRow(const TVOK_ConversionRegion& Region, int Row) {
  const std::uint8_t* y = Region.YRow(Row);
  const std::uint8_t* cb = Region.CbRow(Row);
  const std::uint8_t* cr = Region.CrRow(Row);
  std::uint8_t* out = Region.OutRow(Row);
  for (int c = 0; c < Region.Width; ++c, out += 3) {
    TablePixel(out, y[c], cb[c >> CbShiftX], cr[c >> CrShiftX]);
  }
}

using TVOK_RowConverter = void (*)(const TVOK_ConversionRegion&, int);

TVOK_RowConverter TableRowFor(const TVOK_ConversionRegion& Region) {
  static constexpr TVOK_RowConverter kRows[2][2] = {{TableRow<0, 0>, TableRow<0, 1>},
                                                    {TableRow<1, 0>, TableRow<1, 1>}};
  return kRows[Region.CbShiftX][Region.CrShiftX];
}

}  // namespace

void ConvertRegionTable(const TVOK_ConversionRegion& Region) {
  const TVOK_RowConverter row = TableRowFor(Region);
  for (int r = 0; r < Region.Height; ++r) {
    row(Region, r);
  }
}

const char* ConversionPathName(TVOK_ConversionPath Path) {
  switch (Path) {
    case TVOK_ConversionPath::Table:
      return "table";
    case TVOK_ConversionPath::Portable:
      return "portable";
    case TVOK_ConversionPath::SSE2:
      return "sse2";
    case TVOK_ConversionPath::AVX2:
      return "avx2";
    case TVOK_ConversionPath::AVX512:
      return "avx512";
  }
  return "unknown";
}

bool ConversionPathSupported(TVOK_ConversionPath Path) {
#if VOK_X86_PATHS
  // Normally done before main; repeated here (it is idempotent) for calls from other
  // start-up code.
  __builtin_cpu_init();
#endif
  switch (Path) {
    case TVOK_ConversionPath::Table:
    case TVOK_ConversionPath::Portable:
      return true;
#if VOK_X86_PATHS
    case TVOK_ConversionPath::SSE2:
      return __builtin_cpu_supports("sse2");
    case TVOK_ConversionPath::AVX2:
      return __builtin_cpu_supports("avx2");
    case TVOK_ConversionPath::AVX512:
      return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#else
    case TVOK_ConversionPath::SSE2:
    case TVOK_ConversionPath::AVX2:
    case TVOK_ConversionPath::AVX512:
      return false;
#endif
  }
  return false;
}

TVOK_ConversionPath FastestConversionPath() {
  static const TVOK_ConversionPath fastest = [] {
    for (const TVOK_ConversionPath path :
         {TVOK_ConversionPath::AVX512, TVOK_ConversionPath::AVX2, TVOK_ConversionPath::SSE2}) {
      if (ConversionPathSupported(path)) {
        return path;
      }
    }
    return TVOK_ConversionPath::Portable;
  }();
  return fastest;
}

namespace {

void ConvertRegion(TVOK_ConversionPath Path, const TVOK_ConversionRegion& Region) {
  // The fast paths share one chroma index between both chroma planes; planes halved
  // differently from each other (never the case in a Theora stream) take the table path.
  if (!Region.SameChromaShifts() || !ConversionPathSupported(Path)) {
    Path = TVOK_ConversionPath::Table;
  }
  switch (Path) {
    case TVOK_ConversionPath::Table:
      ConvertRegionTable(Region);
      return;
    case TVOK_ConversionPath::Portable:
      ConvertRegionPortable(Region);
      return;
#if VOK_X86_PATHS
    case TVOK_ConversionPath::SSE2:
      ConvertRegionSSE2(Region);
      return;
    case TVOK_ConversionPath::AVX2:
      ConvertRegionAVX2(Region);
      return;
    case TVOK_ConversionPath::AVX512:
      ConvertRegionAVX512(Region);
      return;
#else
    case TVOK_ConversionPath::SSE2:
    case TVOK_ConversionPath::AVX2:
    case TVOK_ConversionPath::AVX512:
      ConvertRegionTable(Region);
      return;
#endif
  }
}

}  // namespace

void YCbCrToRGBWith(TVOK_ConversionPath Path, TVOK_ConversionCache& Cache, const th_img_plane Planes[3],
                    std::uint8_t* Output, std::int32_t OutWidth, std::int32_t OutHeight) {
  if (Cache.FirstConversion) {
    FillCache(Cache, Planes);
  }
  const TVOK_ConversionRegion region = MakeRegion(Planes, Output, OutWidth, OutHeight);
  if (region.Width > 0 && region.Height > 0) {
    ConvertRegion(Path, region);
  }
}

void YCbCrToRGB(TVOK_ConversionCache& Cache, const th_img_plane Planes[3], std::uint8_t* Output,
                std::int32_t OutWidth, std::int32_t OutHeight) {
  YCbCrToRGBWith(FastestConversionPath(), Cache, Planes, Output, OutWidth, OutHeight);
}
