// SPDX-License-Identifier: BSD-3-Clause
#include "tools/sample/SampleVideo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include "tools/pictures/Motif.h"
#include "tools/sample/StrokeFont.h"

namespace sample {

namespace {

using pictures::Affine;
using pictures::Canvas;
using pictures::Opaque;
using pictures::Painter;
using pictures::Point;
using pictures::Rgba;

// Shapes are sampled 3 x 3 per pixel: soft edges keep the encoder's ringing down.
constexpr int kSamplesPerAxis = 3;

// Every movement is a whole number of cycles over the loop, so frame kFrames would equal
// frame 0 and the loop shows no jump.
double Wave(double loopPhase, int cycles, double offset = 0.0) {
  // The offset is in turns like the phase, so 0.25 starts a movement a quarter cycle in.
  return pictures::SineOfTurns(cycles * loopPhase + offset);
}

double Fraction(double value) { return value - std::floor(value); }

std::uint8_t ToByte(double value) {
  // Rounds half up, then clamps: 299.6 becomes 300 and is stored as 255. The conversion to int
  // comes first, so the value must fit an int.
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::floor(value + 0.5)), 0, 255));
}

// The sand line lies between rows 417 and 431 and does not move with time. The seaweed takes its
// roots from the same curve, so a change here moves both together.
double SandTop(int x) { return 424.0 + 7.0 * pictures::SineOfTurns(x / 240.0); }

// Water darkening with depth, three slanted light shafts that sway, and the sand bed.
void DrawBackground(Canvas& canvas, double t) {
  // X is the shaft's middle at the top row. Width is the distance from the middle at which the
  // light has faded to nothing, so a shaft is twice that wide.
  struct Shaft {
    double X, Width, Offset;
  };
  constexpr std::array<Shaft, 3> kShafts = {{{90.0, 34.0, 0.0}, {250.0, 48.0, 0.3}, {380.0, 28.0, 0.6}}};
  std::array<double, kShafts.size()> sway{};
  for (std::size_t i = 0; i < kShafts.size(); ++i) {
    sway[i] = 16.0 * Wave(t, 1, kShafts[i].Offset);
  }
  // The sand line depends on the column alone, so it is worked out once per column instead of once
  // per pixel.
  std::array<double, kSide> sandTop{};
  for (int x = 0; x < kSide; ++x) {
    sandTop[static_cast<std::size_t>(x)] = SandTop(x);
  }

  for (int y = 0; y < kSide; ++y) {
    const double depth = y / double(kSide);
    for (int x = 0; x < kSide; ++x) {
      const double top = sandTop[static_cast<std::size_t>(x)];
      if (y >= top) {
        // The topmost three rows or so of sand are 34 darker, which draws an edge between sand and
        // water.
        const double shade = (y < top + 3.0 ? -34.0 : 0.0) + 8.0 * pictures::SineOfTurns((x + 3.0 * y) / 37.0);
        canvas.At(x, y) = Opaque(ToByte(222 + shade), ToByte(194 + shade), ToByte(130 + shade));
        continue;
      }
      double light = 0.0;
      for (std::size_t i = 0; i < kShafts.size(); ++i) {
        // Distance from the shaft's middle in units of Width; the middle moves 0.35 pixels right
        // per row. Without sway, the first shaft at row 200 is centred on 90 + 70 = 160, so column
        // 177 is 17 / 34 = 0.5 away and gets 16 * 0.5 * (1 - 200 / 480), about 4.7.
        const double distance = std::abs(x - (kShafts[i].X + 0.35 * y + sway[i])) / kShafts[i].Width;
        if (distance < 1.0) {
          light += 16.0 * (1.0 - distance) * (1.0 - depth);
        }
      }
      canvas.At(x, y) = Opaque(ToByte(86 - 70 * depth + light), ToByte(178 - 118 * depth + light),
                               ToByte(226 - 102 * depth + light));
    }
  }
}

// Each rock is a dark ellipse with a smaller, lighter one over it, set up and to the left, so the
// dark one shows as shade at the right and bottom. The dark one has to be drawn first.
void DrawRocks(Painter& painter) {
  painter.FillEllipse({392.0, 432.0}, 46.0, 24.0, Opaque(70, 78, 92));
  painter.FillEllipse({384.0, 426.0}, 38.0, 17.0, Opaque(104, 112, 126));
  painter.FillEllipse({118.0, 438.0}, 30.0, 15.0, Opaque(76, 84, 96));
  painter.FillEllipse({112.0, 434.0}, 23.0, 10.0, Opaque(112, 120, 132));
}

void DrawSeaweed(Painter& painter, double t) {
  struct Strand {
    double BaseX, Height, Sway, Offset;
  };
  constexpr std::array<Strand, 5> kStrands = {{{36.0, 170.0, 22.0, 0.0},
                                               {62.0, 120.0, 16.0, 0.35},
                                               {420.0, 190.0, 24.0, 0.6},
                                               {446.0, 140.0, 18.0, 0.15},
                                               {340.0, 96.0, 12.0, 0.8}}};
  for (const Strand& strand : kStrands) {
    std::vector<Point> points;
    // The root sits 6 units below the sand line, so the strand starts inside the bed.
    const double base = SandTop(static_cast<int>(strand.BaseX)) + 6.0;
    for (int i = 0; i <= 16; ++i) {
      const double s = i / 16.0;
      // Both terms are zero at the root (s = 0), which stays put. The slow bend grows with s to
      // the power 1.5: a quarter of the way up it has an eighth of its full swing. The second
      // term's phase shifts with s, so its ripple runs along the strand.
      const double sway = strand.Sway * s * std::sqrt(s) * Wave(t, 1, strand.Offset) +
                          5.0 * s * Wave(t, 3, strand.Offset + 0.6 * s);
      points.push_back({strand.BaseX + sway, base - strand.Height * s});
    }
    // The wide dark stroke goes first; the narrower one over it leaves a rim of 2.5 units on each
    // side.
    painter.StrokePolyline(points, 13.0, Opaque(20, 84, 48));
    painter.StrokePolyline(points, 8.0, Opaque(52, 150, 76));
  }
}

// Cycles must stay a whole number, or the bubble would jump where the loop restarts. Offset is the
// part of the climb already done at frame 0.
struct Bubble {
  double X, Radius;
  int Cycles;
  double Offset;
};

// The order matters: DrawUprightFrame draws the even entries behind the fish and the odd ones in
// front of it.
constexpr std::array<Bubble, 16> kBubbles = {{{70.0, 7.0, 1, 0.05},
                                              {96.0, 4.0, 2, 0.45},
                                              {150.0, 9.0, 1, 0.7},
                                              {182.0, 5.0, 3, 0.2},
                                              {214.0, 6.0, 2, 0.9},
                                              {262.0, 4.5, 3, 0.6},
                                              {300.0, 8.0, 1, 0.33},
                                              {318.0, 5.0, 2, 0.12},
                                              {352.0, 6.5, 2, 0.55},
                                              {396.0, 4.0, 3, 0.85},
                                              {402.0, 8.5, 1, 0.5},
                                              {430.0, 5.5, 2, 0.27},
                                              {28.0, 5.0, 2, 0.66},
                                              {240.0, 7.5, 1, 0.95},
                                              {128.0, 4.0, 3, 0.4},
                                              {456.0, 6.0, 1, 0.18}}};

// A bubble rises from the sea bed to the surface `Cycles` times per loop; it swells from
// nothing as it leaves the bed and shrinks away at the surface, so the wrap is invisible.
void DrawBubble(Painter& painter, const Bubble& bubble, double t) {
  // Part of the climb done, 0 at the bed and 1 at the surface: 2 cycles and offset 0.45 at t = 0.5
  // give 1.45, so 0.45.
  const double travelled = Fraction(bubble.Cycles * t + bubble.Offset);
  // Full size from 0.1 to 0.9 of the climb; at 0.05 the bubble has half its radius.
  const double size = std::min({1.0, travelled * 10.0, (1.0 - travelled) * 10.0});
  const double radius = bubble.Radius * size;
  if (radius < 0.5) {
    return;
  }
  const Point centre{bubble.X + 7.0 * Wave(t, 4, bubble.Offset), 420.0 - travelled * 400.0};
  std::vector<Point> ring;
  // Point 24 falls on point 0 again, which closes the ring.
  for (int i = 0; i <= 24; ++i) {
    ring.push_back({centre.X + radius * pictures::CosineOfTurns(i / 24.0),
                    centre.Y + radius * pictures::SineOfTurns(i / 24.0)});
  }
  // The minimum width takes over below a radius of about 4.3, so the outlines of small bubbles
  // stay visible.
  painter.StrokePolyline(ring, std::max(1.2, radius * 0.28), Opaque(214, 240, 255));
  painter.FillEllipse({centre.X - radius * 0.38, centre.Y - radius * 0.38}, radius * 0.24, radius * 0.24,
                      Opaque(255, 255, 255));
}

// Round and round an ellipse: right along the lower half, left along the upper half,
// turning about (squashed to a sliver) at each end; the loop starts mid-way along.
void DrawSwimmingFish(Painter& painter, double t) {
  // The added quarter turn puts frame 0 at x = 240, on the lower half and facing right.
  const double turns = t + 0.25;
  const Point centre{240.0 - 140.0 * pictures::CosineOfTurns(turns),
                     268.0 + 52.0 * pictures::SineOfTurns(turns) + 6.0 * Wave(t, 5)};
  // The factor 2.2 with the clamp keeps the fish at full length until the sine drops below about
  // 0.45, so the turn happens only near the ends of the ellipse.
  const double facing = std::clamp(2.2 * pictures::SineOfTurns(turns), -1.0, 1.0);
  const double tilt = 6.0 * Wave(t, 5, 0.25) * (facing < 0.0 ? -1.0 : 1.0);
  pictures::FishPose pose;
  // A negative facing mirrors the fish. Near zero the factor is held at 0.02, so the width scale
  // is 1.16 and never 0, which would flatten the transform to a line.
  pose.FishToDesign = Affine::Translation(centre.X, centre.Y)
                          .After(Affine::Rotation(tilt))
                          .After(Affine::Scaling(58.0 * (std::abs(facing) < 0.02 ? 0.02 : facing), 58.0));
  // Twenty beats per loop make one beat every 15 frames.
  pose.TailDegrees = 16.0 * Wave(t, 20);
  pose.Outline = 0.06;
  pictures::DrawFish(painter, pose);
}

void DrawTitle(Painter& painter, double t) {
  TextStyle style{60.0, 10.0, 0.12};
  const double width = TextWidth("Vistrel", style);
  const Point topLeft{(kSide - width) / 2.0, 44.0 + 4.0 * Wave(t, 2)};
  TextStyle outline = style;
  outline.Stroke = 17.0;
  // The outline starts (17 - 10) / 2 = 3.5 units further left, half the difference in stroke
  // width, to sit evenly around the white letters drawn over it. Centring goes by the white text's
  // width.
  DrawText(painter, "Vistrel", {topLeft.X - (outline.Stroke - style.Stroke) / 2.0, topLeft.Y}, outline,
           Opaque(16, 40, 84));
  DrawText(painter, "Vistrel", topLeft, style, Opaque(255, 255, 255));
}

// The number comes from the frame itself, not the loop phase, so this text does not repeat with
// the movements.
void DrawFrameCounter(Painter& painter, int frame) {
  const TextStyle style{20.0, 3.6, 0.14};
  DrawText(painter, "Frame " + std::to_string(frame), {16.0, 450.0}, style, Opaque(72, 48, 24));
}

// Width and height must be even: the halved chroma planes would drop an odd last column or row.
Planes ToYCbCr420(const Canvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  Planes planes;
  planes.Y.resize(static_cast<std::size_t>(w) * h);
  planes.Cb.resize(static_cast<std::size_t>(w / 2) * (h / 2));
  planes.Cr.resize(planes.Cb.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = canvas.At(x, y);
      // Integer form of the studio range luma: white gives (220 * 255 + 128) >> 8 = 219, plus 16
      // is 235; black gives 16.
      planes.Y[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint8_t>(((66 * p.R + 129 * p.G + 25 * p.B + 128) >> 8) + 16);
    }
  }
  for (int y = 0; y < h / 2; ++y) {
    for (int x = 0; x < w / 2; ++x) {
      int cb = 0, cr = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const Rgba& p = canvas.At(2 * x + dx, 2 * y + dy);
          // The shift rounds negative sums down, and 128 is added after it. Pure blue gives 112 +
          // 128 = 240, pure yellow -112 + 128 = 16.
          cb += ((-38 * p.R - 74 * p.G + 112 * p.B + 128) >> 8) + 128;
          cr += ((112 * p.R - 94 * p.G - 18 * p.B + 128) >> 8) + 128;
        }
      }
      // Adding 2 rounds the mean of four: 128, 128, 129 and 129 sum to 514, and 516 / 4 = 129.
      planes.Cb[static_cast<std::size_t>(y) * (w / 2) + x] = static_cast<std::uint8_t>((cb + 2) / 4);
      planes.Cr[static_cast<std::size_t>(y) * (w / 2) + x] = static_cast<std::uint8_t>((cr + 2) / 4);
    }
  }
  return planes;
}

// Turns frames into the bytes of an Ogg Theora file, held in memory. Call WriteHeaders once, then
// WriteFrame for the frames in order with `last` set on the final one, then TakeBytes. It owns the
// libtheora context and the libogg stream, hence no copying.
class Encoder {
public:
  Encoder() {
    th_info info;
    th_info_init(&info);
    // Theora needs frame sides that are multiples of 16. 480 is 30 * 16, so the picture fills the
    // frame without padding.
    info.frame_width = kSide;
    info.frame_height = kSide;
    info.pic_width = kSide;
    info.pic_height = kSide;
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = kFpsNumerator;
    info.fps_denominator = kFpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate, libtheora encodes at the constant quality set below.
    info.target_bitrate = 0;
    info.quality = kQuality;
    // Eight bits can count 256 frames since a keyframe, enough for 150; seven would stop at 128.
    // Raise this along with kKeyframeInterval when needed.
    info.keyframe_granule_shift = 8;  // room for the keyframe interval below
    FContext = th_encode_alloc(&info);
    th_info_clear(&info);
    if (FContext == nullptr) {
      // The destructor does not run after a throw here, and nothing is left to release: the info
      // is cleared above and the stream is not yet set up.
      throw std::runtime_error("libtheora refused the encoder settings");
    }
    int interval = kKeyframeInterval;
    th_encode_ctl(FContext, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));
    ogg_stream_init(&FStream, kSerialNumber);
  }
  ~Encoder() {
    th_encode_free(FContext);
    ogg_stream_clear(&FStream);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // The identification header alone on the first page, the other two headers on pages
  // of their own before any data.
  void WriteHeaders() {
    th_comment comment;
    th_comment_init(&comment);
    char key[] = "TITLE";
    char value[] = "Vistrel";
    th_comment_add_tag(&comment, key, value);
    ogg_packet packet;
    bool first = true;
    // The loop must run until no header is left, as libtheora takes frames only after that.
    while (th_encode_flushheader(FContext, &comment, &packet) > 0) {
      ogg_stream_packetin(&FStream, &packet);
      if (first) {
        Flush();
      }
      first = false;
    }
    Flush();
    th_comment_clear(&comment);
  }

  void WriteFrame(const Planes& planes, bool last) {
    th_ycbcr_buffer buffer;
    const auto plane = [](th_img_plane& target, int side, const std::vector<std::uint8_t>& samples) {
      target.width = side;
      target.height = side;
      target.stride = side;
      // libtheora's plane struct wants a mutable pointer, but the encoder only reads the samples.
      target.data = const_cast<unsigned char*>(samples.data());
    };
    plane(buffer[0], kSide, planes.Y);
    plane(buffer[1], kSide / 2, planes.Cb);
    plane(buffer[2], kSide / 2, planes.Cr);
    if (th_encode_ycbcr_in(FContext, buffer) != 0) {
      throw std::runtime_error("libtheora refused a frame");
    }
    ogg_packet packet;
    // The `last` flag makes libtheora mark the final packet as the end of the stream.
    while (th_encode_packetout(FContext, last ? 1 : 0, &packet) > 0) {
      ogg_stream_packetin(&FStream, &packet);
      ogg_page page;
      // This hands out only pages that libogg considers full. The rest waits in FStream for later
      // frames, so without the flush on the last frame the file's tail would be missing.
      while (ogg_stream_pageout(&FStream, &page) > 0) {
        Append(page);
      }
    }
    if (last) {
      Flush();
    }
  }

  // Moves the bytes out and leaves the encoder's buffer empty, so call it once, after the last
  // frame.
  std::vector<std::uint8_t> TakeBytes() { return std::move(FBytes); }

private:
  void Flush() {
    ogg_page page;
    while (ogg_stream_flush(&FStream, &page) > 0) {
      Append(page);
    }
  }
  // The page points into libogg's own buffers, which later calls on the stream may reuse, so
  // header and body are copied at once.
  void Append(const ogg_page& page) {
    FBytes.insert(FBytes.end(), page.header, page.header + page.header_len);
    FBytes.insert(FBytes.end(), page.body, page.body + page.body_len);
  }

  th_enc_ctx* FContext = nullptr;
  ogg_stream_state FStream{};
  std::vector<std::uint8_t> FBytes;
};

}  // namespace

// Paints from back to front, each step covering the ones before. The background sets every pixel,
// so it must come first and none of the canvas's black remains.
Canvas DrawUprightFrame(int frame) {
  // Not wrapped: frame kFrames must come out as frame 0 by the movements' own periods.
  const double t = static_cast<double>(frame) / kFrames;
  Canvas canvas(kSide, kSide, Opaque(0, 0, 0));
  DrawBackground(canvas, t);
  Painter painter(canvas, Affine{}, kSamplesPerAxis);
  DrawRocks(painter);
  DrawSeaweed(painter, t);
  for (std::size_t i = 0; i < kBubbles.size(); i += 2) {
    DrawBubble(painter, kBubbles[i], t);
  }
  DrawSwimmingFish(painter, t);
  for (std::size_t i = 1; i < kBubbles.size(); i += 2) {
    DrawBubble(painter, kBubbles[i], t);
  }
  DrawTitle(painter, t);
  DrawFrameCounter(painter, frame);
  return canvas;
}

Canvas TurnCounterClockwise(const Canvas& upright) {
  const int w = upright.Width(), h = upright.Height();
  Canvas turned(h, w);
  // Stored (x, y) shows at upright (w - 1 - y, x) once the player turns it clockwise.
  for (int y = 0; y < w; ++y) {
    for (int x = 0; x < h; ++x) {
      // For a 480 wide picture, stored (0, 0) takes upright (479, 0) and stored (0, 479) takes
      // upright (0, 0).
      turned.At(x, y) = upright.At(w - 1 - y, x);
    }
  }
  return turned;
}

Planes EncoderInput(int frame) { return ToYCbCr420(TurnCounterClockwise(DrawUprightFrame(frame))); }

std::vector<std::uint8_t> MakeSampleVideo() {
  Encoder encoder;
  encoder.WriteHeaders();
  for (int frame = 0; frame < kFrames; ++frame) {
    encoder.WriteFrame(EncoderInput(frame), frame == kFrames - 1);
  }
  return encoder.TakeBytes();
}

void WriteSampleVideo(const std::string& path) {
  // The video is complete before the file is opened, so a failure while encoding leaves an
  // existing file untouched.
  const std::vector<std::uint8_t> bytes = MakeSampleVideo();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, as the stream then stays in its failed state through the
  // write.
  if (!file) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace sample
