#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A reader of setup files written from the format's tables alone, without the archive
// library, so the two can check each other.
namespace velna::install::testing {

struct DecodedEntry {
  std::string name;  // CP949
  uint32_t size = 0, compressed = 0, crc = 0, time_stamp = 0, version_ms = 0, version_ls = 0;
  uint64_t header_at = 0;  // stream position of "QBFH"
  std::vector<uint8_t> data;
  bool crc_matches = false;
};

struct DecodedSetup {
  std::vector<uint8_t> stub;
  uint32_t total = 0, volume_size = 0;
  uint8_t volume_count = 0;
  uint32_t entry_count = 0;
  std::vector<DecodedEntry> entries;
  std::vector<uint64_t> volume_lengths;  // of the setup file and each volume, as found
};

// The volume files next to `setup` ("name.001" …) that exist, in order.
std::vector<std::filesystem::path> VolumeFiles(const std::filesystem::path& setup);

// Reads the setup file and its volumes as one stream and decodes the archive at `offset`.
// nullopt, with the reason, when anything disagrees with the format.
std::optional<DecodedSetup> DecodeSetup(const std::filesystem::path& setup, uint32_t offset,
                                        std::string& why);

// Raw deflate as the writer must produce it (default level, window bits -15, memory level 8).
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);

// Data that compresses like game files: runs, repeated rows and noise.
std::vector<uint8_t> GameLikeData(size_t size, uint32_t seed);
std::vector<uint8_t> RandomData(size_t size, uint32_t seed);

}  // namespace velna::install::testing
