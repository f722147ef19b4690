/*
 * Recognises programs in two independent ways: by file name against a fixed list, and by reading
 * ELF headers through an open descriptor. The path variant only opens the file and hands its
 * descriptor to that second check. Reads are positional, so the caller's file offset stays where
 * it was.
 */
#include "platform/sys/kit_programs.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/fs/checked_open.h"
#include "platform/fs/game_folder.h"

namespace velna::sys {

namespace {

// A short read counts as failure, so a file that shrinks after its size was taken is refused.
bool ReadAt(int fd, void* into, size_t size, uint64_t at) {
  return ::pread(fd, into, size, static_cast<off_t>(at)) == static_cast<ssize_t>(size);
}

}  // namespace

bool IsGameFolderProgramName(std::string_view name) {
  for (std::string_view program : kGameFolderPrograms)
    if (fs::EqualsNoCase(name, program)) return true;
  return false;
}

bool IsWholeProgram(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IXUSR) == 0) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  Elf64_Ehdr header;
  if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || (header.e_type != ET_EXEC && header.e_type != ET_DYN) ||
      header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phoff < sizeof header ||
      header.e_phoff > size || (size - header.e_phoff) / sizeof(Elf64_Phdr) < header.e_phnum)
    return false;
  std::vector<Elf64_Phdr> programs(header.e_phnum);
  if (!ReadAt(fd, programs.data(), programs.size() * sizeof(Elf64_Phdr), header.e_phoff)) return false;
  // Subtracting after the offset test cannot wrap, where adding could: in 1000 bytes, a segment of
  // 200 at offset 900 fails because 200 > 100.
  for (const Elf64_Phdr& p : programs)
    if (p.p_offset > size || p.p_filesz > size - p.p_offset) return false;
  return true;
}

bool IsWholeProgramAt(const std::filesystem::path& path) {
  const fs::FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return file.IsOpen() && IsWholeProgram(file.Fd());
}

}  // namespace velna::sys
