#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace velna::testsupport {

// Writes `head` to a new file and extends it to `size` bytes without taking room for the
// rest (the file reads as zeros past the head): a large file made in no time.
void MakeSparseFile(const std::filesystem::path& path, std::span<const uint8_t> head, uint64_t size);

}  // namespace velna::testsupport
