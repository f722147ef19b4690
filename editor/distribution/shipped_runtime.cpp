#include "editor/distribution/shipped_runtime.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/shell/editor_file_read.h"
#include "platform/fs/game_folder.h"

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

constexpr const char* kRuntimeName = "velnarun";

// The start of an executable 64-bit little-endian ELF program (not a library's object file):
// its header and program headers as the loader reads them.
bool IsProgramStart(const std::vector<char>& data, size_t file_size) {
  Elf64_Ehdr header;
  if (data.size() < sizeof header) return false;
  std::memcpy(&header, data.data(), sizeof header);
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
         header.e_ident[EI_DATA] == ELFDATA2LSB && (header.e_type == ET_EXEC || header.e_type == ET_DYN) &&
         header.e_phentsize == sizeof(Elf64_Phdr) && header.e_phnum > 0 && header.e_phoff >= sizeof header &&
         header.e_phoff <= file_size && (file_size - header.e_phoff) / sizeof(Elf64_Phdr) >= header.e_phnum;
}

// Whether the chosen file is a program its owner may run: read through the checked open,
// so a FIFO in its place holds nothing up.
bool IsProgram(const StagedSource& runtime) {
  fs::ListedFile opened = fs::OpenListedFile(runtime.Path, runtime.Identity);
  struct stat st {};
  if (!opened.Ok() || ::fstat(opened.File.Fd(), &st) != 0 || (st.st_mode & S_IXUSR) == 0) return false;
  std::vector<char> start(sizeof(Elf64_Ehdr));
  const ssize_t n = ::pread(opened.File.Fd(), start.data(), start.size(), 0);
  start.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return IsProgramStart(start, static_cast<size_t>(st.st_size));
}

// "velnarun", or "velnarun → where it leads" for a link.
std::string NamedWithTarget(const std::filesystem::path& path, const std::string& shown) {
  std::error_code ec;
  const auto target = std::filesystem::read_symlink(path, ec);
  return ec ? shown : shown + " → " + target.string();
}

}  // namespace

RuntimeChoice ChooseShippedRuntime(const std::filesystem::path& kit_folder, const std::filesystem::path& game_folder) {
  RuntimeChoice choice;
  const auto kit_path = fs::FindEntryNoCase(kit_folder, kRuntimeName);
  const auto kit = kit_path ? ChooseStagedThroughLinks(*kit_path) : std::nullopt;
  if (!kit) {
    choice.Refusal = "게임 실행 파일을 찾을 수 없습니다.\r\n\r\n" + (kit_folder / kRuntimeName).string();
    return choice;
  }
  if (!IsProgram(*kit)) {
    choice.Refusal = "게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.\r\n\r\n" +
                     NamedWithTarget(*kit_path, GameFileName(game_folder, *kit_path)) +
                     "\r\n\r\n게임 디스크를 만들지 않았습니다.";
    return choice;
  }
  // The game folder's own: only the kit's runtime itself may stand there.
  if (const auto game_path = fs::FindEntryNoCase(game_folder, kRuntimeName)) {
    const auto game = ChooseStagedThroughLinks(*game_path);
    if (!game || game->Identity != kit->Identity) {
      choice.Refusal = "게임 폴더의 " + game_path->filename().string() +
                       "은(는) 벨르나의 게임 실행 파일이 아닙니다. 게임 디스크에는 벨르나의 게임 실행 파일만 "
                       "넣습니다.\r\n\r\n" +
                       NamedWithTarget(*game_path, game_path->filename().string()) +
                       "\r\n\r\n벨르나의 게임 실행 파일: " + kit_path->string() +
                       "\r\n\r\n게임 디스크를 만들지 않았습니다.";
      return choice;
    }
  }
  choice.Runtime = kit;
  return choice;
}

bool CopyShippedRuntime(const StagedSource& from, const sfs::path& to, std::string& error) {
  std::vector<char> data;
  StagedMode mode;
  if (!ReadStaged(from, data, mode, error)) return false;
  size_t length = LoadedLength(data);
  if (length == 0) length = data.size();
  return WriteStaged(to, std::span(data).first(length), mode, error);
}

}  // namespace velna::editor
