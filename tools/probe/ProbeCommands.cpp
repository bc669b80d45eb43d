// SPDX-License-Identifier: BSD-3-Clause
#include "tools/probe/ProbeCommands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "tools/probe/ProbeJson.h"
#include "tools/probe/ProbeStreams.h"
#include "video/VOK_ColourConversion.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_VideoHint.h"

namespace {

using TVideoHolder = TVOK_ReferenceHolder<TVOK_TheoraVideo>;

// The file as the player would open it, but under the path exactly as given.
TVideoHolder OpenVideo(const std::string& File) {
  TVideoHolder video;
  try {
    video.reset(new TVOK_TheoraVideo(File));
  } catch (const EFOpenError&) {
    throw TProbeError("Cannot open file " + File);
  }
  if (!video->Loaded()) {
    throw TProbeError("No Theora video in " + File);
  }
  return video;
}

// The clock step that brings PlayTime exactly to NextFrameTime (or, should no double
// sum land on it, to the nearest value past it), so the next frame comes due, and no
// frame after it.
double StepToNextFrame(const TVOK_TheoraVideo& Video) {
  const double now = Video.PlayTime();
  const double due = Video.NextFrameTime();
  double step = std::max(due - now, 0.0);
  for (int tries = 0; tries < 64 && now + step < due; ++tries) {
    step = std::nextafter(step, std::numeric_limits<double>::infinity());
  }
  return step;
}

// Calls OnFrame for the frame the video holds and for each new one accepted as the clock
// steps from frame to frame, until the data ends (the video starts over: the clock did not
// move on by the step), nothing more can come due, or OnFrame returns false. A step may keep
// the frame on screen (a packet the decoder refused, or a duplicate after it, holds the frame
// before for its time); the walk goes on past it, as the player plays on. Decode timing goes
// to DecodeSeconds.
template <class TOnFrame>
void WalkFrames(TVOK_TheoraVideo& Video, double& DecodeSeconds, TOnFrame&& OnFrame) {
  std::int64_t last = Video.CurrentFrame();
  if (last < 0 || !OnFrame()) {
    return;
  }
  while (std::isfinite(Video.NextFrameTime())) {
    const double step = StepToNextFrame(Video);
    const double steppedTo = Video.PlayTime() + step;
    const auto start = std::chrono::steady_clock::now();
    Video.Advance(step);
    DecodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (Video.PlayTime() != steppedTo || Video.CurrentFrame() < last) {
      return;
    }
    if (Video.CurrentFrame() == last) {
      continue;
    }
    last = Video.CurrentFrame();
    if (!OnFrame()) {
      return;
    }
  }
}

std::string FrameFileName(std::int64_t Frame) {
  std::string digits = std::to_string(Frame);
  if (digits.size() < 6) {
    digits.insert(0, 6 - digits.size(), '0');
  }
  return "frame_" + digits + ".ppm";
}

// Binary PPM of the RGB buffer, top row first (the buffer holds the bottom row first).
void WritePpm(const std::filesystem::path& Path, const TVOK_TheoraVideo& Video) {
  const std::size_t width = static_cast<std::size_t>(Video.Width());
  const std::size_t height = static_cast<std::size_t>(Video.Height());
  const std::size_t rowBytes = width * 3;
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (std::size_t row = height; row-- > 0;) {
    out.write(reinterpret_cast<const char*>(Video.RGBBuffer() + row * rowBytes),
              static_cast<std::streamsize>(rowBytes));
  }
  out.close();
  if (!out) {
    throw TProbeError("Cannot write " + Path.string());
  }
}

void MakeFolder(const std::string& Dir) {
  std::error_code error;
  std::filesystem::create_directories(Dir, error);
  if (!std::filesystem::is_directory(Dir, error)) {
    throw TProbeError("Cannot create folder " + Dir);
  }
}

struct TStageTimes {
  double Open = 0, Decode = 0, ConvertTable = 0, ConvertFast = 0;
  std::int64_t Frames = 0;
  // What the player's pipeline spends: the table path is measured for comparison only.
  double Total() const { return Open + Decode + ConvertFast; }
};

double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// One pass as the player's pipeline runs it (open with counting, decode, ConvertFrame on the
// fastest path), plus the table path on the same planes into a buffer of its own.
TStageTimes BenchPass(const std::string& File) {
  TStageTimes times;
  const auto openStart = std::chrono::steady_clock::now();
  const TVideoHolder video = OpenVideo(File);
  times.Open = SecondsSince(openStart);
  std::vector<std::uint8_t> tableBuffer(static_cast<std::size_t>(video->Width()) * video->Height() * 3);
  TVOK_ConversionCache tableCache;
  WalkFrames(*video, times.Decode, [&] {
    auto start = std::chrono::steady_clock::now();
    video->ConvertFrame();
    times.ConvertFast += SecondsSince(start);
    start = std::chrono::steady_clock::now();
    YCbCrToRGBWith(TVOK_ConversionPath::Table, tableCache, video->YCbCr(), tableBuffer.data(), video->Width(),
                   video->Height());
    times.ConvertTable += SecondsSince(start);
    ++times.Frames;
    return true;
  });
  return times;
}

// Refuses, from the header alone, a frame wider or taller than MaxSide pixels; a file
// without a Theora stream is left for the open to report.
void CheckFrameSize(const std::string& File, std::int64_t MaxSide) {
  const TProbeStreams streams = ReadStreams(File);
  if (!streams.KeptInfo) {
    return;
  }
  const th_info& info = *streams.KeptInfo;
  if (info.frame_width > MaxSide || info.frame_height > MaxSide) {
    throw TProbeError("Frame size " + std::to_string(info.frame_width) + "x" + std::to_string(info.frame_height) +
                      " of " + File + " is above the limit of " + std::to_string(MaxSide) +
                      " pixels a side (--max-size raises it)");
  }
}

const char* PixelFormatName(th_pixel_fmt Format) {
  switch (Format) {
    case TH_PF_420:
      return "4:2:0";
    case TH_PF_422:
      return "4:2:2";
    case TH_PF_444:
      return "4:4:4";
    default:
      return "reserved";
  }
}

const char* ColourSpaceName(th_colorspace Space) {
  switch (Space) {
    case TH_CS_UNSPECIFIED:
      return "unspecified";
    case TH_CS_ITU_REC_470M:
      return "rec470m";
    case TH_CS_ITU_REC_470BG:
      return "rec470bg";
    default:
      return "other";
  }
}

void WriteRatio(TJsonWriter& Json, std::string_view Name, std::uint32_t Numerator, std::uint32_t Denominator) {
  Json.Key(Name);
  Json.BeginObject();
  Json.Member("numerator", Numerator);
  Json.Member("denominator", Denominator);
  Json.EndObject();
}

// Bits per second over the time the file plays, FrameCount + 1 frames at the frame rate;
// none for a stream without frames.
double MeanBitRate(std::uint64_t FileSize, const TVOK_TheoraVideo& Video) {
  if (Video.FrameCount() < 0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double playSeconds = static_cast<double>(Video.FrameCount() + 1) / Video.FrameRate();
  return std::round(static_cast<double>(FileSize) * 8.0 / playSeconds);
}

void WriteStreams(TJsonWriter& Json, const TProbeStreams& Streams, bool Plays) {
  Json.Key("streams");
  Json.BeginArray();
  for (const TProbeStream& stream : Streams.Streams) {
    Json.BeginObject();
    Json.Member("serial", stream.Serial);
    Json.Member("link", stream.Link);
    Json.Member("type", StreamKindName(stream.Kind));
    Json.Member("plays", Plays && stream.Kept);
    Json.EndObject();
  }
  Json.EndArray();
}

std::uint32_t KeptSerial(const TProbeStreams& Streams) {
  const auto kept = std::find_if(Streams.Streams.begin(), Streams.Streams.end(),
                                 [](const TProbeStream& Stream) { return Stream.Kept; });
  return kept != Streams.Streams.end() ? kept->Serial : 0;
}

// The kept stream's header and the counts the player works out for it.
void WriteTheora(TJsonWriter& Json, const TProbeStreams& Streams, const TVOK_TheoraVideo& Video) {
  const th_info& info = *Streams.KeptInfo;
  Json.Key("theora");
  Json.BeginObject();
  Json.Member("serial", KeptSerial(Streams));
  Json.Member("frame_width", info.frame_width);
  Json.Member("frame_height", info.frame_height);
  Json.Key("picture");
  Json.BeginObject();
  Json.Member("x", info.pic_x);
  Json.Member("y", info.pic_y);
  Json.Member("width", info.pic_width);
  Json.Member("height", info.pic_height);
  Json.EndObject();
  Json.Member("pixel_format", PixelFormatName(info.pixel_fmt));
  Json.Member("colour_space", ColourSpaceName(info.colorspace));
  WriteRatio(Json, "frame_rate", info.fps_numerator, info.fps_denominator);
  WriteRatio(Json, "aspect_ratio", info.aspect_numerator, info.aspect_denominator);
  Json.Member("frame_count", Video.FrameCount());
  Json.Member("duration", Video.Duration());
  Json.Member("mean_bit_rate", MeanBitRate(Streams.FileSize, Video));
  Json.EndObject();
}

// The members after "file"; false when the file could not be played.
bool WriteFileFacts(TJsonWriter& Json, const std::string& File) {
  TProbeStreams streams;
  try {
    streams = ReadStreams(File);
  } catch (const TProbeError& error) {
    Json.Member("error", error.what());
    return false;
  }
  Json.Member("file_size", static_cast<std::int64_t>(streams.FileSize));
  TVideoHolder video;
  std::string error = "No Theora video in " + File;
  try {
    video = OpenVideo(File);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  // Both readings agree unless the file changed in between.
  const bool plays = video && streams.KeptInfo;
  WriteStreams(Json, streams, plays);
  if (!plays) {
    Json.Member("error", error);
    return false;
  }
  WriteTheora(Json, streams, *video);
  return true;
}

void PrintStage(std::ostream& Out, const std::string& Stage, double Seconds, std::int64_t Frames) {
  char line[160];
  const double fps = Seconds > 0 ? static_cast<double>(Frames) / Seconds : 0.0;
  std::snprintf(line, sizeof line, "%-28s %12.3f ms %12.1f fps\n", (Stage + ":").c_str(), Seconds * 1000.0, fps);
  Out << line;
}

}  // namespace

void ProbeInfo(const std::string& File, std::ostream& Out) {
  const TVideoHolder video = OpenVideo(File);
  std::string hint = VideoHintText(File, *video);
  std::replace(hint.begin(), hint.end(), '\r', '\n');
  Out << hint << "\n";
}

bool ProbeInfoJson(const std::vector<std::string>& Files, std::ostream& Out) {
  TJsonWriter json(Out);
  bool allPlay = true;
  json.BeginObject();
  json.Key("files");
  json.BeginArray();
  for (const std::string& file : Files) {
    json.BeginObject();
    json.Member("file", file);
    allPlay = WriteFileFacts(json, file) && allPlay;
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return allPlay;
}

void ProbeFrames(const std::string& File, const std::string& Dir, std::int64_t First,
                 std::optional<std::int64_t> Count, std::int64_t MaxSide) {
  CheckFrameSize(File, MaxSide);
  // The core refuses such a frame too, before it allocates anything for it.
  VideoManager->SetMaxFrameSize(
      static_cast<std::uint32_t>(std::min<std::int64_t>(MaxSide, std::numeric_limits<std::uint32_t>::max())));
  const TVideoHolder video = OpenVideo(File);
  MakeFolder(Dir);
  // [First, End): End saturates instead of overflowing for huge counts.
  const std::int64_t end = Count && *Count < std::numeric_limits<std::int64_t>::max() - First
                               ? First + *Count
                               : std::numeric_limits<std::int64_t>::max();
  double decodeSeconds = 0;
  WalkFrames(*video, decodeSeconds, [&] {
    const std::int64_t frame = video->CurrentFrame();
    if (frame >= end) {
      return false;
    }
    if (frame >= First) {
      video->ConvertFrame();
      WritePpm(std::filesystem::path(Dir) / FrameFileName(frame), *video);
    }
    return true;
  });
}

void ProbeBench(const std::string& File, int Repeat, std::ostream& Out) {
  TStageTimes best = BenchPass(File);
  double bestTotal = best.Total();
  for (int pass = 1; pass < Repeat; ++pass) {
    const TStageTimes times = BenchPass(File);
    bestTotal = std::min(bestTotal, times.Total());
    best.Open = std::min(best.Open, times.Open);
    best.Decode = std::min(best.Decode, times.Decode);
    best.ConvertTable = std::min(best.ConvertTable, times.ConvertTable);
    best.ConvertFast = std::min(best.ConvertFast, times.ConvertFast);
  }
  const std::string fast = std::string("convert (fast path, ") + ConversionPathName(FastestConversionPath()) + ")";
  PrintStage(Out, "open (including counting)", best.Open, best.Frames);
  PrintStage(Out, "decode", best.Decode, best.Frames);
  PrintStage(Out, "convert (table path)", best.ConvertTable, best.Frames);
  PrintStage(Out, fast, best.ConvertFast, best.Frames);
  PrintStage(Out, "total", bestTotal, best.Frames);
}
