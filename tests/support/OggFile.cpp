// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/OggFile.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace VOK_Tests {
namespace {

// The length is tested first, so memcmp never reads past a short packet. The escape \x80 ends at
// the t, which is no hex digit, leaving seven bytes to compare.
bool IsTheoraIdentification(const OggPacket& Packet) {
  return Packet.Bytes.size() >= 7 && std::memcmp(Packet.Bytes.data(), "\x80theora", 7) == 0;
}

// Takes every packet the page completes into Packets; a hole in the stream marks Gap.
void TakePackets(ogg_stream_state& Stream, std::vector<OggPacket>& Packets, bool& Gap) {
  ogg_packet packet;
  int result;
  // libogg answers 1 for a packet, 0 when it needs another page and a negative number for a hole;
  // going on after a hole still collects the packets behind it.
  while ((result = ogg_stream_packetout(&Stream, &packet)) != 0) {
    if (result < 0) {
      Gap = true;
      continue;
    }
    // The bytes are copied because libogg's packet points into the stream's own buffer, which
    // later calls reuse.
    Packets.push_back({std::vector<std::uint8_t>(packet.packet, packet.packet + packet.bytes), packet.granulepos});
  }
}

}  // namespace

OggFile ReadOgg(const std::vector<std::uint8_t>& Bytes) {
  OggFile file;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(Bytes.size()));
  // An empty vector may give a null pointer, which memcpy must not be handed even for zero bytes.
  if (!Bytes.empty()) {
    std::memcpy(buffer, Bytes.data(), Bytes.size());
  }
  ogg_sync_wrote(&sync, static_cast<long>(Bytes.size()));

  std::map<int, ogg_stream_state> streams;
  bool haveTheora = false;
  int theoraSerial = 0;
  std::size_t offset = 0;
  ogg_page page;
  // The walk ends at the first bytes that form no whole page, so each offset is the plain sum of
  // the page lengths before it: a 28-byte header and 30-byte body at 0 put the next page at 58.
  while (ogg_sync_pageout(&sync, &page) > 0) {
    OggPage facts;
    facts.Offset = offset;
    facts.HeaderLength = static_cast<std::size_t>(page.header_len);
    facts.End = offset + facts.HeaderLength + static_cast<std::size_t>(page.body_len);
    facts.Serial = ogg_page_serialno(&page);
    facts.Bos = ogg_page_bos(&page) != 0;
    facts.Eos = ogg_page_eos(&page) != 0;
    facts.GranulePos = ogg_page_granulepos(&page);
    offset = facts.End;
    if (facts.Bos) {
      file.BosSerials.push_back(facts.Serial);
    }
    // One state serves all pages of a serial number, since a packet may continue from one page to
    // the next.
    if (streams.count(facts.Serial) == 0) {
      ogg_stream_init(&streams[facts.Serial], facts.Serial);
    }
    ogg_stream_pagein(&streams[facts.Serial], &page);
    std::vector<OggPacket>& packets = file.Packets[facts.Serial];
    TakePackets(streams[facts.Serial], packets, file.Gap);
    // The first stream whose first page opens with a Theora identification header.
    if (!haveTheora && facts.Bos && !packets.empty() && IsTheoraIdentification(packets.front())) {
      haveTheora = true;
      theoraSerial = facts.Serial;
    }
    facts.TheoraStream = haveTheora && facts.Serial == theoraSerial;
    // The count runs on over other streams' pages, which repeat the last value; it is 0 before the
    // Theora stream is found.
    facts.TheoraPacketsDone = haveTheora ? static_cast<int>(file.Packets[theoraSerial].size()) : 0;
    file.Pages.push_back(facts);
  }
  for (auto& [serial, stream] : streams) {
    ogg_stream_clear(&stream);
  }
  ogg_sync_clear(&sync);
  return file;
}

ogg_packet AsOggPacket(const OggPacket& Packet, long long Number) {
  ogg_packet packet{};
  // libogg's field is not const; the decoders only read through it.
  packet.packet = const_cast<unsigned char*>(Packet.Bytes.data());
  packet.bytes = static_cast<long>(Packet.Bytes.size());
  packet.b_o_s = Number == 0;
  packet.granulepos = Packet.GranulePos;
  packet.packetno = Number;
  return packet;
}

// The page is only a view into Bytes, so libogg writes the new checksum straight into the header
// there.
void FixPageChecksum(std::vector<std::uint8_t>& Bytes, const OggPage& Page) {
  ogg_page page;
  page.header = Bytes.data() + Page.Offset;
  page.header_len = static_cast<long>(Page.HeaderLength);
  page.body = page.header + Page.HeaderLength;
  page.body_len = static_cast<long>(Page.End - Page.Offset - Page.HeaderLength);
  ogg_page_checksum_set(&page);
}

std::vector<std::uint8_t> WithoutStream(const std::vector<std::uint8_t>& Bytes, int Serial) {
  std::vector<std::uint8_t> kept;
  for (const OggPage& page : ReadOgg(Bytes).Pages) {
    if (page.Serial != Serial) {
      kept.insert(kept.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(page.Offset),
                  Bytes.begin() + static_cast<std::ptrdiff_t>(page.End));
    }
  }
  return kept;
}

std::vector<std::uint8_t> HeadersOnly(const std::vector<std::uint8_t>& Bytes) {
  for (const OggPage& page : ReadOgg(Bytes).Pages) {
    // Three header packets come first, so a count of 4 means a data packet has ended on this page.
    if (page.TheoraStream && page.TheoraPacketsDone > 3) {
      return std::vector<std::uint8_t>(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(page.Offset));
    }
  }
  return Bytes;
}

std::vector<std::uint8_t> WithPacketRefused(std::vector<std::uint8_t> Bytes, int Packet) {
  for (const OggPage& page : ReadOgg(Bytes).Pages) {
    // Packet counts from 0 after the three headers: packet 5 needs a count of 9. A page that ends
    // two packets skips a count, and the skipped one is never matched.
    const bool endsThePacket = page.TheoraStream && page.TheoraPacketsDone == 3 + Packet + 1;
    if (endsThePacket && page.End > page.Offset + page.HeaderLength) {
      // Setting a bit changes no length, so the offsets read before the edit still hold for the
      // checksum.
      Bytes[page.Offset + page.HeaderLength] |= 0x80;
      FixPageChecksum(Bytes, page);
      return Bytes;
    }
  }
  throw std::invalid_argument("no page begins with data packet " + std::to_string(Packet));
}

}  // namespace VOK_Tests
