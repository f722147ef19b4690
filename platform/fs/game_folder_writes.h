#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/fs/game_folder.h"
#include "platform/fs/temporaries.h"

namespace velna::fs {

// Every change the programs make to a game folder goes through these. The name is resolved as
// GameFolder::Resolve resolves it, so what a link leading out of the folder (or going round in
// a loop) stands for is never written, made, renamed or removed, as it is never read; a link
// that stays inside the folder is fine.

// A change done, or refused and why, in words for the log that name the file.
struct GameChange {
  Path Where;       // what was (or would have been) changed; empty when the name was refused
  std::string Why;  // empty when done
  explicit operator bool() const { return Why.empty(); }
};

// Whether the change was done; when not, its reason goes to `why` (when given).
bool Done(const GameChange& change, std::string* why);

// The entry `name` itself, or why the folder's rule refuses it: for a read, or a change to its
// name (a rename, a removal), where a link there is the link, not what it leads to.
GameChange GameEntry(const GameFolder& game, std::string_view name);

// Where a write of the file `name` lands: a link that stays inside the folder is followed, so
// it keeps leading to what it led to. Refused when something other than a regular file
// stands there (a folder, a FIFO, a device), or a read-only one: no write permission at all,
// or none for the writer.
GameChange WhereToWrite(const GameFolder& game, std::string_view name);

// Writes the bytes as the file `name`: fs::WriteFileAtomic at WhereToWrite's place, so a
// failed write keeps the old file. What the write swept beside it goes to `swept`.
GameChange WriteGameFile(const GameFolder& game, std::string_view name, std::span<const uint8_t> bytes,
                         SweptFiles* swept = nullptr);
GameChange WriteGameFile(const GameFolder& game, std::string_view name, std::string_view bytes,
                         SweptFiles* swept = nullptr);

// Makes the folder `name`, and the folders on its way, where they are missing. Refused when
// something other than a folder stands there.
GameChange MakeGameFolder(const GameFolder& game, std::string_view name);

// A file that marks itself read-only (no write permission at all: one the superuser, too, is
// not to change) or that the writer may not write: no write or removal of the programs
// changes it.
bool ReadOnlyFile(const Path& path);

// Removes the file `name` (a link: the link itself). Refused for a folder, and for a
// read-only file (ReadOnlyFile).
GameChange RemoveGameFile(const GameFolder& game, std::string_view name);

// The name of `path` in the game folder, when it lies below the folder as written
// ("datas/a.ara" for root/datas/a.ara); nullopt when it does not.
std::optional<std::string> NameInGameFolder(const GameFolder& game, const Path& path);

// Says that a link of the game folder leads out of it, or goes round in a loop, and where.
std::string LinkOutText(const Path& link);
// The same in the words the player and the author are shown, naming the link and its target.
std::string LinkOutWords(const Path& link);

}  // namespace velna::fs
