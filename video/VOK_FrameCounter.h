// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Counting the data packets of one logical stream over a whole Ogg file, as a video does
// at open when CountFramesOnOpen is set: the result is the number of data packets (first
// byte below 0x80, zero-length ones included) minus one, -1 when there is none.
//
// FastCountFrames reads the file in large blocks and walks its pages itself, with the
// same synchronisation, checksum, sequence and continuation rules as libogg, so that it
// gives the same number on every input. ReferenceCountFrames is the count through
// libogg in 4096-byte pieces; the tests and the fuzz target hold the fast one to it.

#include <cstddef>
#include <cstdint>

#include "platform/VOK_ByteStream.h"

// Both read Stream from its first byte to its end (the first read that gives 0 bytes) and
// leave it there. SerialNo is the logical stream's serial number as libogg holds it.
std::int64_t FastCountFrames(TVOK_ByteStream& Stream, std::int32_t SerialNo);
std::int64_t ReferenceCountFrames(TVOK_ByteStream& Stream, std::int32_t SerialNo);
