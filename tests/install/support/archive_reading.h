#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/install/support/archive_builder.h"

namespace velna::install::testing {

// Reads every entry of the setup through the archive reader in reads of `chunk` bytes and
// checks names, sizes, stamps, versions and data against `want`.
void ExpectReaderReads(const std::filesystem::path& setup, uint32_t offset,
                       const std::vector<EntrySpec>& want, uint32_t chunk = 7000);

// Checks the setup through the test's own decoder against `want`.
void ExpectDecodes(const std::filesystem::path& setup, uint32_t offset,
                   const std::vector<EntrySpec>& want);

}  // namespace velna::install::testing
