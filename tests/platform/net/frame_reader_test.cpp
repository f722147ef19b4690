/*
 * Feeds byte chunks to a frame reader and checks the items it returns: zero-terminated text
 * frames, counted raw bytes, or an overflow. The Read helper turns a whole exchange into a list of
 * strings, so the same stream can be compared however it is cut up.
 */
#include "platform/net/frame_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/net/text_bytes.h"

namespace velna::net {
namespace {

using testing::Bytes;
std::string Text(std::span<const uint8_t> b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// Reads a stream given in chunks; a frame "RAW;n" switches the reader to n raw bytes, as a
// file header does. Each item is written "F:text" or "R:bytes" (raw parts joined).
std::vector<std::string> Read(const std::vector<std::string>& chunks) {
  FrameReader r;
  std::vector<std::string> out;
  for (const std::string& c : chunks) {
    r.Append(Bytes(c));
    // Drains the reader before the next chunk is appended; None means it needs more bytes.
    for (auto item = r.Next(); item.kind != FrameReader::Kind::None; item = r.Next()) {
      if (item.kind == FrameReader::Kind::Overflow) {
        out.push_back("OVERFLOW");
        // Overflow is returned again on each call until a reset, so going on here would loop
        // forever.
        return out;
      }
      if (item.kind == FrameReader::Kind::Raw) {
        // Raw data may arrive in several parts depending on the chunk cuts; joining them keeps the
        // expected list the same for every split.
        if (out.empty() || !out.back().starts_with("R:")) out.push_back("R:");
        out.back() += Text(item.Data);
        continue;
      }
      const std::string f = Text(item.Data);
      out.push_back("F:" + f);
      // The switch must come before the next call to Next, because the raw bytes may already be
      // waiting in the same chunk and would be read as text.
      if (f.starts_with("RAW;")) r.ExpectRaw(std::stoull(f.substr(4)));
    }
  }
  return out;
}

// Explicit lengths keep the embedded zeros, which a plain literal would cut off at. The raw part
// "ab\0cd" holds a zero that must not end a frame, and "RAW;0" must yield no raw item.
const std::string kStream = std::string("NAME;1kim\0", 10) + std::string("RAW;5\0", 6) + std::string("ab\0cd", 5) +
                            std::string("RAW;0\0", 6) + std::string("MSG;hi;there\0", 13);
const std::vector<std::string> kExpected = {"F:NAME;1kim", "F:RAW;5", std::string("R:ab\0cd", 7), "F:RAW;0",
                                            "F:MSG;hi;there"};

TEST(FrameReader, WholeStreamInOneChunk) { EXPECT_EQ(Read({kStream}), kExpected); }

TEST(FrameReader, EverySplitGivesTheSameItems) {
  // Tries each pair of cuts in the 40-byte stream, 861 in all, including empty chunks when the
  // cuts coincide or fall at an end.
  for (size_t a = 0; a <= kStream.size(); ++a) {
    for (size_t b = a; b <= kStream.size(); ++b) {
      SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
      ASSERT_EQ(Read({kStream.substr(0, a), kStream.substr(a, b - a), kStream.substr(b)}), kExpected);
    }
  }
}

TEST(FrameReader, ByteByByte) {
  std::vector<std::string> chunks;
  for (char c : kStream) chunks.emplace_back(1, c);
  EXPECT_EQ(Read(chunks), kExpected);
}

TEST(FrameReader, RawBytesStopAtTheirCountEvenInsideAChunk) {
  FrameReader r;
  r.ExpectRaw(3);
  r.Append(Bytes(std::string("xyzA;b\0", 7)));
  auto raw = r.Next();
  ASSERT_EQ(raw.kind, FrameReader::Kind::Raw);
  EXPECT_EQ(Text(raw.Data), "xyz");
  // Raw mode ends with the third byte, so "A;b" from the same chunk is read as a frame.
  EXPECT_FALSE(r.InRawMode());
  auto frame = r.Next();
  ASSERT_EQ(frame.kind, FrameReader::Kind::Frame);
  EXPECT_EQ(Text(frame.Data), "A;b");
  EXPECT_EQ(r.Next().kind, FrameReader::Kind::None);
}

TEST(FrameReader, AFrameOverTheLimitIsAnOverflow) {
  const std::string big(FrameReader::kMaxTextFrame + 1, 'a');
  EXPECT_EQ(Read({big}), std::vector<std::string>{"OVERFLOW"});
  // The limit holds across chunks, and a terminator arriving with the excess does not rescue the
  // frame.
  EXPECT_EQ(Read({big.substr(0, 100), big.substr(100) + std::string(1, '\0')}), std::vector<std::string>{"OVERFLOW"});
  // Exactly at the limit is a frame.
  const std::string edge(FrameReader::kMaxTextFrame, 'a');
  EXPECT_EQ(Read({edge + std::string(1, '\0')}), std::vector<std::string>{"F:" + edge});
}

TEST(FrameReader, AnOverflowStaysUntilReset) {
  FrameReader r;
  r.Append(Bytes(std::string(FrameReader::kMaxTextFrame + 10, 'a')));
  EXPECT_EQ(r.Next().kind, FrameReader::Kind::Overflow);
  // A complete frame appended after the overflow is not returned; only Reset makes the reader
  // usable again.
  r.Append(Bytes(std::string("A;b\0", 4)));
  EXPECT_EQ(r.Next().kind, FrameReader::Kind::Overflow);
  r.Reset();
  r.Append(Bytes(std::string("A;b\0", 4)));
  EXPECT_EQ(r.Next().kind, FrameReader::Kind::Frame);
}

TEST(FrameReader, EmptyFramesAndTrailingText) {
  // Each lone zero ends an empty frame, while "A;" has no terminator yet and gives no item.
  EXPECT_EQ(Read({std::string("\0\0A;", 4)}), (std::vector<std::string>{"F:", "F:"}));
}

}  // namespace
}  // namespace velna::net
