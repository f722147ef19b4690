// The install archive reader and the installer's entry-name checks on any bytes: the input is
// a setup file without stub (the archive at offset 0) and no further volume. Every entry is
// described, its name checked as a program file and as a library destination, and its data
// inflated and checked against its CRC-32; nothing may read or write out of bounds, hang or
// allocate what the sizes in the input claim.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "fuzz/fuzz_support.h"
#include "install/archive/archive_reader.h"
#include "install/common/system_paths.h"
#include "install/installer/entry_checks.h"

namespace {

using namespace velna::install;

constexpr uint32_t kMaxEntries = 256;
constexpr uint64_t kMaxInflated = 64u << 20;

int NoVolume(void*, uint32_t) { return -1; }

void Walk(const char* setup) {
  ArchiveReader* r = ArchiveOpen(setup, 0);
  if (r == nullptr) return;
  ArchiveSetVolumeCallback(r, NoVolume, nullptr);
  InstallerState state;
  memset(&state, 0, sizeof state);
  strcpy(state.variables[kInstallDir], "C:\\velna-fuzz\\game");
  strcpy(state.variables[kWinSysDir], "C:\\velna-fuzz\\windows\\system");
  static unsigned char buffer[kArchiveBufferSize];
  uint64_t inflated = 0;
  for (uint32_t n = 0; n < kMaxEntries; ++n) {
    ArchiveEntryHeader header;
    if (ArchiveReadEntryHeader(r, &header) == 0) {
      char target[kPathSize];
      CheckSourceEntry(&state, header.name, target);
      CheckLibraryDestination(&state, header.name);
      ArchiveNameIsSafe(header.name, strlen(header.name));
      if (ArchiveBeginExtract(r) == 0) {
        for (int32_t got;
             inflated < kMaxInflated && (got = ArchiveRead(r, buffer, sizeof buffer)) > 0;)
          inflated += static_cast<uint64_t>(got);
        ArchiveEndExtract(r);
      }
    }
    if (ArchiveNextEntry(r) != 0) break;
  }
  ArchiveClose(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = velna::fuzz::WriteInput("setup.exe", data, size);
  char setup[kPathSize];
  if (FromSystemPath(path.c_str(), setup)) Walk(setup);
  return 0;
}
