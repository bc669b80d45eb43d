// SPDX-License-Identifier: BSD-3-Clause
// The fast frame count against the libogg count and the number each input must give:
// generated files, damaged and cut ones, and hand-made pages for each rule of libogg's
// page synchronisation and packet assembly.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include "platform/VOK_ByteStream.h"
#include "tests/fuzz/OggPageTools.h"
#include "tests/support/Bytes.h"
#include "tests/support/OggFile.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_FrameCounter.h"

namespace VOK_Tests {
namespace {

// Each case yields the bytes of one Ogg file, the serial to count and the number expected, and
// ExpectCounts puts them through the libogg count and, twice, the fast one. Hand-made cases build
// pages segment by segment, while maker cases take a generated file and may damage a copy of it.
// The serial decides which pages belong to the stream asked about; pages with another serial must
// neither add packets nor disturb the page sequence.
constexpr std::int32_t kSerial = 0x5EED;
constexpr std::int32_t kOtherSerial = 0x0A0D10;
// The two values differ only in the top bit, which is what marks a Theora header packet. A packet
// filled with 0x7F is therefore data as well.
constexpr std::uint8_t kData = 0x01;    // first byte of a data packet
constexpr std::uint8_t kHeader = 0x81;  // first byte of a header packet

// A lacing value and the byte its segment is filled with.
struct Segment {
  // A value of 255 says the packet goes on in the next segment, and a smaller one ends it. {255},
  // {0} is thus one packet of 255 bytes, while {0}, {0}, {3} are three packets.
  std::uint8_t Size;
  // Only the first byte of a packet decides its kind. A packet begun with kHeader and finished on
  // the next page with kData is still a header packet.
  std::uint8_t Fill = kData;
};

struct PageSpec {
  // A page is in sequence when its number is one more than that of the stream's page before it.
  // Any other number drops the packet still open.
  std::uint32_t PageNo;
  std::vector<Segment> Segments;
  // With the continued flag and no packet open, everything up to and including the first segment
  // below 255 is dropped: of {255}, {7}, {3} only the 3-byte packet counts. Without the flag, a
  // page in sequence still completes an open packet.
  std::uint8_t Flags = 0;  // 1 continued, 2 first page, 4 last page
  std::int32_t Serial = kSerial;
  std::uint8_t Version = 0;
  bool BadChecksum = false;
};

// Ogg stores its header numbers lowest byte first, so 0x80000000 becomes 00 00 00 80. Target must
// already reach four bytes past Offset, since nothing here grows it.
void PutLittleEndian(Bytes& Target, std::size_t Offset, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i) {
    Target[Offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Value >> (8 * i));
  }
}

// One page, its checksum set by libogg (and spoilt when asked).
Bytes MakePage(const PageSpec& Spec) {
  // The granule position, bytes 6 to 13, stays zero on these pages, so the expected numbers can
  // come only from counting packets.
  Bytes page(kPageHeaderSize, 0);
  std::memcpy(page.data(), "OggS", 4);
  page[4] = Spec.Version;
  page[5] = Spec.Flags;
  PutLittleEndian(page, 14, static_cast<std::uint32_t>(Spec.Serial));
  PutLittleEndian(page, 18, Spec.PageNo);
  // The segment count has one byte, so a page holds at most 255 segments; 256 would be written as
  // 0.
  page[26] = static_cast<std::uint8_t>(Spec.Segments.size());
  for (const Segment& segment : Spec.Segments) {
    page.push_back(segment.Size);
  }
  // The bodies need a loop of their own because the whole lacing table comes before the first body
  // byte.
  for (const Segment& segment : Spec.Segments) {
    page.insert(page.end(), segment.Size, segment.Fill);
  }
  // This has to follow the last write to the page, as the checksum covers the header, the lacing
  // table and the body.
  FixChecksums(page);
  // Flipping one bit of the stored checksum leaves the page's structure intact, so the checksum is
  // the only reason to reject it.
  if (Spec.BadChecksum) {
    page[kChecksumOffset] ^= 0x01;
  }
  return page;
}

// Pages, and raw bytes between them, in order.
struct Piece {
  PageSpec Page;
  Bytes Raw;  // written instead of a page when not empty
};

Bytes Assemble(const std::vector<Piece>& Pieces) {
  Bytes bytes;
  for (const Piece& piece : Pieces) {
    // Raw must not be empty for a piece meant as raw bytes: an empty one makes the default Page be
    // written, which is a page 0 without segments.
    const Bytes part = piece.Raw.empty() ? MakePage(piece.Page) : piece.Raw;
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

Piece Page(PageSpec Spec) { return Piece{std::move(Spec), {}}; }
Piece Raw(Bytes File) { return Piece{PageSpec{}, std::move(File)}; }

// A case's file made of pieces, assembled when the case runs.
std::function<Bytes()> Assembled(std::vector<Piece> Pieces) {
  // The lambda owns the pieces, because the case table's temporaries are gone by the time the case
  // runs.
  return [Pieces = std::move(Pieces)] { return Assemble(Pieces); };
}

// A header that claims a page larger than what follows it: libogg waits for the rest.
Bytes PromiseOfALargePage() {
  Bytes bytes(kPageHeaderSize, 0);
  std::memcpy(bytes.data(), "OggS", 4);
  // Two lacing values of 255 promise 510 body bytes, 539 with the header. The 33-byte page placed
  // after this in the test falls inside that promise, so the file ends before the claimed page is
  // complete and the real page is never reached.
  bytes[26] = 2;
  bytes.push_back(255);
  bytes.push_back(255);
  return bytes;
}

struct Case {
  std::string Name;
  std::function<Bytes()> Make;
  // The index of the last frame, which is the number of complete data packets less one; -1 means
  // there are none.
  std::int64_t Expected;
  std::int32_t Serial = kSerial;
};

// Where long has 32 bits libogg's page numbers wrap from 0x7FFFFFFF to 0x80000000 and from
// 0xFFFFFFFF to 0 in sequence; where it has 64 bits, only the first is in sequence.
constexpr bool kPageNumbersWrap = sizeof(long) == 4;

// For a lost page, page 0 holds {4}, {255} and page 2, marked continued, holds {10}, {5}. The
// 4-byte packet counts, the open 255 bytes are dropped at the gap, the 10 bytes are the rest of a
// packet that is gone, and the 5-byte packet counts: two packets, so 1. Numbered 1 instead, the
// second page completes the packet, which makes three packets and 2.
std::vector<Case> HandMadeCases() {
  const Segment header{10, kHeader};
  return {
      {"one data packet a page", Assembled({Page({0, {{5}}}), Page({1, {{7}}}), Page({2, {{9}}})}), 2},
      {"header packets are not counted",
       Assembled({Page({0, {header}, 2}), Page({1, {header, header}}), Page({2, {{4}, {4}}})}), 1},
      {"zero-length packets are data packets", Assembled({Page({0, {{0}, {0}, {3}}})}), 2},
      {"a packet of exactly 255 bytes ends with a zero segment", Assembled({Page({0, {{255}, {0}}})}), 0},
      {"a packet ending exactly at a page end goes on on the next page",
       Assembled({Page({0, {{255}}}), Page({1, {{0}}, 1})}), 0},
      {"a packet over three pages is one packet",
       Assembled({Page({0, {{255}}}), Page({1, {{255}}, 1}), Page({2, {{1}, {2}}, 1})}), 1},
      {"a header packet over two pages is not counted",
       Assembled({Page({0, {{255, kHeader}}}), Page({1, {{3, kData}}, 1})}), -1},
      {"a lost page drops the packet it would have continued",
       Assembled({Page({0, {{4}, {255}}}), Page({2, {{10}, {5}}, 1})}), 1},
      {"the same pages in sequence join the packet",
       Assembled({Page({0, {{4}, {255}}}), Page({1, {{10}, {5}}, 1})}), 2},
      {"a continued page with no packet begun drops its first packet's rest",
       Assembled({Page({0, {{5}}}), Page({1, {{255}, {7}, {3}}, 1})}), 1},
      {"a continued page that is all rest adds nothing",
       Assembled({Page({0, {{5}}}), Page({1, {{255}, {255}}, 1}), Page({2, {{6}}})}), 1},
      {"a page not marked continued still joins a packet begun before",
       Assembled({Page({0, {{255}}}), Page({1, {{4}}})}), 0},
      {"pages of other streams are ignored, also inside a packet",
       Assembled({Page({0, {{255}}}), Page({0, {{5}, {5}}, 0, kOtherSerial}), Page({1, {{4}}, 1})}), 0},
      {"the other stream's packets when its serial is asked for",
       Assembled({Page({0, {{5}}}), Page({0, {{5}, {5}}, 0, kOtherSerial})}), 1, kOtherSerial},
      {"a page without segments in sequence changes nothing",
       Assembled({Page({0, {{255}}}), Page({1, {}}), Page({2, {{4}}, 1})}), 0},
      {"a page without segments out of sequence loses the packet",
       Assembled({Page({0, {{255}}}), Page({5, {}}), Page({6, {{4}, {4}}, 1})}), 0},
      {"a first page of the same serial again restarts the numbering",
       Assembled({Page({0, {{5}, {255}}}), Page({0, {{3}}, 2}), Page({1, {{3}}})}), 2},
      {"pages after a last page are counted",
       Assembled({Page({0, {{5}}, 4}), Page({1, {{5}}}), Page({2, {{5}}, 4})}), 2},
      {"a page of another version is refused and leaves the sequence as it was",
       [] {
         // The refused page carries number 1, as does the good page after it. Had it moved the
         // sequence on, the good page would be out of sequence and the open packet lost, giving -1
         // instead of 0.
         PageSpec other{1, {{5}, {5}}};
         other.Version = 1;
         return Assemble({Page({0, {{255}}}), Page(other), Page({1, {{4}}, 1})});
       },
       0},
      {"a page with a bad checksum is skipped",
       [] {
         // Page 2 comes out of sequence once the bad page is skipped, but no packet is open across
         // the gap, so both 5-byte packets count.
         PageSpec bad{1, {{5}, {5}}};
         bad.BadChecksum = true;
         return Assemble({Page({0, {{5}}}), Page(bad), Page({2, {{5}}})});
       },
       1},
      {"garbage before, between and after pages is passed over",
       Assembled({Raw({'x', 'O', 'g', 'O', 'O', 'g', 'g'}), Page({0, {{5}}}), Raw(Bytes(100, 'O')),
                  Page({1, {{5}}}), Raw({'O', 'g', 'g', 'S', 0, 0}), Page({2, {{5}}}), Raw({'O'})}),
       2},
      {"a page inside a damaged page's bytes is found by resynchronising",
       [] {
         // The outer header and lacing table take 30 bytes, so the copy at 40 changes body bytes
         // only. The outer page still looks complete, fails its checksum, and the search resumes
         // just after its start, where it meets the inner page with its two packets.
         Bytes bytes = MakePage({0, {{200}, {255}, {1}}});
         const Bytes inner = MakePage({0, {{9}, {9}}});
         std::copy(inner.begin(), inner.end(), bytes.begin() + 40);
         return bytes;
       },
       1},
      {"a capture pattern that promises more than the file holds hides the pages after it",
       Assembled({Page({0, {{5}}}), Raw(PromiseOfALargePage()), Page({1, {{5}}})}), 0},
      {"a page cut off at the end is not counted",
       [] {
         Bytes bytes = Assemble({Page({0, {{5}}}), Page({1, {{5}, {5}}})});
         // One missing byte is enough to make page 1 incomplete, so neither of its two packets
         // counts, not even the first, whose bytes are all there.
         bytes.resize(bytes.size() - 1);
         return bytes;
       },
       0},
      {"page numbers 0xFFFFFFFE and 0xFFFFFFFF are in sequence",
       Assembled({Page({0xFFFFFFFEu, {{255}}}), Page({0xFFFFFFFFu, {{4}}, 1})}), 0},
      {"page numbers 0xFFFFFFFF then 0 are in sequence only where long has 32 bits",
       Assembled({Page({0xFFFFFFFFu, {{255}}}), Page({0, {{4}, {4}}, 1})}), kPageNumbersWrap ? 1 : 0},
      {"page numbers 0x7FFFFFFF then 0x80000000 are in sequence",
       Assembled({Page({0x7FFFFFFFu, {{255}}}), Page({0x80000000u, {{4}, {4}}, 1})}), 1},
      {"an empty file", [] { return Bytes{}; }, -1},
  };
}

// Gives the serial of the first page, in file order, that belongs to a Theora stream, or 0 when
// there is none. With two Theora streams the count is therefore checked for the first.
std::int32_t TheoraSerial(const Bytes& File) {
  for (const OggPage& page : ReadOgg(File).Pages) {
    if (page.TheoraStream) {
      return page.Serial;
    }
  }
  return 0;
}

ogvmaker::OgvParams SmallFile(int Frames) {
  return ogvmaker::OgvParams{.FrameWidth = 32, .FrameHeight = 32, .Frames = Frames, .KeyframeInterval = 4};
}

// Large keyframes on full pages: three data pages, the first two ending inside a packet.
ogvmaker::OgvParams LargePackets() {
  return ogvmaker::OgvParams{.FrameWidth = 480,
                             .FrameHeight = 320,
                             .Frames = 8,
                             .KeyframeInterval = 1,
                             .Quality = 63,
                             .OnePacketPerPage = false};
}

// Generates the file once, when the case list is built. Each run damages a fresh copy, and the
// serial is read before any damage, so the case keeps asking for the same stream whatever Damage
// does to the bytes.
Case MakerCase(std::string Name, ogvmaker::OgvParams Spec, std::int64_t Expected,
               std::function<void(Bytes&)> Damage = {}) {
  const Bytes file = ogvmaker::MakeOgv(Spec);
  return {std::move(Name),
          [=] {
            Bytes bytes = file;
            if (Damage) {
              Damage(bytes);
            }
            return bytes;
          },
          Expected, TheoraSerial(file)};
}

// The data page the given number of pages after the three header pages.
PageSpan DataPage(const Bytes& File, std::size_t Index) { return FindPages(File).at(3 + Index); }

std::vector<Case> MakerCases() {
  // Every variant starts from the same eight-frame file and changes one setting, so a count other
  // than 7 points to that setting.
  auto with = [](auto Change) {
    ogvmaker::OgvParams spec = SmallFile(8);
    Change(spec);
    return spec;
  };
  // Duplicates are packets too: with frames 2 and 5 repeated there are still eight, and the count
  // stays 7.
  const auto duplicates = [](auto& Spec) { Spec.DuplicateFrames = {2, 5}; };
  return {
      MakerCase("a generated file", SmallFile(8), 7),
      MakerCase("packets over several pages", LargePackets(), 7),
      MakerCase("another stream before the Theora one", with([](auto& Spec) { Spec.StreamBefore = true; }), 7),
      MakerCase("a second Theora stream", with([](auto& Spec) { Spec.SecondTheora = true; }), 7),
      MakerCase("a chained file", with([](auto& Spec) { Spec.Chained = true; }), 7),
      MakerCase("duplicate frames", with(duplicates), 7),
      MakerCase("headers only", with([](auto& Spec) { Spec.HeadersOnly = true; }), -1),
      MakerCase("a data page with a bad checksum", SmallFile(8), 6,
                [](Bytes& File) { File[DataPage(File, 2).BodyOffset()] ^= 0x10; }),
      MakerCase("a data page lost", SmallFile(8), 6,
                [](Bytes& File) {
                  // The page goes with its header, leaving a gap in the page numbers but no stray
                  // bytes. Its one packet is all that is lost: eight become seven, so 6.
                  const auto page = DataPage(File, 4);
                  File.erase(File.begin() + static_cast<long>(page.Offset),
                             File.begin() + static_cast<long>(page.End()));
                }),
      // The middle page's packets go, and the two it shares with its neighbours.
      MakerCase("a lost page between packets over pages", LargePackets(), 3,
                [](Bytes& File) {
                  // Of eight packets four go, two of them wholly inside this page and two cut by
                  // its edges. The remaining four give 3.
                  const auto page = DataPage(File, 1);
                  File.erase(File.begin() + static_cast<long>(page.Offset),
                             File.begin() + static_cast<long>(page.End()));
                }),
      MakerCase("cut inside the last page", SmallFile(8), 6, [](Bytes& File) { File.resize(File.size() - 3); }),
      MakerCase("garbage between every page", SmallFile(8), 7,
                [](Bytes& File) {
                  const auto pages = FindPages(File);
                  // Goes from the last page to the first because the offsets were taken before any
                  // insertion: junk put in at a later page does not move the earlier ones.
                  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
                    // Near misses of the capture pattern "OggS": the first fails at its fourth
                    // byte, the second right after its 'O'.
                    const Bytes junk{'O', 'g', 'g', 0x00, 'O', 0xFF};
                    File.insert(File.begin() + static_cast<long>(page->Offset), junk.begin(), junk.end());
                  }
                }),
  };
}

// A memory stream that hands out at most Piece bytes a read.
class PieceStream final : public TVOK_ByteStream {
public:
  // Piece must be above zero, or the first read would already look like the end of the stream.
  PieceStream(Bytes File, std::size_t Piece) : FBytes(MakeMemoryStream(std::move(File))), FPiece(Piece) {}
  std::size_t Read(void* Buffer, std::size_t Count) override {
    return FBytes->Read(Buffer, std::min(Count, FPiece));
  }
  void Rewind() override { FBytes->Rewind(); }

private:
  std::unique_ptr<TVOK_ByteStream> FBytes;
  std::size_t FPiece;
};

// Each count gets its own stream over the same bytes, so none depends on where another stopped.
// Both counters are held to the written number rather than just to each other, which also catches
// a mistake they share.
void ExpectCounts(const Case& Given) {
  SCOPED_TRACE(Given.Name);
  const Bytes bytes = Given.Make();
  const auto reference = MakeMemoryStream(bytes);
  EXPECT_EQ(ReferenceCountFrames(*reference, Given.Serial), Given.Expected);
  const auto fast = MakeMemoryStream(bytes);
  EXPECT_EQ(FastCountFrames(*fast, Given.Serial), Given.Expected);
  // Short reads end nothing: only a read of 0 bytes is the end.
  PieceStream pieces(bytes, 1000);
  EXPECT_EQ(FastCountFrames(pieces, Given.Serial), Given.Expected);
}

TEST(FrameCounterTest, HandMadePagesGiveLiboggsCount) {
  for (const Case& c : HandMadeCases()) {
    ExpectCounts(c);
  }
}

TEST(FrameCounterTest, GeneratedAndDamagedFilesGiveLiboggsCount) {
  for (const Case& c : MakerCases()) {
    ExpectCounts(c);
  }
}

TEST(FrameCounterTest, CountsFromTheFirstByteWhereverTheStreamStands) {
  const Bytes bytes = ogvmaker::MakeOgv(SmallFile(8));
  const auto stream = MakeMemoryStream(bytes);
  Bytes skipped(500);
  stream->Read(skipped.data(), skipped.size());
  // The second call starts wherever the first left the stream, so it gives 7 again only if
  // counting goes back to the first byte by itself.
  EXPECT_EQ(FastCountFrames(*stream, TheoraSerial(bytes)), 7);
  EXPECT_EQ(FastCountFrames(*stream, TheoraSerial(bytes)), 7);
}

// Pages larger than a read block and files of many blocks: the block refill keeps every
// page whole across block ends.
TEST(FrameCounterTest, ManyLargePagesOverManyBlocks) {
  std::vector<Piece> pieces;
  for (std::uint32_t pageNo = 0; pageNo < 64; ++pageNo) {
    std::vector<Segment> segments(255, Segment{255, static_cast<std::uint8_t>(pageNo % 2 == 0 ? kData : 0x7F)});
    // A last segment of 255 would carry the packet over into the next page. With 254 each page is
    // one whole packet, 65306 bytes with its header, and 64 packets give 63. Both fill bytes have
    // the top bit clear, so all are data.
    segments.back().Size = 254;
    pieces.push_back(Page({pageNo, segments}));
  }
  ExpectCounts({"64 pages of 64 KiB", [&] { return Assemble(pieces); }, 63});
}
}  // namespace
}  // namespace VOK_Tests
