// The tile template file: its exact bytes, its size, and the files the reader refuses.
#include <gtest/gtest.h>

#include <functional>

#include "gamedata/templates/templete_file.h"

namespace velna::editor {
namespace {

// Sets the encoder's output against bytes put together by hand, then feeds the decoder spoiled
// copies of a good file. Sized makes a record the encoder accepts: five layers of W × H and Layer5
// at twice that in both directions. Put16 and Put32 append numbers low byte first, so the expected
// bytes do not depend on the encoder under test.
TempleteRecord Sized(int32_t w, int32_t h) {
  TempleteRecord t;
  t.Width = w;
  t.Height = h;
  for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(w, h);
  t.Layer5.Dim(2 * w, 2 * h);
  return t;
}

// The cast to unsigned comes before the shift, so a negative value gives its two's complement
// bytes: -1 becomes four times 0xFF.
void Put32(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, int16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xff));
  b.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xff));
}

TEST(TempleteFile, TwoByOneTemplateHasTheseBytes) {
  TempleteRecord t = Sized(2, 1);
  t.Kind = "K";
  t.Author = "ab";
  t.Layer1.Set(1, 0, 7);
  t.Layer3.Set(0, 0, 300);
  t.Layer5.Set(3, 1, 2);
  std::vector<uint8_t> want(kTempleteFileSignature.begin(), kTempleteFileSignature.end());
  // Four strings follow the signature, each a 16-bit length and then its bytes with no terminator:
  // Kind, an empty one, Author, an empty one.
  Put16(want, 1);
  want.push_back('K');
  Put16(want, 0);
  Put16(want, 2);
  want.push_back('a');
  want.push_back('b');
  Put16(want, 0);
  Put32(want, 2);
  Put32(want, 1);
  // A layer's header is 18 bytes: the number of dimensions, then a count and a lower bound of 0
  // for x and for y.
  const auto header = [&](int32_t w, int32_t h) {
    Put16(want, 2);
    Put32(want, w);  // the x pair first
    Put32(want, 0);
    Put32(want, h);
    Put32(want, 0);
  };
  // Cells of the five W × H layers in file order, 32 bits each. Cell (1, 0) of Layer1 is the
  // second, hence {0, 7}; Layer3 comes last with 300 in its first cell.
  const int32_t layers[5][2] = {{0, 7}, {0, 0}, {0, 0}, {0, 0}, {300, 0}};
  for (const auto& l : layers) {
    header(2, 1);
    Put32(want, l[0]);
    Put32(want, l[1]);
  }
  // Layer5 is 4 × 2 with one byte a cell, so (3, 1) is byte 1 * 4 + 3 = 7.
  header(4, 2);
  for (int i = 0; i < 8; ++i) want.push_back(i == 7 ? 2 : 0);  // (3, 1): row 1, x fastest
  Put16(want, 0);
  Put32(want, 0);
  EXPECT_EQ(EncodeTempleteFile(t), want);
}

TEST(TempleteFile, SizeOfAFiveByThreeTemplateAndTheKindMarker) {
  TempleteRecord t = Sized(5, 3);
  t.Kind = std::string(kNormalTempleteKind);
  t.Description = "d";
  const auto bytes = EncodeTempleteFile(t);
  ASSERT_TRUE(bytes);
  const size_t strings = (2 + 33) + (2 + 1) + 2 + 2;
  // 35 + 42 + 8 + 390 + 78 + 6 = 559. Five layers hold 15 cells of 4 bytes, and Layer5 holds 10 ×
  // 6 cells of one byte, so both kinds come to 60.
  EXPECT_EQ(bytes->size(), 35 + strings + 8 + 5 * (18 + 60) + (18 + 60) + 2 + 4);
  // The marker is 33 bytes in the file's code page.
  EXPECT_EQ((*bytes)[35], 33);
  EXPECT_EQ((*bytes)[36], 0);
  const auto back = DecodeTempleteFile(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, t);
}

// Offsets into a 1 × 1 file with empty strings: 35 signature, 8 strings, W at 43, H at 47,
// Layer1's header at 51 (its x count at 53), its chip at 69.
TEST(TempleteFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = *EncodeTempleteFile(Sized(1, 1));
  ASSERT_TRUE(DecodeTempleteFile(good));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const auto set32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  };
  // A 1 × 1 file ends in four Layer5 bytes and a six-byte trailer: dropping 8 leaves two of those
  // cells, dropping 3 leaves half the trailer.
  const Case cases[] = {
      {"signature in other case", [](auto& b) { b[0] = 'k'; }},
      {"cut inside the signature", [](auto& b) { b.resize(20); }},
      {"cut inside the last layer", [](auto& b) { b.resize(b.size() - 8); }},
      {"cut before the trailer", [](auto& b) { b.resize(b.size() - 3); }},
      {"width 0", [&](auto& b) { set32(b, 43, 0); }},
      {"width 1024", [&](auto& b) { set32(b, 43, 1024); }},
      {"height -1", [&](auto& b) { set32(b, 47, -1); }},
      {"one dimension", [](auto& b) { b[51] = 1; }},
      {"x count not W", [&](auto& b) { set32(b, 53, 2); }},
      {"lower bound 1", [&](auto& b) { set32(b, 57, 1); }},
      {"chip -1", [&](auto& b) { set32(b, 69, -1); }},
      {"chip 32768", [&](auto& b) { set32(b, 69, 32768); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the refusal comes from this one change.
    std::vector<uint8_t> b = good;
    c.spoil(b);
    std::string why;
    EXPECT_FALSE(DecodeTempleteFile(b, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  std::vector<uint8_t> tail = good;
  tail.push_back(0x55);  // an older, longer file's tail is not part of the record
  EXPECT_TRUE(DecodeTempleteFile(tail));
}

TEST(TempleteFile, LayersOfTheWrongSizeAreNotWritten) {
  TempleteRecord t = Sized(2, 2);
  t.Layer2C.Dim(3, 2);
  EXPECT_FALSE(EncodeTempleteFile(t));
}

}  // namespace
}  // namespace velna::editor
