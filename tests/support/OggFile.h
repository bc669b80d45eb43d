// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// An Ogg file as libogg sees it, read independently of the code under test: its pages in
// order with where they lie, and every logical stream's packets.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <ogg/ogg.h>

namespace VOK_Tests {

struct OggPage {
  std::size_t Offset = 0;  // first byte of the page
  std::size_t End = 0;     // one past its last byte
  std::size_t HeaderLength = 0;
  int Serial = 0;
  bool Bos = false;
  bool Eos = false;
  long long GranulePos = 0;
  bool TheoraStream = false;  // belongs to the first Theora stream
  int TheoraPacketsDone = 0;  // Theora packets complete up to and including this page
};

struct OggPacket {
  std::vector<std::uint8_t> Bytes;
  long long GranulePos = 0;
};

struct OggFile {
  std::vector<OggPage> Pages;
  std::map<int, std::vector<OggPacket>> Packets;  // by serial number
  std::vector<int> BosSerials;                    // in the order their first pages come
  bool Gap = false;                               // some stream lost data between pages
};

OggFile ReadOgg(const std::vector<std::uint8_t>& Bytes);

// The packet as libtheora takes it; Number 0 marks the first packet of its stream. The
// result points into Packet, which must outlive it.
ogg_packet AsOggPacket(const OggPacket& Packet, long long Number);

// Recomputes the checksum of Page after its bytes changed.
void FixPageChecksum(std::vector<std::uint8_t>& Bytes, const OggPage& Page);
// The file without the pages of the given serial number.
std::vector<std::uint8_t> WithoutStream(const std::vector<std::uint8_t>& Bytes, int Serial);
// The file cut where the first Theora stream's first data page begins: its headers and
// whatever came before them; the whole file when it has no data page.
std::vector<std::uint8_t> HeadersOnly(const std::vector<std::uint8_t>& Bytes);
// The file with the first bit of the first Theora stream's data packet Packet set, under a
// checksum that holds, as a damaged disk may leave it: libtheora refuses the packet as a
// header out of place (TH_EBADPACKET). The packet must begin the page it ends on (one data
// packet a page); throws std::invalid_argument otherwise.
std::vector<std::uint8_t> WithPacketRefused(std::vector<std::uint8_t> Bytes, int Packet);

}  // namespace VOK_Tests
