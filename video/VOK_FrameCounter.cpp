// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_FrameCounter.h"

#include "video/VOK_OggChecksum.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

namespace {

// ---- Reading the file in large blocks ----

constexpr std::size_t kPageHeaderSize = 27;  // up to and including the segment count
constexpr std::size_t kMaxPageSize = kPageHeaderSize + 255 + 255 * 255;

std::uint32_t ReadLittleEndian32(const std::uint8_t* Bytes) {
  return std::uint32_t{Bytes[0]} | (std::uint32_t{Bytes[1]} << 8) | (std::uint32_t{Bytes[2]} << 16) |
         (std::uint32_t{Bytes[3]} << 24);
}

// The unread bytes of the stream, in one buffer that is refilled a block at a time. It
// starts at two pages and doubles while reads fill it, up to a block and a page: short
// files cost little, long ones are read in few large reads.
class TBlockReader {
public:
  explicit TBlockReader(TVOK_ByteStream& Stream)
      : FStream(Stream), FBuffer(NewBuffer(kFirstBufferSize)), FCapacity(kFirstBufferSize) {
    Stream.Rewind();
  }

  // Makes Count bytes (at most kMaxPageSize) from the position on readable at Data();
  // false when the data ends before.
  bool Have(std::size_t Count) {
    while (Available() < Count) {
      if (FAtEnd) {
        return false;
      }
      Refill();
    }
    return true;
  }
  const std::uint8_t* Data() const { return FBuffer.get() + FBegin; }
  std::size_t Available() const { return FEnd - FBegin; }
  void Skip(std::size_t Count) { FBegin += Count; }

private:
  // Not cleared: only bytes read into it are ever looked at.
  static std::unique_ptr<std::uint8_t[]> NewBuffer(std::size_t Size) {
    return std::make_unique_for_overwrite<std::uint8_t[]>(Size);
  }

  // Moves the unread rest (less than a page) to the front, into a larger buffer when the
  // last read filled this one, and reads behind it.
  void Refill() {
    if (FFilled && FCapacity < kMaxBufferSize) {
      FCapacity = std::min(2 * FCapacity, kMaxBufferSize);
      std::unique_ptr<std::uint8_t[]> larger = NewBuffer(FCapacity);
      std::memcpy(larger.get(), Data(), Available());
      FBuffer = std::move(larger);
    } else {
      std::memmove(FBuffer.get(), Data(), Available());
    }
    FEnd -= FBegin;
    FBegin = 0;
    const std::size_t room = FCapacity - FEnd;
    // A stream that claims more than it was asked for is held to the request.
    const std::size_t got = std::min(FStream.Read(FBuffer.get() + FEnd, room), room);
    FAtEnd = got == 0;
    FFilled = got == room;
    FEnd += got;
  }

  static constexpr std::size_t kFirstBufferSize = 2 * kMaxPageSize;
  static constexpr std::size_t kMaxBufferSize = (std::size_t{1} << 20) + kMaxPageSize;

  TVOK_ByteStream& FStream;
  std::unique_ptr<std::uint8_t[]> FBuffer;
  std::size_t FCapacity;
  std::size_t FBegin = 0;
  std::size_t FEnd = 0;
  bool FAtEnd = false;
  bool FFilled = false;
};

// ---- Walking the pages as libogg's synchroniser does ----

bool StartsWithCapturePattern(const std::uint8_t* Page) {
  return Page[0] == 'O' && Page[1] == 'g' && Page[2] == 'g' && Page[3] == 'S';
}

std::size_t BodySize(const std::uint8_t* Page) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < Page[26]; ++i) {
    size += Page[kPageHeaderSize + i];
  }
  return size;
}

// The checksum is taken with its own four bytes as zeros.
bool ChecksumMatches(const std::uint8_t* Page, std::size_t HeaderSize, std::size_t PageSize) {
  constexpr std::size_t kChecksumOffset = 22;
  std::array<std::uint8_t, kPageHeaderSize + 255> header;
  std::memcpy(header.data(), Page, HeaderSize);
  std::memset(header.data() + kChecksumOffset, 0, 4);
  const std::uint32_t crc = OggChecksumPortable(0, header.data(), HeaderSize);
  return OggChecksum(crc, Page + HeaderSize, PageSize - HeaderSize) == ReadLittleEndian32(Page + kChecksumOffset);
}

// Lost sync: like libogg, look again at the next "O" after the failed position, or past
// everything buffered when there is none.
void SkipToNextCandidate(TBlockReader& Reader) {
  const std::uint8_t* data = Reader.Data();
  const void* next = std::memchr(data + 1, 'O', Reader.Available() - 1);
  Reader.Skip(next != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - data)
                              : Reader.Available());
}

// ---- Putting the stream's packets together as libogg's stream state does ----

// libogg holds page numbers in a long: the 32 bits as they stand where long has 64 bits,
// a signed value where it has 32 (Windows), and the number it expects next is one more
// in that type. Both platforms' numbers are kept exactly, wrap-around included.
long PageNumber(const std::uint8_t* Page) { return static_cast<long>(ReadLittleEndian32(Page + 18)); }
long NextPageNumber(long PageNo) { return static_cast<long>(static_cast<unsigned long>(PageNo) + 1UL); }

class TPacketCounter {
public:
  explicit TPacketCounter(std::int32_t SerialNo) : FSerialNo(static_cast<std::uint32_t>(SerialNo)) {}

  void TakePage(const std::uint8_t* Page, std::size_t HeaderSize) {
    constexpr std::size_t kVersionOffset = 4;
    constexpr std::size_t kFlagsOffset = 5;
    constexpr std::size_t kSerialOffset = 14;
    constexpr std::uint8_t kContinued = 0x01;
    // Pages of other streams are dropped; libogg refuses other versions of the format.
    if (ReadLittleEndian32(Page + kSerialOffset) != FSerialNo || Page[kVersionOffset] != 0) {
      return;
    }
    const long pageNo = PageNumber(Page);
    if (pageNo != FNextPageNo) {
      FInPacket = false;  // a page was lost: the packet it would have continued goes too
    }
    const std::uint8_t* lacing = Page + kPageHeaderSize;
    const std::size_t segments = Page[26];
    const std::uint8_t* body = Page + HeaderSize;
    std::size_t segment = 0;
    if ((Page[kFlagsOffset] & kContinued) != 0 && !FInPacket) {
      // The rest of a packet whose start is gone is dropped.
      while (segment < segments) {
        const std::uint8_t size = lacing[segment++];
        body += size;
        if (size < 255) {
          break;
        }
      }
    }
    for (; segment < segments; ++segment) {
      TakeSegment(lacing[segment], body);
      body += lacing[segment];
    }
    FNextPageNo = NextPageNumber(pageNo);
  }

  std::int64_t Count() const { return FCount; }

private:
  // A packet ends with its first segment below 255 bytes; whether it is a header is read
  // from its first byte, as th_packet_isheader does.
  void TakeSegment(std::uint8_t Size, const std::uint8_t* Bytes) {
    if (!FInPacket) {
      FInPacket = true;
      FPacketIsHeader = Size > 0 && (Bytes[0] & 0x80) != 0;
    }
    if (Size < 255) {
      FInPacket = false;
      if (!FPacketIsHeader) {
        ++FCount;
      }
    }
  }

  const std::uint32_t FSerialNo;
  long FNextPageNo = -1;  // libogg's value before any page came in
  bool FInPacket = false;
  bool FPacketIsHeader = false;
  std::int64_t FCount = -1;
};

// ---- The reference: libogg in 4096-byte pieces ----

constexpr std::size_t kChunkSize = 4096;

class TLibOggCounter {
public:
  TLibOggCounter(TVOK_ByteStream& Stream, std::int32_t SerialNo) : FStream(Stream) {
    ogg_sync_init(&FSync);
    ogg_stream_init(&FState, SerialNo);
    Stream.Rewind();
  }
  ~TLibOggCounter() {
    ogg_stream_clear(&FState);
    ogg_sync_clear(&FSync);
  }
  TLibOggCounter(const TLibOggCounter&) = delete;
  TLibOggCounter& operator=(const TLibOggCounter&) = delete;

  std::int64_t Count() {
    std::int64_t count = -1;
    ogg_packet packet{};
    for (;;) {
      const int result = ogg_stream_packetout(&FState, &packet);
      if (result > 0) {
        if (th_packet_isheader(&packet) < 1) {
          ++count;
        }
        continue;
      }
      if (result < 0) {
        continue;  // a gap: libogg reports it once, the packets after it still count
      }
      if (ReadChunk() == 0) {
        return count;
      }
      FeedPages();
    }
  }

private:
  std::size_t ReadChunk() {
    char* buffer = ogg_sync_buffer(&FSync, static_cast<long>(kChunkSize));
    if (buffer == nullptr) {
      return 0;
    }
    const std::size_t count = std::min(FStream.Read(buffer, kChunkSize), kChunkSize);
    ogg_sync_wrote(&FSync, static_cast<long>(count));
    return count;
  }

  // Every page buffered, past damaged bytes too (libogg reports a resynchronisation once
  // as -1; the pages after it are already there).
  void FeedPages() {
    ogg_page page{};
    for (;;) {
      int result = ogg_sync_pageout(&FSync, &page);
      while (result < 0) {
        result = ogg_sync_pageout(&FSync, &page);
      }
      if (result == 0) {
        return;
      }
      if (ogg_page_serialno(&page) == FState.serialno) {
        ogg_stream_pagein(&FState, &page);
      }
    }
  }

  TVOK_ByteStream& FStream;
  ogg_sync_state FSync{};
  ogg_stream_state FState{};
};

}  // namespace

std::int64_t FastCountFrames(TVOK_ByteStream& Stream, std::int32_t SerialNo) {
  TBlockReader reader(Stream);
  TPacketCounter counter(SerialNo);
  // Each step needs the bytes it looks at; where the data ends before them, libogg waits
  // for more that never come, and so the count ends there.
  while (reader.Have(kPageHeaderSize)) {
    if (!StartsWithCapturePattern(reader.Data())) {
      SkipToNextCandidate(reader);
      continue;
    }
    const std::size_t headerSize = kPageHeaderSize + reader.Data()[26];
    if (!reader.Have(headerSize)) {
      break;
    }
    const std::size_t pageSize = headerSize + BodySize(reader.Data());
    if (!reader.Have(pageSize)) {
      break;
    }
    if (!ChecksumMatches(reader.Data(), headerSize, pageSize)) {
      SkipToNextCandidate(reader);
      continue;
    }
    counter.TakePage(reader.Data(), headerSize);
    reader.Skip(pageSize);
  }
  return counter.Count();
}

std::int64_t ReferenceCountFrames(TVOK_ByteStream& Stream, std::int32_t SerialNo) {
  return TLibOggCounter(Stream, SerialNo).Count();
}
