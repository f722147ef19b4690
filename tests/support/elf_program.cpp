/*
 * Makes program files for tests: the bytes are laid out in memory, given a build mark if wanted,
 * and written to disk as an executable.
 */
#include "tests/support/elf_program.h"

#include <elf.h>

#include <cstring>
#include <fstream>

#include "platform/sys/build_mark.h"
#include "platform/sys/kit_programs.h"

namespace velna::testsupport {

std::string ElfProgram(uint64_t section_table) {
  // The default table offset 556 is 256 + 300, where the two section headers begin. Another offset
  // changes only the header's field, not the length.
  std::string bytes(256 + 300 + 2 * sizeof(Elf64_Shdr), 'd');
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_type = ET_EXEC;
  header.e_phoff = sizeof header;
  header.e_phentsize = sizeof(Elf64_Phdr);
  header.e_phnum = 1;
  header.e_shoff = section_table;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 2;
  header.e_shstrndx = 1;
  Elf64_Phdr load{};
  load.p_type = PT_LOAD;
  load.p_filesz = 256;
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &load, sizeof load);
  return bytes;
}

std::string KitBuilderProgram() { return ElfProgram() + sys::ProgramBuildMark(sys::kPackagerProgram); }

void WriteProgramFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the permissions change.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

}  // namespace velna::testsupport
