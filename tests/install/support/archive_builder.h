#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "install/common/file_version.h"

namespace velna::install::testing {

// The stub size of a test setup whose stub is a pattern, and where its first entry's "QBFH"
// starts: after the 17-byte archive header.
inline constexpr uint32_t kStub = 64;
inline constexpr uint32_t kFirstEntry = kStub + 17;

// Text as an entry's bytes, as they are.
std::vector<uint8_t> Bytes(const std::string& text);
// The data of the one entry "new" that the extraction tests install.
inline const std::vector<uint8_t> kNew = {'n', 'e', 'w'};

struct EntrySpec {
  std::string name;  // CP949
  std::vector<uint8_t> data;
  uint32_t time_stamp = 0x5A8C6000;
  uint32_t version_ms = kNoVersion;
  uint32_t version_ls = kNoVersion;
};

// The bytes a test stub of `size` holds: a counting pattern, so misplaced bytes show.
std::vector<uint8_t> StubPattern(uint32_t size);

// Writes the stub and then the archive through the writer, data fed in chunks of `chunk`
// bytes. 0 when every step succeeded; fails the test at the first step that did not.
int WriteSetup(const std::filesystem::path& setup, uint32_t stub_size, uint32_t volume_size,
               const std::vector<EntrySpec>& entries, size_t chunk = 5000);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace velna::install::testing
