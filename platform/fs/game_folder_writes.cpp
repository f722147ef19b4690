#include "platform/fs/game_folder_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/fs/files.h"

namespace velna::fs {

namespace {

namespace sfs = std::filesystem;

constexpr char kReadOnlyWhy[] = "the file is read-only";

GameChange Refused(std::string_view name, Path where, std::string_view why) {
  return {std::move(where), std::string(name) + ": " + std::string(why)};
}

}  // namespace

// Replaced by a rename, such a file would change anyway: only the folder's permission counts
// for that.
bool ReadOnlyFile(const Path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

namespace {

// Why what stands at `path` takes no file written over it; empty when nothing or a regular
// file the writer may write stands there.
std::string NoFileThere(const Path& path) {
  std::error_code ec;
  switch (sfs::symlink_status(path, ec).type()) {
    case sfs::file_type::not_found: return {};
    case sfs::file_type::regular: return ReadOnlyFile(path) ? kReadOnlyWhy : std::string();
    case sfs::file_type::directory: return "a folder stands there, not a file";
    case sfs::file_type::none: return "cannot be looked at (" + ec.message() + ")";
    default: return "no regular file stands there (a FIFO, a device or a socket)";
  }
}

}  // namespace

bool Done(const GameChange& change, std::string* why) {
  if (!change && why) *why = change.Why;
  return static_cast<bool>(change);
}

GameChange GameEntry(const GameFolder& game, std::string_view name) {
  if (auto path = game.Resolve(name)) return {*path, {}};
  const auto link = game.LinkLeadingOut(name);
  return Refused(name, {}, link ? LinkOutText(*link) : "not a file of the game folder");
}

GameChange WhereToWrite(const GameFolder& game, std::string_view name) {
  GameChange entry = GameEntry(game, name);
  if (!entry) return entry;
  std::error_code ec;
  // A link there stays inside (Resolve saw where it leads): what it leads to is written.
  if (sfs::is_symlink(sfs::symlink_status(entry.Where, ec))) {
    const auto real = RealPath(entry.Where);
    if (!real) return Refused(name, entry.Where, "its links cannot be followed");
    entry.Where = *real;
  }
  if (const std::string why = NoFileThere(entry.Where); !why.empty()) return Refused(name, entry.Where, why);
  return entry;
}

GameChange WriteGameFile(const GameFolder& game, std::string_view name, std::span<const uint8_t> bytes,
                         SweptFiles* swept) {
  GameChange where = WhereToWrite(game, name);
  if (!where) return where;
  if (!WriteFileAtomic(where.Where, bytes, swept)) return Refused(name, where.Where, "could not be written");
  return where;
}

GameChange WriteGameFile(const GameFolder& game, std::string_view name, std::string_view bytes, SweptFiles* swept) {
  return WriteGameFile(
      game, name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), swept);
}

GameChange MakeGameFolder(const GameFolder& game, std::string_view name) {
  GameChange entry = GameEntry(game, name);
  if (!entry) return entry;
  // Every part of the real path lies inside the folder; links on the way are not made anew.
  const auto real = RealPath(entry.Where);
  if (!real) return Refused(name, entry.Where, "its links cannot be followed");
  std::error_code made, ec;
  sfs::create_directories(*real, made);
  if (!sfs::is_directory(sfs::symlink_status(*real, ec)))
    return Refused(name, *real, made ? "cannot be made (" + made.message() + ")" : "something other than a folder stands there");
  entry.Where = *real;
  return entry;
}

GameChange RemoveGameFile(const GameFolder& game, std::string_view name) {
  GameChange entry = GameEntry(game, name);
  if (!entry) return entry;
  std::error_code ec;
  const sfs::file_type type = sfs::symlink_status(entry.Where, ec).type();
  if (type == sfs::file_type::directory) return Refused(name, entry.Where, "a folder stands there, not a file");
  if (type == sfs::file_type::not_found) return entry;
  // Refused as a write over it is; a link is removed itself, whatever it leads to.
  if (type == sfs::file_type::regular && ReadOnlyFile(entry.Where)) return Refused(name, entry.Where, kReadOnlyWhy);
  // unlink, never rmdir: a folder put in the file's place since the look stays (EISDIR).
  if (::unlink(entry.Where.c_str()) != 0 && errno != ENOENT)
    return Refused(name, entry.Where, "cannot be removed (" + std::generic_category().message(errno) + ")");
  return entry;
}

std::optional<std::string> NameInGameFolder(const GameFolder& game, const Path& path) {
  std::error_code ec;
  const Path root = sfs::absolute(game.Root(), ec).lexically_normal();
  const Path abs = sfs::absolute(path, ec).lexically_normal();
  if (ec) return std::nullopt;
  const Path inside = abs.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  return inside.generic_string();
}

std::string LinkOutText(const Path& link) {
  std::error_code ec;
  const Path target = sfs::read_symlink(link, ec);
  return "the link " + link.string() + (ec ? std::string() : " -> " + target.string()) +
         (LinksGoRound(link) ? " goes round in a loop" : " leads out of the game folder");
}

std::string LinkOutWords(const Path& link) {
  std::error_code ec;
  const Path target = sfs::read_symlink(link, ec);
  std::string text = (LinksGoRound(link) ? "고리를 이루는 링크는 쓰지 않습니다 : "
                                         : "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : ") +
                     link.string();
  if (!ec) text += " -> " + target.string();
  return text;
}

}  // namespace velna::fs
