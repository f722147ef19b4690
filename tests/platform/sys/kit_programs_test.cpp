// The kit's programs in a game folder: their names as Windows compares them, and what passes
// for a program: a whole ELF program its owner may run, not a copy cut short.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/kit_programs.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

namespace sfs = std::filesystem;

TEST(KitPrograms, GameFolderProgramsAreKnownByNameInAnyCase) {
  for (const char* name : {"velnamk", "velnarun", "VELNAMK", "VelnaRun"})
    EXPECT_TRUE(IsGameFolderProgramName(name)) << name;
  // The builder and the stub never lie in a game folder itself; other names are the game's.
  for (const char* name : {"packager", "vlninst10", "velnarun.exe", "velnamk2", "velna", "", "velnaru"})
    EXPECT_FALSE(IsGameFolderProgramName(name)) << name;
}

// The running test program's own bytes: a real program, whole.
std::string OwnProgram() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::string bytes(sfs::file_size("/proc/self/exe"), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The file offset just past the last loaded segment's bytes.
size_t LoadedEnd(const std::string& program) {
  Elf64_Ehdr header;
  std::memcpy(&header, program.data(), sizeof header);
  size_t end = 0;
  for (size_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr p;
    std::memcpy(&p, program.data() + header.e_phoff + i * sizeof p, sizeof p);
    end = std::max<size_t>(end, p.p_offset + p.p_filesz);
  }
  return end;
}

TEST(KitPrograms, AProgramIsAWholeElfProgramItsOwnerMayRun) {
  const std::string program = OwnProgram();
  ASSERT_GT(program.size(), 4096u);
  const size_t loaded = LoadedEnd(program);
  std::string relocatable = program;
  relocatable[offsetof(Elf64_Ehdr, e_type)] = ET_REL;
  Elf64_Ehdr header;
  std::memcpy(&header, program.data(), sizeof header);
  // No program headers at all: nothing of it would be loaded.
  std::string no_headers = program;
  const uint16_t none = 0;
  std::memcpy(no_headers.data() + offsetof(Elf64_Ehdr, e_phnum), &none, sizeof none);
  // Its last program header damaged to place a segment past the file's end.
  std::string past_end = program;
  const size_t last = header.e_phoff + (header.e_phnum - 1u) * sizeof(Elf64_Phdr);
  const uint64_t beyond = program.size() + 4096, one = 1;
  std::memcpy(past_end.data() + last + offsetof(Elf64_Phdr, p_offset), &beyond, sizeof beyond);
  std::memcpy(past_end.data() + last + offsetof(Elf64_Phdr, p_filesz), &one, sizeof one);
  struct Row {
    const char* what;
    std::string bytes;
    sfs::perms mode;
    bool program;
  } const rows[] = {
      {"the program whole", program, sfs::perms::owner_all, true},
      {"its loaded bytes alone", program.substr(0, loaded), sfs::perms::owner_all, true},
      {"cut after its ELF header", program.substr(0, sizeof(Elf64_Ehdr)), sfs::perms::owner_all, false},
      {"cut inside its program headers", program.substr(0, sizeof(Elf64_Ehdr) + 20), sfs::perms::owner_all, false},
      {"cut one byte short of its loaded bytes", program.substr(0, loaded - 1), sfs::perms::owner_all, false},
      {"whole, but nobody may run it", program, sfs::perms::owner_read | sfs::perms::owner_write, false},
      {"an object file, not a program", relocatable, sfs::perms::owner_all, false},
      {"without program headers", no_headers, sfs::perms::owner_all, false},
      {"a segment placed past its end", past_end, sfs::perms::owner_all, false},
      {"a script", "#!/bin/sh\necho hi\n", sfs::perms::owner_all, false},
      {"empty", "", sfs::perms::owner_all, false},
  };
  testsupport::TempDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dir.Write("p", r.bytes);
    sfs::permissions(dir / "p", r.mode);
    EXPECT_EQ(IsWholeProgramAt(dir / "p"), r.program);
    sfs::remove(dir / "link");
    sfs::create_symlink(dir / "p", dir / "link");
    EXPECT_EQ(IsWholeProgramAt(dir / "link"), r.program) << "through a link";
  }
}

TEST(KitPrograms, WhatIsNoFileIsNoProgramAndNothingWaits) {
  testsupport::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0755), 0);
  sfs::create_directory(dir / "folder");
  sfs::create_symlink(dir / "gone", dir / "dangling");
  for (const char* name : {"fifo", "folder", "dangling", "missing"}) {
    SCOPED_TRACE(name);
    bool answer = true;
    EXPECT_FALSE(testsupport::WaitedOnFifo(dir / "fifo", [&] { answer = IsWholeProgramAt(dir / name); }));
    EXPECT_FALSE(answer);
  }
}

}  // namespace
}  // namespace velna::sys
