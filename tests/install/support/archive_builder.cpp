/*
 * Builds setup files for tests and moves whole files between disk and memory. A setup starts as a
 * patterned stub, and the archive writer then adds the entries behind it, each one begun, fed in
 * chunks and ended before the next. The first failing step is reported to the running test and
 * stops the work.
 */
#include "tests/install/support/archive_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "install/archive/archive_writer.h"
#include "tests/install/support/win_paths.h"

namespace velna::install::testing {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> StubPattern(uint32_t size) {
  std::vector<uint8_t> stub(size);
  // Gives 1, 8, 15 and so on, wrapping at 256: index 36 holds 253, index 37 holds 4.
  for (uint32_t i = 0; i < size; ++i) stub[i] = static_cast<uint8_t>(i * 7 + 1);
  return stub;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

int WriteSetup(const std::filesystem::path& setup, uint32_t stub_size, uint32_t volume_size,
               const std::vector<EntrySpec>& entries, size_t chunk) {
  WriteBytes(setup, StubPattern(stub_size));
  ArchiveWriter* w = ArchiveCreate(Win(setup).c_str(), stub_size, volume_size);
  if (w == nullptr) {
    ADD_FAILURE() << "ArchiveCreate failed";
    return -1;
  }
  for (const EntrySpec& e : entries) {
    if (ArchiveBeginEntry(w, e.name.c_str(), e.time_stamp, e.version_ms, e.version_ls) != 0) {
      ADD_FAILURE() << "ArchiveBeginEntry failed for " << e.name;
      ArchiveFinish(w);
      return -1;
    }
    // With 12000 bytes and a chunk of 5000 the writes are 5000, 5000 and 2000. Empty data makes no
    // write, and `chunk` must not be 0.
    for (size_t at = 0; at < e.data.size(); at += chunk) {
      const size_t n = std::min(chunk, e.data.size() - at);
      if (ArchiveWrite(w, e.data.data() + at, static_cast<uint32_t>(n)) != 0) {
        ADD_FAILURE() << "ArchiveWrite failed for " << e.name;
        ArchiveFinish(w);
        return -1;
      }
    }
    if (ArchiveEndEntry(w) != 0) {
      ADD_FAILURE() << "ArchiveEndEntry failed for " << e.name;
      ArchiveFinish(w);
      return -1;
    }
  }
  const int r = ArchiveFinish(w);
  if (r != 0) ADD_FAILURE() << "ArchiveFinish failed";
  return r;
}

}  // namespace velna::install::testing
