/*
 * Makes setup files that can be started, and builds by hand the list records and sibling names an
 * installer run leaves, so that tests can compare or place them.
 */
#include "tests/install/support/stub_runs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <zlib.h>

#include "install/archive/archive_format.h"
#include "install/packager/stub_module.h"

namespace velna::install::testing {

namespace fs = std::filesystem;

void MakeRunnable(const fs::path& setup) {
  std::vector<uint8_t> bytes = ReadBytes(setup);
  const auto stub = InstallerStubModule();
  // Overwrites the head in place, so the archive behind it keeps its offset; the file must be at
  // least as long as the stub.
  std::copy(stub.begin(), stub.end(), bytes.begin());
  WriteBytes(setup, bytes);
  fs::permissions(setup, fs::perms::owner_all);
}

int WriteRunnableSetup(const fs::path& setup, uint32_t volume_size, const std::vector<EntrySpec>& entries) {
  const int written = WriteSetup(setup, StubSize, volume_size, entries);
  // A failed write returns its code without touching the file further.
  if (written == 0) MakeRunnable(setup);
  return written;
}

// The check is the CRC of everything before it, the length byte included. A record for "a.txt"
// takes 1 + 5 + 21 = 27 bytes.
std::string ListRecord(const std::string& name, uint64_t made, uint64_t old, uint8_t tag) {
  std::string record(1, static_cast<char>(name.size()));
  record += name;
  record.append(reinterpret_cast<const char*>(&made), sizeof made);
  record.append(reinterpret_cast<const char*>(&old), sizeof old);
  record += static_cast<char>(tag);
  const uint32_t check = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(record.data()), static_cast<uInt>(record.size())));
  record.append(reinterpret_cast<const char*>(&check), sizeof check);
  return record;
}

std::string ListHead() { return ListRecord("", 0); }

fs::path InstallerSibling(const fs::path& file, size_t serial, int tag) {
  char name[40];
  // Both numbers are in hexadecimal: serial 22 with tag 1 gives "_qb16_1".
  std::snprintf(name, sizeof name, "_qb%zx_%x", serial, tag);
  return file.parent_path() / name;
}

// /proc/locks marks a waiter with "->".
bool SomeoneWaitsFor(ino_t inode) {
  std::ifstream locks("/proc/locks");
  // The colon and the space bound the number, so inode 12 matches neither 512 nor 123.
  const std::string mark = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos) return true;
  }
  return false;
}

}  // namespace velna::install::testing
