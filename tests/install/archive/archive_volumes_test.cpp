// Setups written and read back across volumes: every size class, every header byte on a
// boundary, an end on a boundary, skips over whole volumes, the next header just before, at and
// just after the end of what the reader read ahead.
#include <gtest/gtest.h>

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
using testing::kStub;
using testing::Win;
using testsupport::TempDir;

// One input of the size sweep: name only labels a failure, size is in bytes, and random picks the
// generator that DataOf uses.
struct SizeCase {
  const char* name;
  size_t size;
  bool random;
};
// The sizes around 16384 catch a buffer loop that is off by one; the empty entry has a header and
// no content. The last one needs sixteen volumes of 65536 bytes for its data alone, since random
// bytes do not shrink.
const SizeCase kSizes[] = {
    {"empty", 0, false},
    {"one byte", 1, false},
    {"one short of a buffer", 16383, false},
    {"one buffer", 16384, false},
    {"one over a buffer", 16385, false},
    {"1 MiB random", 1 << 20, true},
};

std::vector<uint8_t> DataOf(const SizeCase& c) {
  return c.random ? testing::RandomData(c.size, 7) : testing::GameLikeData(c.size, 11);
}

// Six sizes in two layouts give twelve setups. Each goes through the decoder and through the
// reader with the very entries it was written from, so an error in the writer and one in the
// reader show up apart.
TEST(ArchiveVolumes, EverySizeReadsBackFromOneFileAndFromVolumes) {
  for (const SizeCase& c : kSizes) {
    for (uint32_t v : {kSingleFile, 65536u}) {
      SCOPED_TRACE(std::string(c.name) + (v == kSingleFile ? ", one file" : ", volumes"));
      TempDir dir;
      const auto setup = dir / "Game.exe";
      // The second entry guards the end of the first: its header is found only when the position
      // after the first entry's data is exactly right, which matters most for the empty and the
      // one-byte case.
      const std::vector<EntrySpec> entries = {{testing::Cp("Src\\맵\\first.map"), DataOf(c)},
                                              {"Src\\b", {'x'}, 0x5A8C6001, 1, 2}};
      ASSERT_EQ(testing::WriteSetup(setup, kStub, v, entries), 0);
      testing::ExpectDecodes(setup, kStub, entries);
      testing::ExpectReaderReads(setup, kStub, entries);
      // Byte by byte too, where that stays quick.
      if (c.size <= 16385) testing::ExpectReaderReads(setup, kStub, entries, 1);
      if (v == kSingleFile) {
        EXPECT_TRUE(testing::VolumeFiles(setup).empty());
      }
    }
  }
}

// A single-file probe tells where each entry header lies. The same entries are then written once
// per header byte, with a volume size that makes the first volume end just before that byte.
TEST(ArchiveVolumes, EveryByteOfEveryEntryHeaderMayStartAVolume) {
  const std::vector<EntrySpec> entries = {
      {testing::Cp("Src\\맵\\first.map"), testing::GameLikeData(16385, 3)},
      {"Src\\b", testing::RandomData(300, 4)},
  };
  TempDir probe;
  ASSERT_EQ(testing::WriteSetup(probe / "Game.exe", kStub, kSingleFile, entries), 0);
  std::string why;
  const auto layout = testing::DecodeSetup(probe / "Game.exe", kStub, why);
  ASSERT_TRUE(layout) << why;
  for (size_t e = 0; e < entries.size(); ++e) {
    // The header is a fixed part followed by the name, so the cuts run through the name's bytes
    // too, including between the two bytes of a CP949 character.
    const uint64_t header_size = kEntryHeaderSize + entries[e].name.size();
    for (uint64_t k = 0; k < header_size; ++k) {
      // Offsets count from the start of the setup file, stub included, so an offset can serve as
      // the volume size. With a header at 100 and k = 3, Game.exe would hold bytes 0 to 102 and
      // Game.001 would begin with header byte 3; k = 0 puts the whole header into the next volume.
      const uint32_t v = static_cast<uint32_t>(layout->entries[e].header_at + k);
      SCOPED_TRACE("entry " + std::to_string(e) + ", header byte " + std::to_string(k));
      TempDir dir;
      const auto setup = dir / "Game.exe";
      ASSERT_EQ(testing::WriteSetup(setup, kStub, v, entries), 0);
      testing::ExpectDecodes(setup, kStub, entries);
      testing::ExpectReaderReads(setup, kStub, entries);
    }
  }
}

TEST(ArchiveVolumes, AnArchiveHeaderCutByABoundaryIsWrittenButNotOpened) {
  const std::vector<EntrySpec> entries = {{"a", {'1', '2'}}};
  // Only cuts strictly inside the header count: at 0 or at kArchiveHeaderSize the boundary would
  // lie beside it and leave it whole.
  for (uint32_t k = 1; k < kArchiveHeaderSize; ++k) {
    SCOPED_TRACE("header byte " + std::to_string(k));
    TempDir dir;
    const auto setup = dir / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup, kStub, kStub + k, entries), 0);
    testing::ExpectDecodes(setup, kStub, entries);
    // The installer reads the archive header from the setup file alone.
    EXPECT_EQ(ArchiveOpen(Win(setup).c_str(), kStub), nullptr);
  }
}

// A total of exactly two volume sizes is the case where a writer that opens the next volume as
// soon as one is full would leave an empty Game.002 behind.
TEST(ArchiveVolumes, AnArchiveEndingOnABoundaryHasNoEmptyVolume) {
  const std::vector<EntrySpec> entries = {{"a", testing::RandomData(1000, 5)}};
  // The total must be even to split into two equal volumes. If it is odd with the first stub, one
  // more stub byte makes it even.
  for (uint32_t stub : {kStub, kStub + 1}) {
    TempDir probe;
    ASSERT_EQ(testing::WriteSetup(probe / "Game.exe", stub, kSingleFile, entries), 0);
    const uint64_t total = std::filesystem::file_size(probe / "Game.exe");
    if (total % 2 != 0) continue;
    TempDir dir;
    const auto setup = dir / "Game.exe";
    // With a total of 2400, v would be 1200 and both files would be full to the last byte. The
    // half must also reach past the archive header, or ArchiveOpen would return null.
    const uint32_t v = static_cast<uint32_t>(total / 2);
    ASSERT_EQ(testing::WriteSetup(setup, stub, v, entries), 0);
    EXPECT_EQ(std::filesystem::file_size(setup), v);
    EXPECT_EQ(std::filesystem::file_size(dir / "Game.001"), v);
    EXPECT_FALSE(std::filesystem::exists(dir / "Game.002"));
    std::string why;
    const auto d = testing::DecodeSetup(setup, stub, why);
    ASSERT_TRUE(d) << why;
    // The count includes the setup file itself: Game.exe and Game.001 make 2.
    EXPECT_EQ(d->volume_count, 2);
    ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), stub);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->volume_count, 2);
    ArchiveClose(r);
    // One even total is enough. Running out of the loop instead means nothing was checked, which
    // has to count as a failure.
    return;
  }
  FAIL() << "no stub size gave an even total";
}

// What RecordVolume saw and what it replies: numbers keeps the requests in order, and answer 0
// lets the reader go on while the tests use 1 to refuse.
struct Asked {
  std::vector<uint32_t> numbers;
  int answer = 0;
};

// The reader hands back the pointer given to ArchiveSetVolumeCallback, so the Asked object must
// outlive every call that may need a volume.
int RecordVolume(void* user, uint32_t number) {
  Asked* asked = static_cast<Asked*>(user);
  asked->numbers.push_back(number);
  return asked->answer;
}

TEST(ArchiveVolumes, SkippingAnEntryAsksOnlyForTheVolumeWhereTheNextBegins) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  const std::vector<EntrySpec> entries = {{"big", testing::RandomData(1 << 20, 9)},
                                          {"small", testing::GameLikeData(5000, 2)}};
  ASSERT_EQ(testing::WriteSetup(setup, kStub, 65536, entries), 0);
  std::string why;
  const auto layout = testing::DecodeSetup(setup, kStub, why);
  ASSERT_TRUE(layout) << why;
  // Volume 0 is Game.exe, volume 1 is Game.001 and so on, so dividing the header's offset by the
  // volume size gives its volume. Past 1048576 bytes of data that is at least 16.
  const uint32_t target = static_cast<uint32_t>(layout->entries[1].header_at / 65536);
  // Without whole volumes in between, a reader that opened each one in turn could pass the check
  // below unnoticed.
  ASSERT_GT(target, 2u);

  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
  ASSERT_NE(r, nullptr);
  Asked asked;
  ASSERT_EQ(ArchiveSetVolumeCallback(r, &RecordVolume, &asked), 0);
  ASSERT_EQ(ArchiveNextEntry(r), 0);
  // Exactly one request, for the target. This is checked before "small" is extracted, because
  // extraction may ask for further volumes.
  EXPECT_EQ(asked.numbers, std::vector<uint32_t>{target});
  ArchiveEntryHeader h;
  ASSERT_EQ(ArchiveReadEntryHeader(r, &h), 0);
  EXPECT_STREQ(h.name, "small");
  ASSERT_EQ(ArchiveBeginExtract(r), 0);
  // The buffer is larger than the entry, so the read must stop at the entry's end and return 5000,
  // not fill all 8000 bytes.
  std::vector<uint8_t> got(8000);
  ASSERT_EQ(ArchiveRead(r, got.data(), 8000), 5000);
  got.resize(5000);
  EXPECT_TRUE(got == entries[1].data);
  EXPECT_EQ(ArchiveEndExtract(r), 0);
  // -2 means that there is no further entry; -1 is kept for errors.
  EXPECT_EQ(ArchiveNextEntry(r), -2);
  ArchiveClose(r);
}

// The reader reads ahead in blocks of its cache from the archive's start; the next entry's header
// is taken from what was read ahead when it lies there, else read anew. Its header placed a byte
// before, at and a byte after the block's end, the entry before it extracted or passed over.
TEST(ArchiveVolumes, TheNextHeaderIsReadRightWhereverItLiesAgainstTheReadAhead) {
  // Offset in the setup file of the first byte after the first read-ahead block, which starts
  // where the stub ends.
  constexpr uint64_t kBlockEnd = kStub + sizeof(ArchiveReader::cache);
  const auto entries_of = [](size_t size) {
    return std::vector<EntrySpec>{{"a", testing::RandomData(size, 3)}, {"b", testing::GameLikeData(900, 4)}};
  };
  for (const int64_t delta : {-1, 0, 1}) {
    // Random data is stored, not deflated: the next header moves with the size byte for byte.
    size_t size = 3000;
    // The first try measures where the second header lands and corrects the size by the gap. Later
    // tries take up whatever the new size itself shifted, and change nothing once the gap is 0.
    for (int tries = 0; tries < 3; ++tries) {
      TempDir probe;
      ASSERT_EQ(testing::WriteSetup(probe / "Game.exe", kStub, kSingleFile, entries_of(size)), 0);
      std::string why;
      const auto layout = testing::DecodeSetup(probe / "Game.exe", kStub, why);
      ASSERT_TRUE(layout) << why;
      // If the header lies at 3050 and should lie at 4095, size grows by 1045. A negative gap
      // works too: it wraps around in unsigned arithmetic and so shrinks size.
      size += static_cast<int64_t>(kBlockEnd) + delta - static_cast<int64_t>(layout->entries[1].header_at);
    }
    for (const bool extract_first : {false, true}) {
      SCOPED_TRACE("header at the block's end " + std::to_string(delta) +
                   (extract_first ? ", first extracted" : ", first passed over"));
      TempDir dir;
      const auto setup = dir / "Game.exe";
      const auto entries = entries_of(size);
      ASSERT_EQ(testing::WriteSetup(setup, kStub, kSingleFile, entries), 0);
      std::string why;
      const auto layout = testing::DecodeSetup(setup, kStub, why);
      ASSERT_TRUE(layout) << why;
      // Proves that the header really landed on the wanted byte; otherwise the cases below would
      // test some other place. A delta of -1 wraps in the sum and gives kBlockEnd - 1.
      ASSERT_EQ(layout->entries[1].header_at, kBlockEnd + delta);
      ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
      ASSERT_NE(r, nullptr);
      std::vector<uint8_t> got(8192);
      ArchiveEntryHeader h;
      ASSERT_EQ(ArchiveReadEntryHeader(r, &h), 0);
      // Extracting moves the reader through the first entry's data, while passing over leaves it
      // at the start, so ArchiveNextEntry comes to the same header from two different states.
      if (extract_first) {
        ASSERT_EQ(ArchiveBeginExtract(r), 0);
        ASSERT_EQ(ArchiveRead(r, got.data(), 8192), static_cast<int32_t>(size));
        EXPECT_EQ(ArchiveEndExtract(r), 0);
      }
      ASSERT_EQ(ArchiveNextEntry(r), 0);
      ASSERT_EQ(ArchiveReadEntryHeader(r, &h), 0);
      EXPECT_STREQ(h.name, "b");
      ASSERT_EQ(ArchiveBeginExtract(r), 0);
      ASSERT_EQ(ArchiveRead(r, got.data(), 8192), 900);
      got.resize(900);
      EXPECT_TRUE(got == entries[1].data);
      EXPECT_EQ(ArchiveEndExtract(r), 0);
      EXPECT_EQ(ArchiveNextEntry(r), -2);
      ArchiveClose(r);
    }
  }
}

// A volume that cannot be had while skipping is an error, never "no further entry": the
// install would end there as a success.
TEST(ArchiveVolumes, AVolumeMissingOrRefusedWhileSkippingIsAnError) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  // 300000 bytes fill four volumes of 65536 and part of a fifth, so the header of "small" lies in
  // Game.004.
  const std::vector<EntrySpec> entries = {{"big", testing::RandomData(300000, 9)},
                                          {"small", testing::GameLikeData(5000, 2)}};
  ASSERT_EQ(testing::WriteSetup(setup, kStub, 65536, entries), 0);
  {
    ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(r, nullptr);
    Asked refused;
    refused.answer = 1;
    ASSERT_EQ(ArchiveSetVolumeCallback(r, &RecordVolume, &refused), 0);
    EXPECT_EQ(ArchiveNextEntry(r), -1);
    // A refusal ends the skip at once; the reader neither asks again nor tries another volume.
    EXPECT_EQ(refused.numbers.size(), 1u);
    ArchiveClose(r);
  }
  // No callback is set from here on, so the missing file itself has to produce the error. Opening
  // still works, as it needs only Game.exe.
  std::filesystem::rename(dir / "Game.004", dir / "Other.004");
  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ArchiveNextEntry(r), -1);
  ArchiveClose(r);
}

// Every volume but the last holds exactly the volume size, the last at least one byte.
TEST(ArchiveVolumes, AVolumeOfTheWrongSizeIsRefusedAndALastVolumeOfOneByteOpens) {
  const std::vector<EntrySpec> entries = {{"a", testing::RandomData(3000, 5)}};
  TempDir probe;
  ASSERT_EQ(testing::WriteSetup(probe / "Game.exe", kStub, kSingleFile, entries), 0);
  const uint64_t total = std::filesystem::file_size(probe / "Game.exe");
  TempDir dir;
  const auto setup = dir / "Game.exe";
  // One byte less than the total leaves a single byte for Game.001, the smallest last volume there
  // can be.
  ASSERT_EQ(testing::WriteSetup(setup, kStub, static_cast<uint32_t>(total - 1), entries), 0);
  ASSERT_EQ(std::filesystem::file_size(dir / "Game.001"), 1u);
  testing::ExpectReaderReads(setup, kStub, entries);

  for (const int change : {+1, -1}) {
    SCOPED_TRACE(change);
    TempDir copy;
    const auto other = copy / "Game.exe";
    // With more than 3000 bytes in volumes of 1024, Game.001 is a middle volume and must hold
    // exactly 1024; the change makes it 1025 or 1023.
    ASSERT_EQ(testing::WriteSetup(other, kStub, 1024, entries), 0);
    auto bytes = testing::ReadBytes(copy / "Game.001");
    if (change > 0) bytes.push_back(0); else bytes.pop_back();
    testing::WriteBytes(copy / "Game.001", bytes);
    ArchiveReader* r = ArchiveOpen(Win(other).c_str(), kStub);
    // Game.exe is unchanged, so the wrong size shows only when the read gets to Game.001.
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(ArchiveBeginExtract(r), 0);
    std::vector<uint8_t> buffer(4000);
    EXPECT_EQ(ArchiveRead(r, buffer.data(), 4000), -1);
    ArchiveClose(r);
  }
}

TEST(ArchiveVolumes, ExtractingAcrossVolumesAsksForEachInTurn) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  const std::vector<EntrySpec> entries = {{"big", testing::RandomData(300000, 9)}};
  ASSERT_EQ(testing::WriteSetup(setup, kStub, 65536, entries), 0);
  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
  ASSERT_NE(r, nullptr);
  Asked asked;
  ASSERT_EQ(ArchiveSetVolumeCallback(r, &RecordVolume, &asked), 0);
  ASSERT_EQ(ArchiveBeginExtract(r), 0);
  std::vector<uint8_t> buffer(1 << 20);
  // One read gives everything the entry holds, however many blocks and volumes it took.
  EXPECT_EQ(ArchiveRead(r, buffer.data(), static_cast<uint32_t>(buffer.size())), 300000);
  // 0 marks the end of the entry, so a caller can loop until 0 and tell it from -1.
  EXPECT_EQ(ArchiveRead(r, buffer.data(), static_cast<uint32_t>(buffer.size())), 0);
  EXPECT_EQ(ArchiveEndExtract(r), 0);
  // Volume 0 is missing from the list because ArchiveOpen has it open already.
  EXPECT_EQ(asked.numbers, (std::vector<uint32_t>{1, 2, 3, 4}));
  ArchiveClose(r);
}

TEST(ArchiveVolumes, ARefusedOrMissingVolumeFailsTheRead) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  const std::vector<EntrySpec> entries = {{"big", testing::RandomData(200000, 9)}};
  ASSERT_EQ(testing::WriteSetup(setup, kStub, 65536, entries), 0);
  std::vector<uint8_t> buffer(1 << 18);
  {
    ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(r, nullptr);
    Asked refused;
    refused.answer = 1;
    ArchiveSetVolumeCallback(r, &RecordVolume, &refused);
    ASSERT_EQ(ArchiveBeginExtract(r), 0);
    // The read returns -1 and not a short count, so a cut entry cannot pass for a complete one.
    EXPECT_EQ(ArchiveRead(r, buffer.data(), static_cast<uint32_t>(buffer.size())), -1);
    EXPECT_EQ(refused.numbers, std::vector<uint32_t>{1});
    // The failed change of volume leaves no file open in the reader.
    EXPECT_EQ(r->file, -1);
    // The failure lasts: a later small read must not carry on from what was read before.
    EXPECT_EQ(ArchiveRead(r, buffer.data(), 10), -1);
    ArchiveClose(r);
  }
  // 200000 bytes reach into Game.003, so the gap is in the middle: Game.001 can still be had
  // before the read fails.
  std::filesystem::rename(dir / "Game.002", dir / "Other.002");
  {
    ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(ArchiveBeginExtract(r), 0);
    EXPECT_EQ(ArchiveRead(r, buffer.data(), static_cast<uint32_t>(buffer.size())), -1);
    ArchiveClose(r);
  }
}

}  // namespace
}  // namespace velna::install
