// The archive's bytes as the format fixes them.
#include <gtest/gtest.h>

#include "install/archive/archive_reader.h"
#include "install/archive/archive_writer.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::EntrySpec;
using testing::ReadBytes;
using testing::StubPattern;
using testing::Win;
using testsupport::TempDir;

// The parts' bytes one after another.
std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(ArchiveLayout, SingleFileSetupIsStubHeaderAndEntriesByteForByte) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  ASSERT_EQ(testing::WriteSetup(
                setup, 10, kSingleFile,
                {{"a", {}, 0x5A8C6000}, {"QBII", Bytes("abc"), 0x5A8C6000, 0x00010002, 0x00030004}}),
            0);
  const std::vector<uint8_t> want = Joined({
      StubPattern(10),
      Bytes("QBAH"),
      {97, 0, 0, 0},
      {0xFF, 0xFF, 0xFF, 0xFF},
      {1},
      {2, 0, 0, 0},
      // An empty entry: no data, CRC 0, the two bytes of an empty deflate stream.
      Bytes("QBFH"),
      {0, 0, 0, 0},
      {2, 0, 0, 0},
      {0, 0, 0, 0},
      {0x00, 0x60, 0x8C, 0x5A},
      {0xFF, 0xFF, 0xFF, 0xFF},
      {0xFF, 0xFF, 0xFF, 0xFF},
      {1},
      Bytes("a"),
      {0x03, 0x00},
      Bytes("QBFH"),
      {3, 0, 0, 0},
      {5, 0, 0, 0},
      {0xC2, 0x41, 0x24, 0x35},
      {0x00, 0x60, 0x8C, 0x5A},
      {0x02, 0x00, 0x01, 0x00},
      {0x04, 0x00, 0x03, 0x00},
      {4},
      Bytes("QBII"),
      {0x4B, 0x4C, 0x4A, 0x06, 0x00},
  });
  EXPECT_EQ(ReadBytes(setup), want);
  EXPECT_TRUE(testing::VolumeFiles(setup).empty());
}

TEST(ArchiveLayout, AHeaderCutByAVolumeBoundaryContinuesAtTheNextVolumesStart) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  // V = 30: the archive header ends at 27, so "QBF" stays in the setup file and the entry's
  // header goes on in Game.001, where its sizes and CRC are patched.
  ASSERT_EQ(testing::WriteSetup(setup, 10, 30, {{"a", {}, 0x5A8C6000}}), 0);
  EXPECT_EQ(ReadBytes(setup), Joined({StubPattern(10),
                                      Bytes("QBAH"),
                                      {59, 0, 0, 0},
                                      {30, 0, 0, 0},
                                      {2},
                                      {1, 0, 0, 0},
                                      Bytes("QBF")}));
  EXPECT_EQ(ReadBytes(dir / "Game.001"), Joined({Bytes("H"),
                                                 {0, 0, 0, 0},
                                                 {2, 0, 0, 0},
                                                 {0, 0, 0, 0},
                                                 {0x00, 0x60, 0x8C, 0x5A},
                                                 {0xFF, 0xFF, 0xFF, 0xFF},
                                                 {0xFF, 0xFF, 0xFF, 0xFF},
                                                 {1},
                                                 Bytes("a"),
                                                 {0x03, 0x00}}));
  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), 10);
  ASSERT_NE(r, nullptr);
  ArchiveEntryHeader h;
  ASSERT_EQ(ArchiveReadEntryHeader(r, &h), 0);
  EXPECT_STREQ(h.name, "a");
  EXPECT_EQ(h.time_stamp, 0x5A8C6000u);
  ArchiveClose(r);
}

TEST(ArchiveLayout, TheArchiveHeaderItselfMayLieInTheNextVolume) {
  TempDir dir;
  const auto setup = dir / "Game.exe";
  // V equal to the stub: the header begins Game.001 and is patched there.
  ASSERT_EQ(testing::WriteSetup(setup, 10, 10, {}), 0);
  EXPECT_EQ(ReadBytes(setup), StubPattern(10));
  EXPECT_EQ(ReadBytes(dir / "Game.001"), Joined({Bytes("QBAH"), {27, 0, 0, 0}, {10, 0}}));
  EXPECT_EQ(ReadBytes(dir / "Game.002"), Joined({{0, 0}, {3}, {0, 0, 0, 0}}));
  // The installer reads the header from the setup file only.
  EXPECT_EQ(ArchiveOpen(Win(setup).c_str(), 10), nullptr);
}

TEST(ArchiveLayout, VolumeNamesReplaceTheExtension) {
  char out[kPathSize];
  ASSERT_TRUE(ArchiveVolumePath("C:\\out\\Game.zip.exe", 1, out));
  EXPECT_STREQ(out, "C:\\out\\Game.zip.001");
  ASSERT_TRUE(ArchiveVolumePath("C:\\out\\Game.exe", 255, out));
  EXPECT_STREQ(out, "C:\\out\\Game.255");
  EXPECT_FALSE(ArchiveVolumePath("C:\\out\\Game.exe", 0, out));
  EXPECT_FALSE(ArchiveVolumePath("C:\\out\\Game.exe", 256, out));
  // Without an extension every volume would be the setup file itself.
  EXPECT_FALSE(ArchiveVolumePath("C:\\out.d\\Game", 1, out));
}

}  // namespace
}  // namespace velna::install
