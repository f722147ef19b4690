#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velna::fs {
class FolderEntries;
}

namespace velna::runtime {

class RuntimeContext;

// The game's data folders: a download holds them, with their folders, beside the game's own
// files; both sides name them so.
inline constexpr std::array<std::string_view, 6> kSentDataFolders = {"maps",  "chars",   "sounds",
                                                                     "pals",  "vscenes", "skins"};

// How the download looks at, renames and removes names: the runtime's own service, else the
// system's.
const fs::FolderEntries& DownloadEntries(const RuntimeContext& ctx);

// The master lists the file `Name` of the folder `FolderPath` below the title's ("maps\sub",
// "" for the title's own): it stays, and no file it no longer lists is taken for it.
void NoteListedFile(RuntimeContext& ctx, const std::string& FolderPath, const std::string& Name);

// Whether the open folder `Folder` at `FolderPath` lists another spelling of `Name` (what it
// lists is read at its first file of the download and kept up to date by the download).
bool ListsOtherSpellings(RuntimeContext& ctx, int Folder, const std::string& FolderPath, const std::string& Name);

// Whether the open folder `Folder` takes names without regard to letter case, as a volume that
// folds case does (exFAT, a network share, a casefolded folder): asked with another case of
// `Present`, a name that stands there and holds letters no other file's name does (a
// temporary's).
bool FoldsCase(RuntimeContext& ctx, int Folder, const std::string& Present);

// The joiner's game folder keeps one spelling of each file, as the setup does: once the file
// `Name` of the open folder `Folder` (at `FolderPath`) stands for a file the master lists, every
// other spelling of it there goes, unless the master lists that one too, it is a folder, or it
// may be the very entry. Which names are one entry is asked of the file system: the same
// device and inode, or the name the folder gives back (two names are two entries only when
// the folder lists both; a volume that folds case lists one). `Renamed`: the file was just put
// there by a rename, and whether the folder folds case; nullopt: it was kept as it stood.
// False, with the download refused, when one cannot be removed.
bool KeepAsListed(RuntimeContext& ctx, int Folder, const std::string& FolderPath, const std::string& Name,
                  std::optional<bool> Renamed);

// Once the master offered its every file: each file of the game's folder under "remotes" whose
// name the game takes for none the master listed goes (an earlier download's file the master
// no longer has), so the game plays what the master plays. The joiner's own files stay: its
// saves folder, logs, screenshots and hidden files.
void DropFilesNoLongerListed(RuntimeContext& ctx);

}  // namespace velna::runtime
