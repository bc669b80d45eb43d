// The exact multiply-shift formulas in plain C++: the fast path where no SIMD path exists.
#include "video/VOK_ColourConversion_Paths.h"

namespace {

template <int ShiftX>
void PortableRows(const std::uint8_t* Y0, const std::uint8_t* Y1, const std::uint8_t* Cb,
                  const std::uint8_t* Cr, std::uint8_t* Out0, std::uint8_t* Out1, int Width) {
  ConvertColumnsScalar<ShiftX>(Y0, Y1, Cb, Cr, Out0, Out1, 0, Width);
}

}  // namespace

void ConvertRegionPortable(const TVOK_ConversionRegion& Region) {
  ConvertRegionRows(Region, Region.CbShiftX != 0 ? PortableRows<1> : PortableRows<0>);
}
