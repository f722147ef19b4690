/*
 * Turns a folder and a file name into a path below the game folder, testing the name before any
 * path is built from it.
 */
#include "runtime/core/named_files.h"

#include <filesystem>
#include <system_error>

#include "runtime/core/runtime_context.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {

bool IsPlainFileName(std::string_view Name) {
  if (Name.empty() || Name.find("..") != std::string_view::npos) return false;
  for (const char c : Name) {
    if (c == '\\' || c == '/' || c == ':' || c == '\0' || c == '*' || c == '?') return false;
  }
  return true;
}

std::optional<fs::Path> FindGameFile(RuntimeContext& ctx, std::string_view Folder, std::string_view Name) {
  if (!IsPlainFileName(Name)) return std::nullopt;
  auto file = ResolveGameFile(ctx, std::string(Folder) + "\\" + std::string(Name));
  // With an error code passed in, a status query that fails counts as no regular file instead of
  // throwing.
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
  return file;
}

}  // namespace velna::runtime
