// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The checksum of Ogg pages, as libogg computes it, the fast way where the processor can.

#include <cstddef>
#include <cstdint>

// The Ogg checksum (CRC-32, polynomial 0x04C11DB7, most significant bit first, no final
// inversion) of Count bytes, continuing from the checksum Crc of the bytes before them
// (0 for none). OggChecksum takes the fastest way the processor has;
// OggChecksumPortable is the table-driven one every processor runs.
std::uint32_t OggChecksum(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count);
std::uint32_t OggChecksumPortable(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count);
