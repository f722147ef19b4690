/*
 * Works out where the program lies, from argv[0] when that holds a slash and otherwise from the
 * kernel's link to the running executable. The two sources can differ when the program was started
 * through a link.
 */
#include "platform/sys/program_folder.h"

#include <filesystem>

namespace velna::sys {

fs::Path ProgramFolder(std::string_view argv0) {
  std::error_code ec;
  if (argv0.find('/') != std::string_view::npos) {
    const fs::Path absolute = std::filesystem::absolute(fs::Path(argv0), ec);
    // Normalising is purely textual, so links stay unresolved: "/g/./run" gives "/g".
    if (!ec) return absolute.lexically_normal().parent_path();
  }
  const fs::Path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  // Last resort; an empty path if this fails too.
  return std::filesystem::current_path(ec);
}

fs::Path ProgramFile(std::string_view argv0) {
  std::error_code ec;
  if (argv0.find('/') != std::string_view::npos) {
    const fs::Path absolute = std::filesystem::absolute(fs::Path(argv0), ec);
    if (!ec) return absolute.lexically_normal();
  }
  const fs::Path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? fs::Path() : exe;
}

fs::Path RunningProgramFolder() {
  std::error_code ec;
  const fs::Path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? fs::Path() : exe.parent_path();
}

}  // namespace velna::sys
