#include "editor/distribution/shipped_runtime.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace velna::editor {

namespace sfs = std::filesystem;

namespace {

// How many leading bytes of an ELF64 little-endian program its loader needs, with the section
// table dropped from the header; 0 when the data is no such program or nothing would go.
size_t LoadedLength(std::vector<char>& data) {
  Elf64_Ehdr header;
  if (data.size() < sizeof header) return 0;
  std::memcpy(&header, data.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      header.e_phoff > data.size() || (data.size() - header.e_phoff) / sizeof(Elf64_Phdr) < header.e_phnum)
    return 0;
  uint64_t end = header.e_phoff + uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  end = std::max<uint64_t>(end, sizeof header);
  for (uint16_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr program;
    std::memcpy(&program, data.data() + header.e_phoff + i * sizeof(Elf64_Phdr), sizeof program);
    if (program.p_offset > data.size() || program.p_filesz > data.size() - program.p_offset) return 0;
    end = std::max(end, program.p_offset + program.p_filesz);
  }
  // Only a section table behind everything loaded can go with the rest.
  if (end >= data.size() || (header.e_shoff != 0 && header.e_shoff < end)) return 0;
  header.e_shoff = 0;
  header.e_shnum = 0;
  header.e_shstrndx = SHN_UNDEF;
  std::memcpy(data.data(), &header, sizeof header);
  return static_cast<size_t>(end);
}

}  // namespace

bool CopyShippedRuntime(const StagedSource& from, const sfs::path& to, std::string& error) {
  std::vector<char> data;
  StagedMode mode;
  if (!ReadStaged(from, data, mode, error)) return false;
  size_t length = LoadedLength(data);
  if (length == 0) length = data.size();
  return WriteStaged(to, std::span(data).first(length), mode, error);
}

}  // namespace velna::editor
