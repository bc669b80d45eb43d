// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/MainWindowFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/VOK_Application.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {

namespace {

// The player's name beside its videos folder.
#ifdef _WIN32
constexpr const char* kPlayerName = "vistrel.exe";
#else
constexpr const char* kPlayerName = "vistrel";
#endif

}  // namespace

#ifdef _WIN32
const bool kOpenFilesCanBeRewritten = false;
#else
const bool kOpenFilesCanBeRewritten = true;
#endif

// The rate is 1/1, so each frame lasts a full second and the picture changes seldom while a test
// reads it.
ogvmaker::OgvParams SlowSpec(int Width, int Height, int Frames) {
  return ogvmaker::OgvParams{
      .FrameWidth = static_cast<std::uint32_t>(Width),
      .FrameHeight = static_cast<std::uint32_t>(Height),
      .FpsNumerator = 1,
      .FpsDenominator = 1,
      .Frames = Frames,
      .KeyframeInterval = 4,
  };
}

ogvmaker::OgvParams StillSpec(int Width, int Height, int Frames) {
  ogvmaker::OgvParams spec = SlowSpec(Width, Height, Frames);
  // One frame per 1000 seconds: the first frame stays up for over a quarter of an hour of playing
  // time.
  spec.FpsDenominator = 1000;
  return spec;
}

ogvmaker::OgvParams FullHDSpec() {
  ogvmaker::OgvParams spec = SlowSpec(kFullHDWidth, kFullHDHeight, 2);
  // Theora codes frames in multiples of 16, which 1080 is not, so the visible height is given
  // apart from the frame height.
  spec.PicHeight = 1080;
  return spec;
}

::testing::AssertionResult KeepsTheAspectRatio(int PanelWidth, int PanelHeight, int VideoWidth, int VideoHeight) {
  // Off by less than half a pixel of the longer side, counted on the other.
  const long long difference =
      static_cast<long long>(PanelWidth) * VideoHeight - static_cast<long long>(PanelHeight) * VideoWidth;
  // Cross-multiplying avoids division. For a 160x128 video, a 321x256 panel differs by 128 and
  // passes, while 322x256 differs by 256, above 160, and fails.
  if (std::llabs(difference) <= std::max(VideoWidth, VideoHeight)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "a panel of " << PanelWidth << "x" << PanelHeight << " for a video of "
                                       << VideoWidth << "x" << VideoHeight;
}

Picture ExpectedPanel(const TVOK_TheoraVideo& Video, bool Turned) {
  const int width = Video.Width();
  const int height = Video.Height();
  Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  const std::uint8_t* buffer = Video.RGBBuffer();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Unturned, the buffer's last row becomes the top one. Turned, x picks the row and y the
      // column, so the video must be square for both to stay in range.
      const int row = Turned ? x : height - 1 - y;
      const int column = Turned ? y : x;
      const std::uint8_t* texel = buffer + (static_cast<std::size_t>(row) * width + column) * 3;
      // Packs the three bytes as 0xRRGGBB, the form in which pictures are compared.
      picture.Pixels[static_cast<std::size_t>(y) * width + x] =
          (std::uint32_t{texel[0]} << 16) | (std::uint32_t{texel[1]} << 8) | std::uint32_t{texel[2]};
    }
  }
  return picture;
}

Picture Enlarged(const Picture& Texels, int Scale) {
  Picture enlarged{Texels.Width * Scale, Texels.Height * Scale, {}};
  enlarged.Pixels.resize(static_cast<std::size_t>(enlarged.Width) * enlarged.Height);
  for (int y = 0; y < enlarged.Height; ++y) {
    for (int x = 0; x < enlarged.Width; ++x) {
      // Integer division repeats each texel over a Scale by Scale block: at Scale 2, pixels 4 and
      // 5 both read texel 2.
      enlarged.Pixels[static_cast<std::size_t>(y) * enlarged.Width + x] = Texels.At(x / Scale, y / Scale);
    }
  }
  return enlarged;
}

int StretchedDifferences(const Picture& Panel, const Picture& Texels) {
  const auto texel = [](int Pixel, int Pixels, int TexelCount, int& Index) {
    // Maps the pixel's centre to texel units. With 3 pixels over 2 texels, pixel 1 lands on 1.0,
    // exactly on an edge, where sampling may round either way, so the result is false.
    const double position = (Pixel + 0.5) * TexelCount / Pixels;
    Index = static_cast<int>(position);
    return position - Index > 0.01 && position - Index < 0.99;
  };
  int differences = 0;
  for (int y = 0; y < Panel.Height; ++y) {
    for (int x = 0; x < Panel.Width; ++x) {
      int tx = 0;
      int ty = 0;
      if (!texel(x, Panel.Width, Texels.Width, tx) || !texel(y, Panel.Height, Texels.Height, ty)) {
        // Pixels on a texel edge are left out of the count, so zero means that the compared pixels
        // agree.
        continue;
      }
      differences += Panel.At(x, y) != Texels.At(tx, ty) ? 1 : 0;
    }
  }
  return differences;
}

void SharedMainWindowTest::SetUp() {
  std::filesystem::create_directories(Folder / "videos");
  // The application folder is the test folder: videos are looked for in its "videos".
  VOK_Utils_InitializationFrom((Folder / kPlayerName).string());
  // The callback holds this fixture's address, so TearDown must replace it before the fixture
  // goes.
  Application->SetErrorReporter([this](const std::string& Caption, const std::string& Text) {
    // Kept for the test to read instead of shown in a box that would wait for a click.
    Reports.push_back({Caption, Text});
  });
}

void SharedMainWindowTest::TearDown() {
  // The global pointer is cleared before its window is destroyed. The reporter goes after the
  // window and the videos, so errors raised while they close still reach Reports.
  FrmMain = nullptr;
  Window.reset();
  VideoManager.reset();
  Application->SetErrorReporter({});
  Application->SetTitle("app_tests");
}

std::string SharedMainWindowTest::WriteVideo(const std::string& RelativePath, const ogvmaker::OgvParams& Spec) {
  // An absolute RelativePath would replace Folder altogether, so pass a relative one.
  const std::filesystem::path path = Folder / RelativePath;
  std::filesystem::create_directories(path.parent_path());
  ogvmaker::WriteOgv(path.string(), Spec);
  return path.string();
}

std::string SharedMainWindowTest::WriteBytes(const std::string& RelativePath,
                                             const std::vector<std::uint8_t>& Bytes) {
  return Folder.Write(RelativePath, Bytes);
}

void SharedMainWindowTest::WriteSample(const ogvmaker::OgvParams& Spec) { WriteVideo("videos/Vistrel.ogv", Spec); }

TFrmMain& SharedMainWindowTest::CreateMainWindow() {
  Window = std::make_unique<TFrmMain>();
  // FrmMain only borrows the window; Window owns it.
  FrmMain = Window.get();
  return *Window;
}

TFrmMain& SharedMainWindowTest::ShowWindow() {
  ShowWindowAsIs();
  if (Window->CurrentVideo() != nullptr) {
    // Moves playback to frame 1, then draws it with one tick, so tests start from a known picture.
    // Without a video the window is returned as it came up.
    AdvanceTo(*Window->CurrentVideo(), 1);
    Tick();
    EXPECT_EQ(Window->LastFrame(), 1);
  }
  return *Window;
}

void SharedMainWindowTest::Tick(int Count) {
  for (int i = 0; i < Count; ++i) {
    // Calls the handler directly, so the number of ticks does not depend on the real timer.
    Window->RenderTimerTimer(Window->RenderTimer());
  }
}

void SharedMainWindowTest::AdvanceTo(const TVOK_TheoraVideo& Video, std::int64_t Frame) {
  for (int step = 0; step < 1000 && Video.CurrentFrame() != Frame; ++step) {
    // Quarter-frame steps keep the loop from jumping over the wanted frame. The limit of 1000
    // steps covers 250 frames, after which the assertion fails instead of the test hanging.
    VideoManager->UpdateAll(Video.FrameDuration() / 4);
  }
  // A failed ASSERT leaves only this function; the caller runs on.
  ASSERT_EQ(Video.CurrentFrame(), Frame);
}

}  // namespace VOK_Tests
