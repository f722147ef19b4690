// What the reader and the writer refuse: interrupted builds, damaged bytes, headers that do not
// agree with the files, unsafe names, and what the format cannot hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <zlib.h>

#include "install/archive/archive_reader.h"
#include "install/archive/archive_writer.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/archive_reading.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::EntrySpec;
using testing::kFirstEntry;
using testing::kStub;
using testing::ReadBytes;
using testing::Win;
using testing::WriteBytes;
using testsupport::TempDir;

// Makes good setups with the writer, spoils chosen bytes or calls the steps in a wrong order, and
// checks which call refuses and with what code. FirstRefusal takes the reader through open,
// header, begin, read and end and names the first step that fails. The ArchiveRefusals fixture
// keeps the bytes of a good setup, from which RefusalAfter makes each damaged one; the other tests
// build their own. Fields are overwritten at offsets from kHeaderAt, where the stub ends, or from
// kFirstEntry, 17 header bytes later.
constexpr uint32_t kHeaderAt = kStub;         // the archive header

// Overwrites in place, low byte first, and does not grow the vector: bytes must already reach at +
// 3. 39999 is 0x9C3F and is stored as 3F 9C 00 00.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads the first entry to its end: "open", "header", "begin", "read", "end" or "ok" tells
// which step refused.
std::string FirstRefusal(const std::filesystem::path& setup) {
  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
  if (r == nullptr) return "open";
  std::string step = "ok";
  ArchiveEntryHeader h;
  std::vector<uint8_t> buffer(4096);
  int32_t n = 0;
  if (ArchiveReadEntryHeader(r, &h) != 0) {
    step = "header";
  } else if (ArchiveBeginExtract(r) != 0) {
    step = "begin";
  } else {
    // The data is not looked at here; the loop runs until 0, the end of the entry, or a negative
    // result, a refusal.
    while ((n = ArchiveRead(r, buffer.data(), 4096)) > 0) {
    }
    // n still holds the last read's result, and the entry's end is tried only when that was 0.
    if (n < 0)
      step = "read";
    else if (ArchiveEndExtract(r) != 0)
      step = "end";
  }
  // Reached from each step after a successful open, whatever failed, so the file is free to be
  // rewritten for the next row.
  ArchiveClose(r);
  return step;
}

// A setup of two entries, written anew for each test. The first has 40,000 bytes, so FirstRefusal
// needs ten reads of 4096 for it; the second has a single byte.
class ArchiveRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::WriteSetup(setup_, kStub, kSingleFile, entries_), 0);
    good_ = ReadBytes(setup_);
    // Every damaged copy below starts from a setup that reads whole.
    ASSERT_EQ(FirstRefusal(setup_), "ok");
  }
  // The setup with `change` made to its bytes.
  std::string RefusalAfter(const std::function<void(std::vector<uint8_t>&)>& change) {
    // Starts from good_, not from the file on disk, so the changes of successive rows do not add
    // up.
    std::vector<uint8_t> bytes = good_;
    change(bytes);
    WriteBytes(setup_, bytes);
    return FirstRefusal(setup_);
  }

  // Must stay above setup_, whose initializer uses it: members are initialized in the order they
  // are declared.
  TempDir dir_;
  std::filesystem::path setup_ = dir_ / "Game.exe";
  std::vector<EntrySpec> entries_ = {{"Src\\abc", testing::GameLikeData(40000, 1)},
                                     {"Src\\d", {'d'}}};
  std::vector<uint8_t> good_;
};

TEST_F(ArchiveRefusals, DamagedBytesAreRefusedAtTheirStep) {
  // The 7 is the length of the name Src\\abc, which lies between the entry's fixed header and its
  // compressed data.
  const size_t data_at = kFirstEntry + kEntryHeaderSize + 7;
  // From kHeaderAt: total size at 4, volume size at 8, volume count at 12, entry count at 13. From
  // kFirstEntry: size at 4, compressed size at 8, CRC at 12. The volume size kStub + 16 is one
  // byte too small for the 17-byte header to end inside the setup file.
  struct Row {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* step;
  } rows[] = {
      {"archive magic", [](auto& b) { b[kHeaderAt] = 'X'; }, "open"},
      {"total one short",
       [](auto& b) { PutLe32(b, kHeaderAt + 4, static_cast<uint32_t>(b.size() - 1)); }, "open"},
      {"total one over",
       [](auto& b) { PutLe32(b, kHeaderAt + 4, static_cast<uint32_t>(b.size() + 1)); }, "open"},
      {"volume size 0", [](auto& b) { PutLe32(b, kHeaderAt + 8, 0); }, "open"},
      {"volume size inside the header", [](auto& b) { PutLe32(b, kHeaderAt + 8, kStub + 16); },
       "open"},
      {"two volumes for one file", [](auto& b) { b[kHeaderAt + 12] = 2; }, "open"},
      {"no volume", [](auto& b) { b[kHeaderAt + 12] = 0; }, "open"},
      {"more entries than bytes", [](auto& b) { PutLe32(b, kHeaderAt + 13, 0x10000000); }, "open"},
      {"entry magic", [](auto& b) { b[kFirstEntry + 3] = 'X'; }, "header"},
      {"compressed size past the end", [](auto& b) { PutLe32(b, kFirstEntry + 8, 0x7FFFFFFF); },
       "header"},
      {"flipped data byte", [data_at](auto& b) { b[data_at] ^= 0x55; }, nullptr},
      {"flipped CRC", [](auto& b) { b[kFirstEntry + 12] ^= 1; }, "end"},
      {"size one short", [](auto& b) { PutLe32(b, kFirstEntry + 4, 39999); }, "end"},
      {"size one over", [](auto& b) { PutLe32(b, kFirstEntry + 4, 40001); }, "end"},
  };
  for (const Row& row : rows) {
    const std::string step = RefusalAfter(row.change);
    // A null step marks the row whose refusal may come at either of two steps.
    if (row.step != nullptr) {
      EXPECT_EQ(step, row.step) << row.what;
    } else {
      // Damaged deflate data fails the inflate or, when it still inflates, the CRC.
      EXPECT_TRUE(step == "read" || step == "end") << row.what << ": " << step;
    }
  }
}

// The end of an entry needs the stream's end at its stated size and nothing after it: a CRC
// that matches what was delivered does not make up for either.
TEST(ArchiveEntryEnds, MoreDataOrBytesAfterTheStreamFailTheEnd) {
  const std::vector<uint8_t> data = testing::GameLikeData(3000, 4);
  struct Row {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    int32_t delivered;
    int end;
  } rows[] = {
      {"whole", [](auto&) {}, 3000, 0},
      {"stated size one short, CRC of what it states",
       [&data](auto& b) {
         // Size and CRC both describe the first 2999 bytes, so they agree with what is delivered.
         // What is left to fail the end is the stream, which goes on for one more byte.
         PutLe32(b, kFirstEntry + 4, 2999);
         PutLe32(b, kFirstEntry + 12, static_cast<uint32_t>(crc32(0, data.data(), 2999)));
       },
       2999, -1},
      {"a byte after the final block",
       [](auto& b) {
         // The byte is added first, so that the total written next counts it and the setup still
         // opens. Raising the compressed size by one then makes the byte part of the entry; with a
         // single entry it lies right behind its data.
         b.push_back(0);
         PutLe32(b, kHeaderAt + 4, static_cast<uint32_t>(b.size()));
         uint32_t compressed = 0;
         for (int i = 0; i < 4; ++i) compressed |= uint32_t{b[kFirstEntry + 8 + i]} << (8 * i);
         PutLe32(b, kFirstEntry + 8, compressed + 1);
       },
       3000, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const auto setup = dir / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup, kStub, kSingleFile, {{"Src\\e", data}}), 0);
    std::vector<uint8_t> bytes = ReadBytes(setup);
    row.change(bytes);
    WriteBytes(setup, bytes);
    ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(r, nullptr);
    // Extraction may begin without a call to ArchiveReadEntryHeader before it.
    ASSERT_EQ(ArchiveBeginExtract(r), 0);
    std::vector<uint8_t> buffer(8000);
    int32_t total = 0, n = 0;
    while ((n = ArchiveRead(r, buffer.data() + total, 1000)) > 0) total += n;
    // Reading stops with a plain 0 in each row: neither fault shows before ArchiveEndExtract, so a
    // caller that skips that call would miss it.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(total, row.delivered);
    EXPECT_EQ(ArchiveEndExtract(r), row.end);
    ArchiveClose(r);
  }
}

TEST_F(ArchiveRefusals, AnInterruptedBuildLeavesAHeaderOfZerosThatDoesNotOpen) {
  const auto interrupted = dir_ / "Copy.exe";
  WriteBytes(interrupted, testing::StubPattern(kStub));
  ArchiveWriter* w = ArchiveCreate(Win(interrupted).c_str(), kStub, kSingleFile);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ArchiveBeginEntry(w, "Src\\abc", 0, kNoVersion, kNoVersion), 0);
  ASSERT_EQ(ArchiveWrite(w, entries_[0].data.data(), 40000), 0);
  ASSERT_EQ(ArchiveEndEntry(w), 0);
  // The build stops here: what is on disk so far.
  const std::vector<uint8_t> on_disk = ReadBytes(interrupted);
  // on_disk was read before this call, which completes the file; writing it back afterwards
  // restores the state of the interrupted build.
  ArchiveFinish(w);
  WriteBytes(interrupted, on_disk);
  EXPECT_EQ(ArchiveOpen(Win(interrupted).c_str(), kStub), nullptr);
  // Guards the iterators below, which would point past the end of a shorter file.
  ASSERT_GE(on_disk.size(), kFirstEntry);
  EXPECT_EQ(std::vector<uint8_t>(on_disk.begin() + kHeaderAt, on_disk.begin() + kFirstEntry),
            std::vector<uint8_t>(17, 0));
}

TEST_F(ArchiveRefusals, AnEntryReadOnlyInPartFailsItsEndButTheNextStillReads) {
  ArchiveReader* r = ArchiveOpen(Win(setup_).c_str(), kStub);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(ArchiveBeginExtract(r), 0);
  std::vector<uint8_t> buffer(100);
  ASSERT_EQ(ArchiveRead(r, buffer.data(), 100), 100);
  // 100 of 40,000 bytes were read, so the end fails, yet it closes the extraction and the reader
  // can move on.
  EXPECT_EQ(ArchiveEndExtract(r), -1);
  ASSERT_EQ(ArchiveNextEntry(r), 0);
  ArchiveEntryHeader h;
  ASSERT_EQ(ArchiveReadEntryHeader(r, &h), 0);
  EXPECT_STREQ(h.name, "Src\\d");
  ASSERT_EQ(ArchiveBeginExtract(r), 0);
  // Asking for 100 gives the one byte there is; the next read returns 0 for the end.
  EXPECT_EQ(ArchiveRead(r, buffer.data(), 100), 1);
  EXPECT_EQ(buffer[0], 'd');
  EXPECT_EQ(ArchiveRead(r, buffer.data(), 100), 0);
  EXPECT_EQ(ArchiveEndExtract(r), 0);
  // -2 means there are no more entries, as distinct from -1 for a failure.
  EXPECT_EQ(ArchiveNextEntry(r), -2);
  ArchiveClose(r);
}

TEST_F(ArchiveRefusals, AnEntryCountBeyondTheEntriesFailsAtTheMissingEntry) {
  const std::vector<uint8_t> bytes = [this] {
    std::vector<uint8_t> b = good_;
    // The setup has two entries. A count of 3 is small enough for the file's size to get past
    // ArchiveOpen, unlike the huge count in the damage table.
    PutLe32(b, kHeaderAt + 13, 3);
    return b;
  }();
  WriteBytes(setup_, bytes);
  ArchiveReader* r = ArchiveOpen(Win(setup_).c_str(), kStub);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(ArchiveNextEntry(r), 0);
  // Succeeds because the count promises a third entry; its absence shows when the header is read.
  ASSERT_EQ(ArchiveNextEntry(r), 0);
  ArchiveEntryHeader h;
  EXPECT_EQ(ArchiveReadEntryHeader(r, &h), -1);
  ArchiveClose(r);
}

// Names that would leave the install folder or that no folder can hold.
const char* const kUnsafeNames[] = {"\\abc",  "C:x",      "a:b",     "a/b",    "..",  ".",
                                    "..\\ab", "a\\..\\b", "a\\.\\b", "ab\\..", "a\\."};

TEST_F(ArchiveRefusals, TheWriterRefusesUnsafeNames) {
  const auto other = dir_ / "Other.exe";
  WriteBytes(other, testing::StubPattern(kStub));
  ArchiveWriter* w = ArchiveCreate(Win(other).c_str(), kStub, kSingleFile);
  ASSERT_NE(w, nullptr);
  for (const char* name : kUnsafeNames) {
    EXPECT_EQ(ArchiveBeginEntry(w, name, 0, 0, 0), -1) << name;
    // A refused name sets the error but does not spoil the writer: the folder entry below is
    // accepted and the archive finishes with 0.
    EXPECT_EQ(w->error, ArchiveError::Name) << name;
  }
  EXPECT_EQ(ArchiveBeginEntry(w, "", 0, 0, 0), -1);
  // A name's length is stored in one byte, so 255 is the most it can state and 256 is one too
  // many.
  EXPECT_EQ(ArchiveBeginEntry(w, std::string(256, 'n').c_str(), 0, 0, 0), -1);
  // Folder entries end in a backslash; dots inside a name are fine.
  EXPECT_EQ(ArchiveBeginEntry(w, "Src\\a..b\\.hidden\\", 0, 0, 0), 0);
  EXPECT_EQ(ArchiveEndEntry(w), 0);
  EXPECT_EQ(ArchiveFinish(w), 0);
}

TEST(ArchiveNames, TheReaderRefusesUnsafeNamesWrittenIntoAnArchive) {
  // Each name is written over a safe one of its length; the safe one reads.
  std::vector<std::string> names(std::begin(kUnsafeNames), std::end(kUnsafeNames));
  // The explicit length keeps the zero byte; built from the literal alone, the string would end
  // after \"a\".
  names.push_back(std::string("a\0b", 3));
  for (const std::string& name : names) {
    TempDir dir;
    const auto setup = dir / "Game.exe";
    ASSERT_EQ(
        testing::WriteSetup(setup, kStub, kSingleFile, {{std::string(name.size(), 'n'), {'1'}}}),
        0);
    ASSERT_EQ(FirstRefusal(setup), "ok");
    std::vector<uint8_t> bytes = ReadBytes(setup);
    // The name has the length of the safe one, so the length byte and the offsets after it stay
    // right and the characters alone can cause the refusal.
    std::memcpy(&bytes[kFirstEntry + kEntryHeaderSize], name.data(), name.size());
    WriteBytes(setup, bytes);
    EXPECT_EQ(FirstRefusal(setup), "header") << name;
  }
}

TEST_F(ArchiveRefusals, AnEmptyNameIsRefused) {
  // Length 0: the name's bytes become part of the data, which is refused before that.
  EXPECT_EQ(RefusalAfter([](std::vector<uint8_t>& b) { b[kFirstEntry + 28] = 0; }), "header");
}

TEST(ArchiveWriterLimits, A256thVolumeFailsTheWriter) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  WriteBytes(setup, testing::StubPattern(kStub));
  ArchiveWriter* w = ArchiveCreate(Win(setup).c_str(), kStub, 200);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ArchiveBeginEntry(w, "a", 0, 0, 0), 0);
  // Random bytes do not deflate. 200 * 256 = 51,200 bytes would fill the setup file and Game.001
  // to Game.255 by themselves, and the stub and headers need room as well.
  const std::vector<uint8_t> data = testing::RandomData(200 * 256, 3);
  int r = ArchiveWrite(w, data.data(), static_cast<uint32_t>(data.size()));
  // The compressor may hold bytes back, so the limit can be met in the write or when the entry
  // ends; both count.
  if (r == 0) r = ArchiveEndEntry(w);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(w->error, ArchiveError::TooManyVolumes);
  EXPECT_EQ(w->volume_index, 255);
  ArchiveFinish(w);
  EXPECT_TRUE(std::filesystem::exists(dir / "Game.255"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Game.256"));
}

TEST(ArchiveWriterLimits, ATotalBeyond32BitsFailsTheEntry) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  WriteBytes(setup, testing::StubPattern(kStub));
  // A stub counted as nearly 4 GiB: the entry's bytes carry the total past 32 bits.
  ArchiveWriter* w = ArchiveCreate(Win(setup).c_str(), 0xFFFFFF00u, kSingleFile);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ArchiveBeginEntry(w, "a", 0, 0, 0), 0);
  // Below 2^32 there are 0x100 = 256 bytes left, far fewer than 1000 random bytes need. The write
  // itself still succeeds; the total is refused when the entry ends.
  const std::vector<uint8_t> data = testing::RandomData(1000, 3);
  ASSERT_EQ(ArchiveWrite(w, data.data(), 1000), 0);
  EXPECT_EQ(ArchiveEndEntry(w), -1);
  EXPECT_EQ(w->error, ArchiveError::TooLarge);
  ArchiveFinish(w);
}

TEST(ArchiveWriterLimits, StepsOutOfOrderAreRefused) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  WriteBytes(setup, testing::StubPattern(kStub));
  EXPECT_EQ(ArchiveCreate(Win(setup).c_str(), kStub, 0), nullptr);
  ArchiveWriter* w = ArchiveCreate(Win(setup).c_str(), kStub, kSingleFile);
  ASSERT_NE(w, nullptr);
  // No entry is open yet, so there is nothing to write to or to end.
  EXPECT_EQ(ArchiveWrite(w, "x", 1), -1);
  EXPECT_EQ(ArchiveEndEntry(w), -1);
  ASSERT_EQ(ArchiveBeginEntry(w, "a", 0, 0, 0), 0);
  // Entries do not nest. The refusal leaves \"a\" open, and it can still be ended normally.
  EXPECT_EQ(ArchiveBeginEntry(w, "b", 0, 0, 0), -1);
  EXPECT_EQ(w->error, ArchiveError::State);
  ASSERT_EQ(ArchiveEndEntry(w), 0);
  EXPECT_EQ(ArchiveFinish(w), 0);
  EXPECT_EQ(ArchiveFinish(nullptr), -1);
  // The refused calls left nothing in the file: it reads back as the one empty entry.
  testing::ExpectReaderReads(setup, kStub, {{"a", {}, 0, 0, 0}});
}

TEST(ArchiveReaderCalls, WithoutAReaderOrABufferEveryCallFails) {
  EXPECT_EQ(ArchiveClose(nullptr), -1);
  EXPECT_EQ(ArchiveSetVolumeCallback(nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(ArchiveOpen("C:\\no\\such\\file.exe", kStub), nullptr);
  TempDir dir;
  const auto setup = dir / "Game.exe";
  ASSERT_EQ(testing::WriteSetup(setup, kStub, kSingleFile, {{"a", {'1'}}}), 0);
  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ArchiveSetVolumeCallback(r, nullptr, nullptr), -1);
  char c;
  EXPECT_EQ(ArchiveRead(r, &c, 1), -1);  // not extracting
  ASSERT_EQ(ArchiveBeginExtract(r), 0);
  EXPECT_EQ(ArchiveBeginExtract(r), -1);
  // The extraction is open at this point, so the null buffer is what makes this read fail, not the
  // state as in the read above.
  EXPECT_EQ(ArchiveRead(r, nullptr, 1), -1);
  ArchiveClose(r);
}

}  // namespace
}  // namespace velna::install
