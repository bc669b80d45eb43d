// SPDX-License-Identifier: BSD-3-Clause
#include "tools/probe/ProbeStreams.h"

#include <cstring>
#include <memory>
#include <string_view>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "platform/VOK_ByteStream.h"
#include "tools/probe/ProbeError.h"

namespace {

// The core's read unit, so the file is read the way the player reads it.
constexpr std::size_t kChunkSize = 4096;

class TSyncState {
public:
  TSyncState() { ogg_sync_init(&FState); }
  ~TSyncState() { ogg_sync_clear(&FState); }
  TSyncState(const TSyncState&) = delete;
  TSyncState& operator=(const TSyncState&) = delete;
  ogg_sync_state* Get() { return &FState; }

private:
  ogg_sync_state FState{};
};

// The header decoder's state across the candidates, as the core keeps it while it searches.
class THeaderState {
public:
  THeaderState() {
    th_info_init(&FInfo);
    th_comment_init(&FComment);
  }
  ~THeaderState() {
    th_setup_free(FSetup);
    th_comment_clear(&FComment);
    th_info_clear(&FInfo);
  }
  THeaderState(const THeaderState&) = delete;
  THeaderState& operator=(const THeaderState&) = delete;

  bool TakesIdentification(ogg_packet& Packet) {
    return th_decode_headerin(&FInfo, &FComment, &FSetup, &Packet) >= 0;
  }
  const th_info& Info() const { return FInfo; }

private:
  th_info FInfo{};
  th_comment FComment{};
  th_setup_info* FSetup = nullptr;
};

// The first packet of a stream-start page, which Ogg codecs fill with their identification
// header; its bytes point into the page.
class TFirstPacket {
public:
  explicit TFirstPacket(ogg_page& Page) {
    ogg_stream_init(&FStream, ogg_page_serialno(&Page));
    FHasPacket = ogg_stream_pagein(&FStream, &Page) == 0 && ogg_stream_packetout(&FStream, &FPacket) > 0;
  }
  ~TFirstPacket() { ogg_stream_clear(&FStream); }
  TFirstPacket(const TFirstPacket&) = delete;
  TFirstPacket& operator=(const TFirstPacket&) = delete;

  bool HasPacket() const { return FHasPacket; }
  ogg_packet& Packet() { return FPacket; }
  bool StartsWith(std::string_view Magic) const {
    return FHasPacket && static_cast<std::size_t>(FPacket.bytes) >= Magic.size() &&
           std::memcmp(FPacket.packet, Magic.data(), Magic.size()) == 0;
  }

private:
  ogg_stream_state FStream{};
  ogg_packet FPacket{};
  bool FHasPacket = false;
};

TStreamKind KindOf(const TFirstPacket& First) {
  using namespace std::string_view_literals;
  if (First.StartsWith("\x80theora"sv)) {
    return TStreamKind::Theora;
  }
  if (First.StartsWith("\x01vorbis"sv)) {
    return TStreamKind::Vorbis;
  }
  if (First.StartsWith("OpusHead"sv)) {
    return TStreamKind::Opus;
  }
  if (First.StartsWith("fishead\0"sv)) {
    return TStreamKind::Skeleton;
  }
  return TStreamKind::Other;
}

class TStreamWalk {
public:
  explicit TStreamWalk(TProbeStreams& Result) : FResult(Result) {}

  void TakePage(ogg_page& Page) {
    if (!ogg_page_bos(&Page)) {
      FLinkHasData = true;
      return;
    }
    // A start page after data pages opens the next link of a chained file.
    if (FLinkHasData) {
      ++FLink;
      FLinkHasData = false;
    }
    TFirstPacket first(Page);
    TProbeStream stream;
    stream.Serial = static_cast<std::uint32_t>(ogg_page_serialno(&Page));
    stream.Link = FLink;
    stream.Kind = KindOf(first);
    // The player looks at the first link's start pages only, and gives each one's packet
    // to the header decoder until one is taken.
    if (FLink == 0 && !FResult.KeptInfo && first.HasPacket() && FHeaders.TakesIdentification(first.Packet())) {
      stream.Kept = true;
      FResult.KeptInfo = FHeaders.Info();
    }
    FResult.Streams.push_back(stream);
  }

private:
  TProbeStreams& FResult;
  THeaderState FHeaders;
  int FLink = 0;
  bool FLinkHasData = false;
};

std::unique_ptr<TVOK_ByteStream> OpenFile(const std::string& File) {
  try {
    return OpenFileStream(File);
  } catch (const EFOpenError&) {
    throw TProbeError("Cannot open file " + File);
  }
}

}  // namespace

const char* StreamKindName(TStreamKind Kind) {
  switch (Kind) {
    case TStreamKind::Theora:
      return "theora";
    case TStreamKind::Vorbis:
      return "vorbis";
    case TStreamKind::Opus:
      return "opus";
    case TStreamKind::Skeleton:
      return "skeleton";
    case TStreamKind::Other:
      break;
  }
  return "other";
}

TProbeStreams ReadStreams(const std::string& File) {
  const std::unique_ptr<TVOK_ByteStream> stream = OpenFile(File);
  TProbeStreams result;
  TStreamWalk walk(result);
  TSyncState sync;
  for (;;) {
    ogg_page page;
    const int found = ogg_sync_pageout(sync.Get(), &page);
    if (found > 0) {
      walk.TakePage(page);
    } else if (found == 0) {
      char* buffer = ogg_sync_buffer(sync.Get(), kChunkSize);
      const std::size_t read = buffer != nullptr ? stream->Read(buffer, kChunkSize) : 0;
      if (read == 0) {
        break;
      }
      ogg_sync_wrote(sync.Get(), static_cast<long>(read));
      result.FileSize += read;
    }
    // A negative result: bytes before the next page were skipped; look again.
  }
  return result;
}
