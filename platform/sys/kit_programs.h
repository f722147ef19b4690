#pragma once
#include <array>
#include <filesystem>
#include <string_view>

namespace velna::sys {

// The kit's programs, by the names their files carry.
inline constexpr std::string_view kEditorProgram = "velnamk";
inline constexpr std::string_view kRuntimeProgram = "velnarun";
inline constexpr std::string_view kPackagerProgram = "packager";
inline constexpr std::string_view kInstallerStubProgram = "vlninst10";

// The programs that lie in a game folder itself: the editor works on the game in its own
// folder and the runtime plays it there. The install builder sits in the folder's
// "packager" folder, and the installer stub never in a game folder.
inline constexpr std::array<std::string_view, 2> kGameFolderPrograms = {kEditorProgram, kRuntimeProgram};

// Whether `name` names one of the kit's programs of a game folder, compared as Windows
// compares names: without regard to case.
bool IsGameFolderProgramName(std::string_view name);

// Whether the open file `fd` is a program its owner may run, whole: a regular file of an
// executable or position-independent 64-bit little-endian ELF program whose program headers
// and every segment they load lie inside the file. A file cut short (after its ELF header,
// say) is no program.
bool IsWholeProgram(int fd);

// The same for the file at `path`, its links followed; a FIFO or device is never waited on.
bool IsWholeProgramAt(const std::filesystem::path& path);

}  // namespace velna::sys
