#include "editor/mapeditor/documents/wipe_game_data.h"

#include <array>
#include <string_view>
#include <system_error>

#include "platform/fs/game_folder.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/fs/same_name.h"

namespace velna::editor {

namespace {

namespace stdfs = std::filesystem;

struct WipeEntry {
  std::string_view name;
  bool folder;  // true: the files in it
};

constexpr std::array<WipeEntry, 13> kWipeList{{
    {"counters.dat", false},
    {"historys.dat", false},
    {"initchar.dat", false},
    {"skills.dat", false},
    {"items.dat", false},
    {"syscapt.dat", false},
    {"maps", true},
    {"saves", true},
    {"_mapbak", true},
    {"trgg_err.log", false},
    {"func_err.log", false},
    {"public.evt", false},
    {"start.inf", false},
}};

// The entries of `dir` named `name` in any spelling, as they are (links not followed).
std::vector<stdfs::directory_entry> EntriesNamed(const stdfs::path& dir, std::string_view name) {
  std::vector<stdfs::directory_entry> out;
  std::error_code ec;
  for (stdfs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (fs::SameGameName(it->path().filename().string(), name)) out.push_back(*it);
  return out;
}

// A file, or a link of any kind (removing it removes the link only); never a real folder.
bool Removable(const stdfs::directory_entry& e) {
  std::error_code ec;
  const stdfs::file_status s = e.symlink_status(ec);
  if (ec) return false;
  return s.type() != stdfs::file_type::directory && s.type() != stdfs::file_type::not_found;
}

void Remove(const stdfs::path& path, WipeResult& result) {
  std::error_code ec;
  // Kept as a write keeps it; a link is removed itself, whatever it leads to.
  if (stdfs::is_regular_file(stdfs::symlink_status(path, ec)) && fs::ReadOnlyFile(path)) {
    result.ReadOnly.push_back(path);
    result.Failed.push_back(path.string() + ": the file is read-only");
    return;
  }
  if (stdfs::remove(path, ec) && !ec)
    result.Removed.push_back(path);
  else
    result.Failed.push_back(path.string() + ": " + (ec ? ec.message() : "not removed"));
}

}  // namespace

WipeResult WipeGameData(const stdfs::path& game_folder) {
  WipeResult result;
  for (const WipeEntry& entry : kWipeList) {
    for (const stdfs::directory_entry& e : EntriesNamed(game_folder, entry.name)) {
      if (!entry.folder) {
        if (Removable(e)) Remove(e.path(), result);
        continue;
      }
      // Only a real folder is entered; one that is a link may lead anywhere.
      std::error_code ec;
      if (e.symlink_status(ec).type() != stdfs::file_type::directory || ec) continue;
      std::vector<stdfs::path> files;
      for (stdfs::directory_iterator it(e.path(), ec), end; !ec && it != end; it.increment(ec))
        if (Removable(*it)) files.push_back(it->path());
      for (const stdfs::path& f : files) Remove(f, result);
    }
  }
  return result;
}

}  // namespace velna::editor
