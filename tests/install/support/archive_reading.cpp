/*
 * Checks a finished setup file against the entries it should hold, by two separate routes. One
 * drives the archive reader call by call: open, then header, begin, reads and end for each entry,
 * with a move in between, then close. The other hands the file to DecodeSetup and compares what
 * comes back, the stub in front included.
 */
#include "tests/install/support/archive_reading.h"

#include <gtest/gtest.h>

#include "install/archive/archive_reader.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"

namespace velna::install::testing {

void ExpectReaderReads(const std::filesystem::path& setup, uint32_t offset,
                       const std::vector<EntrySpec>& want, uint32_t chunk) {
  ArchiveReader* r = ArchiveOpen(Win(setup).c_str(), offset);
  ASSERT_NE(r, nullptr) << setup;
  ASSERT_EQ(r->entry_count, want.size());
  std::vector<uint8_t> buffer(chunk);
  for (size_t i = 0; i < want.size(); ++i) {
    // Opening already stands on the first entry, so three entries take two moves.
    if (i > 0) {
      ASSERT_EQ(ArchiveNextEntry(r), 0) << "entry " << i;
    }
    ArchiveEntryHeader h;
    ASSERT_EQ(ArchiveReadEntryHeader(r, &h), 0) << "entry " << i;
    EXPECT_EQ(h.name, want[i].name);
    EXPECT_EQ(h.size, want[i].data.size());
    EXPECT_EQ(h.time_stamp, want[i].time_stamp);
    EXPECT_EQ(h.version_ms, want[i].version_ms);
    EXPECT_EQ(h.version_ls, want[i].version_ls);
    ASSERT_EQ(ArchiveBeginExtract(r), 0);
    std::vector<uint8_t> got;
    for (;;) {
      // A short read does not end an entry: only 0 does, and a negative value is an error.
      const int32_t n = ArchiveRead(r, buffer.data(), chunk);
      ASSERT_GE(n, 0) << "entry " << i;
      if (n == 0) break;
      got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    }
    // Compared inside EXPECT_TRUE so that a mismatch prints one line, not both byte arrays.
    EXPECT_TRUE(got == want[i].data) << "data of entry " << i;
    EXPECT_EQ(ArchiveEndExtract(r), 0) << "entry " << i;
  }
  EXPECT_EQ(ArchiveNextEntry(r), -2);
  ArchiveClose(r);
}

void ExpectDecodes(const std::filesystem::path& setup, uint32_t offset,
                   const std::vector<EntrySpec>& want) {
  std::string why;
  const auto d = DecodeSetup(setup, offset, why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->stub, StubPattern(offset));
  ASSERT_EQ(d->entries.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(d->entries[i].name, want[i].name);
    EXPECT_TRUE(d->entries[i].data == want[i].data) << "data of entry " << i;
    EXPECT_TRUE(d->entries[i].crc_matches) << "CRC of entry " << i;
    EXPECT_EQ(d->entries[i].time_stamp, want[i].time_stamp);
  }
}

}  // namespace velna::install::testing
