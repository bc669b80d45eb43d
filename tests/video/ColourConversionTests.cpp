// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/video/ColourPlanes.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ColourConversion.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

// Checks the conversion of Y'CbCr planes into RGB bytes against plain integer arithmetic, for the
// table path and the portable and SIMD paths. The tables are built before the first test runs.
// Planes then go through Convert, and the result is compared with ExactPixel one pixel at a time,
// or with ExpectedFrame as a whole buffer. Bytes that no conversion should touch keep a fill
// value, so stray writes show up as well. Later tests cover the geometry cache, the choice of
// path, frames decoded by libtheora and, with the table path as reference, all 2^24 sample
// triples.
struct Rgb {
  int R, G, B;
  bool operator==(const Rgb&) const = default;
};

// GoogleTest prints both pixels through this when a comparison fails. It finds the operator by
// argument-dependent lookup, so it has to stay in the same namespace as Rgb.
std::ostream& operator<<(std::ostream& Stream, const Rgb& Pixel) {
  return Stream << "(" << Pixel.R << ", " << Pixel.G << ", " << Pixel.B << ")";
}

// The conversion of one sample triple straight from the exact decimal products,
// independent of the tables and of every fast formula.
Rgb ExactPixel(int Y, int Cb, int Cr) {
  const auto clamp = [](int Value) { return std::clamp(Value, 0, 255); };
  // Integer division drops the fraction toward zero, also for negative values: Y 0 gives -18624 /
  // 1000 = -18. A floor or an arithmetic shift would give -19.
  const int luma = (1164 * (Y - 16)) / 1000;
  // Each term is divided on its own before the sum. For Y 81, Cr 240 red is 75 + 178 = 253, while
  // dividing the summed products, 254412, would give 254. Clamping comes last, so a luma term
  // above 255 can still be pulled down by a negative chroma term.
  return {clamp(luma + (1596 * (Cr - 128)) / 1000), clamp(luma - (813 * (Cr - 128) + 391 * (Cb - 128)) / 1000),
          clamp(luma + (2018 * (Cb - 128)) / 1000)};
}

class ColourTablesEnvironment : public ::testing::Environment {
public:
  // Runs once before the first test, so tests that read the tables directly don't depend on an
  // earlier conversion or on test order.
  void SetUp() override { BuildColourTables(); }
};
// The variable exists for its initializer, which registers the environment during static
// initialization, before the tests are run. GoogleTest takes ownership of the object, so it must
// not be deleted here.
const auto* const kTables = ::testing::AddGlobalTestEnvironment(new ColourTablesEnvironment);

const TVOK_ConversionPath kAllPaths[] = {TVOK_ConversionPath::Table, TVOK_ConversionPath::Portable,
                                         TVOK_ConversionPath::SSE2, TVOK_ConversionPath::AVX2,
                                         TVOK_ConversionPath::AVX512};
// The paths that are compared with the table path, which is why Table itself is left out.
const TVOK_ConversionPath kFastPaths[] = {TVOK_ConversionPath::Portable, TVOK_ConversionPath::SSE2,
                                          TVOK_ConversionPath::AVX2, TVOK_ConversionPath::AVX512};

// Names the instances of the parameterized tests. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
std::string PathName(const ::testing::TestParamInfo<TVOK_ConversionPath>& Info) {
  return ConversionPathName(Info.param);
}

// Each call starts with a fresh cache, so no geometry carries over from an earlier conversion. The
// buffer is filled first, and ExpectedFrame uses the same default fill: the two must stay equal,
// or every frame with uncovered pixels would fail.
std::vector<std::uint8_t> Convert(TVOK_ConversionPath Path, const th_img_plane* Planes, int OutWidth,
                                  int OutHeight, std::uint8_t Fill = 0x5A) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(OutWidth) * OutHeight * 3, Fill);
  TVOK_ConversionCache cache;
  YCbCrToRGBWith(Path, cache, Planes, out.data(), OutWidth, OutHeight);
  return out;
}

// BufferRow counts from the start of the buffer, where the bottom picture row lies. Callers
// looking for picture row r therefore pass Height - 1 - r.
Rgb PixelAt(const std::vector<std::uint8_t>& Buffer, int Width, int BufferRow, int Column) {
  const std::size_t at = (static_cast<std::size_t>(BufferRow) * Width + Column) * 3;
  return {Buffer[at], Buffer[at + 1], Buffer[at + 2]};
}

// ---------------------------------------------------------------------------------------

TEST(ClampByteTest, KeepsBytesAndSaturatesTheRest) {
  // 256 and -256 both have a zero low byte, so for 256 a plain cast to a byte would give 0 where
  // 255 is due. The INT32 limits catch a clamp whose own arithmetic overflows.
  const struct {
    std::int32_t In;
    int Out;
  } cases[] = {{-1, 0},    {0, 0},    {1, 1},        {128, 128},     {255, 255},
               {256, 255}, {-256, 0}, {100000, 255}, {INT32_MIN, 0}, {INT32_MAX, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClampByte(c.In), c.Out) << c.In;
  }
}

TEST(ColourTablesTest, GreenEntriesThatDoubleArithmeticGetsWrong) {
  // For Cr 56 and Cb 224 the products are 813 * -72 + 391 * 96 = -21000, a whole multiple of 1000.
  // Neither 0.813 nor 0.391 is exact in binary, so a result just short of 21 would be cut to 20.
  EXPECT_EQ(ChromaToGTable[56][224], 21);
  EXPECT_EQ(ChromaToGTable[200][32], -21);
}

TEST(ColourTablesTest, RangesOfValues) {
  const auto range = [](const std::int32_t* First, std::size_t Count) {
    const auto [lo, hi] = std::minmax_element(First, First + Count);
    return std::pair{*lo, *hi};
  };
  // The ends follow from samples 0 and 255, for example 1164 * 239 / 1000 = 278 for luma. Taken
  // together, the sums before clamping stay within -18 - 258 = -276 and 278 + 256 = 534, which
  // matters to any path that uses narrow integers.
  EXPECT_EQ(range(YTable, 256), (std::pair{-18, 278}));
  EXPECT_EQ(range(CrToRTable, 256), (std::pair{-204, 202}));
  EXPECT_EQ(range(&ChromaToGTable[0][0], 256 * 256), (std::pair{-152, 154}));
  EXPECT_EQ(range(CbToBTable, 256), (std::pair{-258, 256}));
}

TEST(ColourTablesTest, GreenTableIsIndexedByCrThenCb) {
  // One chroma value is neutral in each check, so a single coefficient shows. With the indices
  // swapped the two results would change places.
  EXPECT_EQ(ChromaToGTable[255][128], -103);  // -(813 * 127) / 1000
  EXPECT_EQ(ChromaToGTable[128][255], -49);   // -(391 * 127) / 1000
}

// ---------------------------------------------------------------------------------------

class ConversionPathTest : public ::testing::TestWithParam<TVOK_ConversionPath> {
protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the SIMD code isn't entered on a
    // processor without those instructions.
    if (!ConversionPathSupported(GetParam())) {
      GTEST_SKIP() << ConversionPathName(GetParam()) << " is not supported by this processor";
    }
  }
};

INSTANTIATE_TEST_SUITE_P(AllPaths, ConversionPathTest, ::testing::ValuesIn(kAllPaths), PathName);

TEST_P(ConversionPathTest, KnownPixels) {
  const struct {
    int Y, Cb, Cr;
    Rgb Expected;
  } cases[] = {
      {16, 128, 128, {0, 0, 0}},
      {126, 128, 128, {128, 128, 128}},
      {235, 128, 128, {254, 254, 254}},
      {0, 128, 128, {0, 0, 0}},
      {255, 128, 128, {255, 255, 255}},
      {81, 90, 240, {253, 0, 0}},
      {145, 54, 34, {0, 255, 1}},
      {41, 240, 110, {1, 0, 255}},
      // Luma 126 (term 128) shows the green term: +21 and -21.
      {126, 224, 56, {14, 149, 255}},
      {126, 32, 200, {242, 107, 0}},
  };
  for (const auto& c : cases) {
    // 40 x 2 pixels of one colour: whole SIMD blocks and the scalar tail alike.
    TestPlanes planes({40, 2}, {20, 1}, [&](int Plane, int, int) {
      return static_cast<std::uint8_t>(Plane == 0 ? c.Y : Plane == 1 ? c.Cb : c.Cr);
    });
    const auto out = Convert(GetParam(), planes.Planes(), 40, 2);
    for (int p = 0; p < 80; ++p) {
      // With the whole frame in one colour, row order and chroma position cannot matter here; only
      // the arithmetic is tested. The assertion ends the test at the first wrong pixel instead of
      // reporting all 80.
      ASSERT_EQ(PixelAt(out, 40, p / 40, p % 40), c.Expected)
          << "Y " << c.Y << " Cb " << c.Cb << " Cr " << c.Cr << " pixel " << p;
    }
  }
}

TEST_P(ConversionPathTest, BufferHoldsTheBottomRowFirstInRowsOfThreeBytesPerPixel) {
  // Luma encodes its own position; rows of 176 pixels are 528 bytes with no padding.
  constexpr int kWidth = 176, kHeight = 6;
  TestPlanes planes({kWidth, kHeight, 16}, {kWidth / 2, kHeight / 2, 8}, [](int Plane, int Row, int Column) {
    // Row r holds luma 16 + 30r to 44 + 30r, so no two rows share a value, and the largest, 194,
    // fits a byte. The period of 29 has no factor in common with 16, 32 or 64, so a block written
    // at the wrong column shows too.
    return static_cast<std::uint8_t>(Plane == 0 ? 16 + Row * 30 + Column % 29 : 128);
  });
  const auto out = Convert(GetParam(), planes.Planes(), kWidth, kHeight);
  ASSERT_EQ(out.size(), std::size_t{528} * kHeight);
  for (int r = 0; r < kHeight; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      // Picture row 0 is expected in buffer row 5, which starts at byte 5 * 528 = 2640.
      ASSERT_EQ(PixelAt(out, kWidth, kHeight - 1 - r, c), ExactPixel(16 + r * 30 + c % 29, 128, 128))
          << "row " << r << " column " << c;
    }
  }
}

TEST_P(ConversionPathTest, FourPixelsOfABlockShareOneChromaPair) {
  // Each chroma sample differs from its neighbours; all four pixels of its 2 x 2 block
  // must show it, and no pixel may show a neighbour's.
  constexpr int kWidth = 64, kHeight = 4;
  TestPlanes planes({kWidth, kHeight}, {kWidth / 2, kHeight / 2}, [](int Plane, int Row, int Column) {
    if (Plane == 0) {
      return std::uint8_t{126};
    }
    // Cb runs from 40 to 198 and Cr from 69 to 200, so neither wraps in its byte. The different
    // slopes also reveal swapped chroma planes.
    return static_cast<std::uint8_t>(Plane == 1 ? 40 + Column * 5 + Row * 3 : 200 - Column * 4 - Row * 7);
  });
  const auto out = Convert(GetParam(), planes.Planes(), kWidth, kHeight);
  for (int r = 0; r < kHeight; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      // Pixels (2, 6), (2, 7), (3, 6) and (3, 7) all map to chroma sample (1, 3), which holds Cb
      // 58 and Cr 181.
      const int cb = 40 + (c / 2) * 5 + (r / 2) * 3;
      const int cr = 200 - (c / 2) * 4 - (r / 2) * 7;
      ASSERT_EQ(PixelAt(out, kWidth, kHeight - 1 - r, c), ExactPixel(126, cb, cr)) << r << "," << c;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Whole frames of every pixel format against the exact arithmetic, pixel by pixel.

struct FrameCase {
  const char* Name;
  int Width, Height;  // luma plane
  int ChromaWidth, ChromaHeight;
  int OutWidth, OutHeight;  // buffer
  // Extra bytes between the rows of the luma plane; the chroma planes get half of it.
  int Padding;
  bool BottomUp;
};

// Buffer row OutHeight - 1 - r, column c from luma (r, c) and, in each chroma plane, the
// sample covering it (a plane smaller than luma in a direction is halved in it); only
// where every plane and the buffer reach, the rest left at Fill.
std::vector<std::uint8_t> ExpectedFrame(const th_img_plane* Planes, int OutWidth, int OutHeight,
                                        std::uint8_t Fill = 0x5A) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(OutWidth) * OutHeight * 3, Fill);
  // Returns the sample of plane P that covers luma position (R, C), or -1 if the plane ends before
  // it. Samples are 0 to 255, so -1 cannot be mistaken for one.
  const auto sample = [&](int P, int R, int C) {
    const th_img_plane& plane = Planes[P];
    // Each direction is decided separately: 4:2:2 halves columns but not rows. In the 70 x 1 case
    // the chroma plane is also one row high, so its row isn't halved.
    const int row = plane.height < Planes[0].height ? R / 2 : R;
    const int column = plane.width < Planes[0].width ? C / 2 : C;
    // With luma 37 wide, column 36 needs chroma column 18. A chroma plane rounded up to 19 has it;
    // one rounded down to 18 does not, and that pixel keeps the fill.
    if (row >= plane.height || column >= plane.width) {
      return -1;
    }
    // The offset is computed as a signed value, so a negative stride, with data pointing at the
    // top row, works as well.
    return int{plane.data[static_cast<std::ptrdiff_t>(row) * plane.stride + column]};
  };
  // These bounds keep the luma sample in range, so only the two chroma samples need the check for
  // -1.
  for (int r = 0; r < std::min(Planes[0].height, OutHeight); ++r) {
    for (int c = 0; c < std::min(Planes[0].width, OutWidth); ++c) {
      const int cb = sample(1, r, c), cr = sample(2, r, c);
      if (cb < 0 || cr < 0) {
        continue;
      }
      const Rgb pixel = ExactPixel(sample(0, r, c), cb, cr);
      // The flip uses the height of the buffer, not of the planes. A 40 x 10 picture in a 64 x 16
      // buffer fills buffer rows 15 down to 6; rows 0 to 5 and columns 40 to 63 stay at the fill.
      std::uint8_t* at = &out[(static_cast<std::size_t>(OutHeight - 1 - r) * OutWidth + c) * 3];
      at[0] = static_cast<std::uint8_t>(pixel.R);
      at[1] = static_cast<std::uint8_t>(pixel.G);
      at[2] = static_cast<std::uint8_t>(pixel.B);
    }
  }
  return out;
}

TestPlanes::Sampler RandomSamples(unsigned Seed) {
  // Each sample depends only on the seed and its position, not on the order in which samples are
  // requested, so a failure repeats exactly.
  return [Seed](int Plane, int Row, int Column) {
    // The products and sums are unsigned and wrap around. The shifts bring high bits down into the
    // low byte, the only part that is returned.
    std::uint32_t h = Seed * 0x9E3779B9u ^
                      static_cast<std::uint32_t>(Plane * 0x85EBCA6B + Row * 0xC2B2AE35u + Column * 0x27D4EB2Fu);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<std::uint8_t>(h);
  };
}

const FrameCase kFrames[] = {
    {"Yuv420", 64, 48, 32, 24, 64, 48, 0, false},
    {"Yuv420WideStride", 96, 32, 48, 16, 96, 32, 40, false},
    {"Yuv420BottomUp", 160, 32, 80, 16, 160, 32, 24, true},
    {"Yuv422", 64, 48, 32, 48, 64, 48, 8, false},
    {"Yuv422BottomUp", 96, 16, 48, 16, 96, 16, 32, true},
    {"Yuv444", 64, 48, 64, 48, 64, 48, 0, false},
    {"Yuv444WideStride", 112, 18, 112, 18, 112, 18, 48, true},
    {"Yuv420OddRoundedUp", 37, 21, 19, 11, 37, 21, 5, false},
    {"Yuv420OddRoundedDown", 37, 21, 18, 10, 37, 21, 5, false},
    {"Yuv422Odd", 65, 9, 33, 9, 65, 9, 3, true},
    {"Yuv444Odd", 33, 7, 33, 7, 33, 7, 1, false},
    // One pixel short of whole SIMD blocks: the last block must not run past the row.
    {"Yuv420OneShortOfBlocks", 63, 5, 32, 3, 63, 5, 0, false},
    {"Yuv444OneShortOfBlocks", 63, 3, 63, 3, 63, 3, 0, true},
    {"OnePixel420", 1, 1, 1, 1, 1, 1, 0, false},
    {"OneRow", 70, 1, 35, 1, 70, 1, 0, false},
    {"OneColumn", 1, 9, 1, 5, 1, 9, 2, true},
    {"PlanesSmallerThanBuffer", 40, 10, 20, 5, 64, 16, 4, false},
    {"PlanesLargerThanBuffer", 80, 20, 40, 10, 48, 12, 0, true},
    {"ChromaShorterThanLumaNeeds", 64, 16, 32, 4, 64, 16, 0, false},
    {"ChromaNarrowerThanLumaNeeds", 96, 8, 20, 4, 96, 8, 0, false},
};

class WholeFrameTest : public ::testing::TestWithParam<std::tuple<TVOK_ConversionPath, FrameCase>> {};

// Runs 5 paths over 20 frames, 100 instances. The frame names become part of the test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(PathsAndFormats, WholeFrameTest,
                         ::testing::Combine(::testing::ValuesIn(kAllPaths), ::testing::ValuesIn(kFrames)),
                         [](const auto& Info) {
                           return std::string(ConversionPathName(std::get<0>(Info.param))) + "_" +
                                  std::get<1>(Info.param).Name;
                         });

TEST_P(WholeFrameTest, MatchesExactArithmeticAndWritesOnlyTheCoveredRegion) {
  const auto& [path, frame] = GetParam();
  if (!ConversionPathSupported(path)) {
    GTEST_SKIP() << ConversionPathName(path) << " is not supported by this processor";
  }
  TestPlanes planes({frame.Width, frame.Height, frame.Padding, frame.BottomUp},
                    {frame.ChromaWidth, frame.ChromaHeight, frame.Padding / 2, frame.BottomUp}, RandomSamples(7));
  const auto out = Convert(path, planes.Planes(), frame.OutWidth, frame.OutHeight);
  // Compares the whole buffer including the fill, so a write beyond the covered region fails just
  // as a wrong colour does.
  EXPECT_EQ(out, ExpectedFrame(planes.Planes(), frame.OutWidth, frame.OutHeight));
}

// Pixel (3, 5) must take Cb from (1, 2) but Cr from (3, 5). A path that worked out one chroma
// position and used it for both planes would fail.
TEST(ConversionTest, ChromaPlanesOfDifferentShapesEachUseTheirOwnGeometry) {
  // Cb halved both ways, Cr full size: not a Theora layout, but still in bounds and right.
  TestPlanes planes({48, 6}, {24, 3}, {48, 6}, RandomSamples(3));
  for (const TVOK_ConversionPath path : kAllPaths) {
    EXPECT_EQ(Convert(path, planes.Planes(), 48, 6), ExpectedFrame(planes.Planes(), 48, 6))
        << ConversionPathName(path);
  }
}

TEST(ConversionTest, UnusablePlanesOrBufferWriteNothing) {
  TestPlanes planes({32, 4}, {16, 2}, RandomSamples(5));
  const std::vector<std::uint8_t> untouched(32 * 4 * 3, 0x5A);
  for (int p = 0; p < 3; ++p) {
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list.
    for (const auto breakPlane :
         {+[](th_img_plane& Plane) { Plane.data = nullptr; }, +[](th_img_plane& Plane) { Plane.width = 0; },
          +[](th_img_plane& Plane) { Plane.height = -4; }}) {
      // Copies the plane descriptions afresh for each case, so exactly one plane is broken, in one
      // way, and the original set stays usable.
      th_img_plane broken[3] = {planes.Planes()[0], planes.Planes()[1], planes.Planes()[2]};
      breakPlane(broken[p]);
      EXPECT_EQ(Convert(TVOK_ConversionPath::Table, broken, 32, 4), untouched) << "plane " << p;
      EXPECT_EQ(Convert(FastestConversionPath(), broken, 32, 4), untouched) << "plane " << p;
    }
  }
  // These cases call the conversion directly because Convert sizes its vector from the dimensions,
  // and a height of -1 would become a huge unsigned size. The planes are good here; only the
  // buffer or its dimensions are unusable.
  TVOK_ConversionCache cache;
  YCbCrToRGB(cache, planes.Planes(), nullptr, 32, 4);
  std::vector<std::uint8_t> out = untouched;
  YCbCrToRGB(cache, planes.Planes(), out.data(), 0, 4);
  YCbCrToRGB(cache, planes.Planes(), out.data(), 32, -1);
  EXPECT_EQ(out, untouched);
}

// ---------------------------------------------------------------------------------------

TEST(ConversionCacheTest, FirstConversionRecordsTheGeometry) {
  TestPlanes planes({176, 144, 16}, {88, 72, 24}, RandomSamples(1));
  TVOK_ConversionCache cache;
  std::vector<std::uint8_t> out(176 * 144 * 3);
  YCbCrToRGB(cache, planes.Planes(), out.data(), 176, 144);
  EXPECT_FALSE(cache.FirstConversion);
  // The RGB figures count bytes: a row is 176 * 3 = 528. The start offset is buffer row 142, so
  // the first two picture rows belong in rows 143 and 142. The step of 176 * 9 is three rows, the
  // distance from the end of row 142 back to the start of row 140.
  EXPECT_EQ(cache.RGBRowBytes, 528);
  EXPECT_EQ(cache.RGBRowPairStep, 176 * 9);
  EXPECT_EQ(cache.RGBStartOffset, 142 * 528);
  // From the end of one luma row to the start of the row two further down: two strides of 176 + 16
  // = 192, less the 176 samples already passed. For chroma it is one stride, 88 + 24 = 112, less
  // 88.
  EXPECT_EQ(cache.YRowPairSkip, 2 * 192 - 176);
  EXPECT_EQ(cache.CbRowSkip, 112 - 88);
  EXPECT_EQ(cache.CrRowSkip, 112 - 88);
}

TEST(ConversionCacheTest, LaterConversionsKeepTheCacheAndGiveTheSameBytes) {
  TestPlanes planes({64, 32}, {32, 16}, RandomSamples(2));
  TVOK_ConversionCache cache;
  std::vector<std::uint8_t> first(64 * 32 * 3), second(64 * 32 * 3, 0);
  YCbCrToRGB(cache, planes.Planes(), first.data(), 64, 32);
  const TVOK_ConversionCache recorded = cache;
  YCbCrToRGB(cache, planes.Planes(), second.data(), 64, 32);
  EXPECT_EQ(first, second);
  // Equal results alone would not show that either is right, so the first is also checked against
  // the exact arithmetic.
  EXPECT_EQ(first, ExpectedFrame(planes.Planes(), 64, 32));
  EXPECT_TRUE(cache == recorded);
}

TEST(ConversionCacheTest, LaterFrameWithOtherGeometryStaysInBounds) {
  // The first frame fixes the cache; a later, smaller and differently strided frame is
  // converted from its own planes, and a larger one only as far as the buffer reaches.
  TestPlanes first({64, 32}, {32, 16}, RandomSamples(3));
  TestPlanes smaller({30, 10, 50}, {15, 5, 7}, RandomSamples(4));
  TestPlanes larger({96, 48, 0, true}, {48, 24, 0, true}, RandomSamples(5));
  for (const TVOK_ConversionPath path : kAllPaths) {
    if (!ConversionPathSupported(path)) {
      continue;
    }
    TVOK_ConversionCache cache;
    std::vector<std::uint8_t> out(64 * 32 * 3, 0x5A);
    YCbCrToRGBWith(path, cache, first.Planes(), out.data(), 64, 32);
    const TVOK_ConversionCache recorded = cache;
    // Clears the previous picture. The smaller frame covers only 30 x 10 pixels, and leftovers
    // around it would not match the fill that ExpectedFrame leaves there.
    std::fill(out.begin(), out.end(), 0x5A);
    YCbCrToRGBWith(path, cache, smaller.Planes(), out.data(), 64, 32);
    EXPECT_EQ(out, ExpectedFrame(smaller.Planes(), 64, 32)) << ConversionPathName(path);
    std::fill(out.begin(), out.end(), 0x5A);
    YCbCrToRGBWith(path, cache, larger.Planes(), out.data(), 64, 32);
    EXPECT_EQ(out, ExpectedFrame(larger.Planes(), 64, 32)) << ConversionPathName(path);
    // Neither later frame may change the recorded geometry, even though both differ from it.
    EXPECT_TRUE(cache == recorded);
  }
}

TEST(ConversionDispatchTest, YCbCrToRGBUsesASupportedPathWithTheTablePathsBytes) {
  EXPECT_TRUE(ConversionPathSupported(FastestConversionPath()));
#if defined(__x86_64__)
  // SSE2 is part of the x86-64 baseline, so a SIMD path is available on every such processor.
  EXPECT_NE(FastestConversionPath(), TVOK_ConversionPath::Table);
  EXPECT_NE(FastestConversionPath(), TVOK_ConversionPath::Portable);
  // The widest SIMD the processor has.
  const TVOK_ConversionPath widest = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")
                                         ? TVOK_ConversionPath::AVX512
                                     : __builtin_cpu_supports("avx2") ? TVOK_ConversionPath::AVX2
                                                                      : TVOK_ConversionPath::SSE2;
  EXPECT_EQ(FastestConversionPath(), widest);
#endif
  TestPlanes planes({200, 20, 8, true}, {100, 10, 4, true}, RandomSamples(9));
  std::vector<std::uint8_t> out(200 * 20 * 3, 0x5A);
  TVOK_ConversionCache cache;
  YCbCrToRGB(cache, planes.Planes(), out.data(), 200, 20);
  EXPECT_EQ(out, Convert(TVOK_ConversionPath::Table, planes.Planes(), 200, 20));
}

// ---------------------------------------------------------------------------------------
// Frames decoded by libtheora, in each pixel format: its planes (bottom-up, strides wider
// than the picture) through the video's ConvertFrame and through every path.

TEST(DecodedFrameTest, EveryPixelFormatAndPathMatchesExactArithmetic) {
  // The manager is in place before the first video is constructed. Each video holder goes out of
  // scope at the end of its pass, so the manager is reset after the last of them.
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  for (const th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444}) {
    // Both dimensions are multiples of 16, as Theora requires of a coded frame, so frame and
    // picture can be the same size.
    ogvmaker::OgvParams spec{.FrameWidth = 96, .FrameHeight = 64, .PixelFormat = format, .Frames = 2};
    const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(
        new TVOK_TheoraVideo("decoded.ogv", MakeMemoryStream(ogvmaker::MakeOgv(spec))));
    ASSERT_TRUE(video->Loaded());
    video->ConvertFrame();
    const th_img_plane* planes = video->YCbCr();
    // Confirms that the stream really has the intended chroma layout: 4:2:0 halves both
    // directions, 4:2:2 only the width, 4:4:4 neither. Otherwise the loop could test one format
    // three times.
    EXPECT_EQ(planes[1].width, format == TH_PF_444 ? 96 : 48);
    EXPECT_EQ(planes[1].height, format == TH_PF_420 ? 32 : 64);
    const auto expected = ExpectedFrame(planes, 96, 64);
    // Copies 96 * 64 * 3 = 18432 bytes, the size of the expected frame, out of the video's own
    // buffer for the comparison.
    const std::vector<std::uint8_t> converted(video->RGBBuffer(), video->RGBBuffer() + expected.size());
    EXPECT_EQ(converted, expected) << "format " << format;
    for (const TVOK_ConversionPath path : kAllPaths) {
      if (ConversionPathSupported(path)) {
        EXPECT_EQ(Convert(path, planes, 96, 64), expected)
            << "format " << format << " " << ConversionPathName(path);
      }
    }
  }
  VideoManager.reset();
}

// ---------------------------------------------------------------------------------------
// Every (Y', Cb, Cr) triple through each fast path the processor supports, against the
// table path: once with each pixel owning its chroma pair, once through the 4:2:0 block
// traversal. Luma and Cb vary across the frame; each frame has one Cr value.

void ExpectFastPathsMatchTableForEveryCr(TestPlanes& Planes, int Width, int Height) {
  for (int cr = 0; cr < 256; ++cr) {
    // Only the Cr plane is rewritten on each pass. Both callers lay out luma and Cb so that one
    // frame holds all 65536 pairs; 256 passes thus cover all 2^24 triples.
    Planes.SetAll(2, static_cast<std::uint8_t>(cr));
    const auto table = Convert(TVOK_ConversionPath::Table, Planes.Planes(), Width, Height);
    for (const TVOK_ConversionPath path : kFastPaths) {
      if (!ConversionPathSupported(path)) {
        continue;
      }
      const auto fast = Convert(path, Planes.Planes(), Width, Height);
      // Finding the first difference keeps the failure message short for buffers of 196608 bytes.
      // In the 256-wide frame, byte 1000 is pixel 333, green: buffer row 1, column 77.
      const auto mismatch = std::mismatch(fast.begin(), fast.end(), table.begin());
      ASSERT_TRUE(mismatch.first == fast.end())
          << ConversionPathName(path) << ": Cr " << cr << ", first difference at byte "
          << (mismatch.first - fast.begin());
    }
  }
}

TEST(FastPathExhaustiveTest, ExhaustiveAllTriplesFullChroma) {
  // 256 x 256 pixels: column = Y', row = Cb.
  TestPlanes planes({256, 256}, {256, 256}, [](int Plane, int Row, int Column) {
    return static_cast<std::uint8_t>(Plane == 0 ? Column : Row);
  });
  ExpectFastPathsMatchTableForEveryCr(planes, 256, 256);
}

TEST(FastPathExhaustiveTest, ExhaustiveAllTriplesHalvedChroma) {
  // Chroma 256 x 64, column = Cb; the four luma samples of the block at chroma row b take
  // 4b .. 4b + 3, so each Cb meets every Y'.
  TestPlanes planes({512, 128}, {256, 64}, [](int Plane, int Row, int Column) {
    if (Plane == 0) {
      // Luma 201 = 4 * 50 + 1 is found at chroma row 50, in the upper right pixel of each block.
      // The largest value is 4 * 63 + 3 = 255, and the 512 * 128 pixels hold each pair of Y' and
      // Cb exactly once.
      return static_cast<std::uint8_t>(4 * (Row / 2) + 2 * (Row % 2) + Column % 2);
    }
    return static_cast<std::uint8_t>(Column);
  });
  ExpectFastPathsMatchTableForEveryCr(planes, 512, 128);
}

}  // namespace
}  // namespace VOK_Tests
