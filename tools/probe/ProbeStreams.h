// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The logical streams of an Ogg file as its stream-start pages announce them, every link of
// a chained file included, and the identification header of the Theora stream the player
// keeps. Reads the file on its own; the player's decoding is not involved.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <theora/codec.h>

enum class TStreamKind { Theora, Vorbis, Opus, Skeleton, Other };

// "theora", "vorbis", "opus", "skeleton" or "other".
const char* StreamKindName(TStreamKind Kind);

struct TProbeStream {
  std::uint32_t Serial = 0;
  int Link = 0;  // the link of a chained file, 0 for the first
  TStreamKind Kind = TStreamKind::Other;
  // The stream the player keeps when the file opens: the first stream-start page of the
  // first link whose packet libtheora takes as a Theora identification header.
  bool Kept = false;
};

struct TProbeStreams {
  std::uint64_t FileSize = 0;
  std::vector<TProbeStream> Streams;  // in the order of their start pages
  // The kept stream's identification header: frame size, picture region, formats, rates.
  std::optional<th_info> KeptInfo;
};

// Reads the whole file under the path as given. Throws TProbeError ("Cannot open file FILE").
TProbeStreams ReadStreams(const std::string& File);
