#pragma once
// What tests of the installer stub run: a setup file the player can start, and the records a
// run leaves behind.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/support/archive_builder.h"

namespace velna::install::testing {

// Puts the real installer stub at the head of the setup file and makes it the player's to run.
void MakeRunnable(const std::filesystem::path& setup);

// Writes the setup of `entries` (see WriteSetup) with the real stub in front, ready to run; 0 when
// every step succeeded.
int WriteRunnableSetup(const std::filesystem::path& setup, uint32_t volume_size,
                       const std::vector<EntrySpec>& entries);

// A list record as the installer writes it: the name, the identity of the file it made, the old
// file's identity, the backup's tag and the record's check.
std::string ListRecord(const std::string& name, uint64_t made, uint64_t old = 0, uint8_t tag = 0);
// What a list holds before its first record (a record of no name).
std::string ListHead();
// The bytes of a record behind its name (ListRecord): its size is 1 + the name's + these.
inline constexpr size_t kListRecordTail = 21;
// Where a list's first record begins (the serial of the first sibling a run names).
inline constexpr size_t kListHeadBytes = 1 + kListRecordTail;

// "_qb<serial>_<tag>" beside `file`, as the installer names its temporary files and backups.
std::filesystem::path InstallerSibling(const std::filesystem::path& file, size_t serial, int tag);

// The answers of a run that installs everything, replacing what it finds.
inline constexpr char kInstallReplacing[] = "welcome next\nfolder install\nreplace yes\ncompletion ok\n";

// Whether a process waits for a lock on the file with inode `inode`: a run held at another's lock.
bool SomeoneWaitsFor(ino_t inode);

// The start of what a headless run prints when it finds its setup damaged before installing.
inline constexpr char kCorruptBox[] =
    "[error] Velna installer\nThis install file was corrupted or truncated, Please get a new copy "
    "of install file.\n\nAborting installation.\n";

}  // namespace velna::install::testing
