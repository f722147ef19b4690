// What the joiner's download keeps of the names it writes: one spelling of each file, and
// nothing an earlier download left that the master no longer lists. Whether two names are one
// file is asked of the file system (the entry each is, and the names the folder gives back),
// so a volume that folds case never has the file just written or its only copy removed as
// another spelling of itself.
#include "runtime/session/download_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/fs/checked_create.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/game_names.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/screenshot.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

constexpr std::string_view kRemotesFolder = "remotes";

// One entry a folder lists: its name, and its type where the folder tells it (DT_UNKNOWN else).
struct ListedName {
  std::string name;
  unsigned char type = DT_UNKNOWN;
};

// The entries the open folder `dir` lists, but "." and ".."; false when it cannot be read.
bool ListFolderNames(int dir, std::vector<ListedName>& names) {
  const int listing = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
  DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!d) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  ::rewinddir(d);  // the offset is shared with the folder's descriptor, which may have been read
  bool read = true;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      read = errno == 0;
      break;
    }
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") names.push_back({std::string(n), e->d_type});
  }
  ::closedir(d);
  return read;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

// The key of a path below the title's folder: each element's fs::GameNameKey.
std::string PathKey(std::string_view path) {
  std::string key;
  for (size_t at = 0;;) {
    const size_t cut = path.find('\\', at);
    key += fs::GameNameKey(path.substr(at, cut == std::string_view::npos ? cut : cut - at));
    if (cut == std::string_view::npos) return key;
    key += '\\';
    at = cut + 1;
  }
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fs::FoldedAscii(a[i]) != fs::FoldedAscii(b[i])) return false;
  return true;
}

// What the open folder at `path` lists, by fs::GameNameKey: read at its first file of the
// download.
std::unordered_map<std::string, std::vector<std::string>>* ListingOf(FileReceive& r, int dir,
                                                                     const std::string& path) {
  const auto [at, fresh] = r.Listings.try_emplace(path);
  if (!fresh) return &at->second;
  std::vector<ListedName> names;
  if (!ListFolderNames(dir, names)) {
    r.Listings.erase(at);
    return nullptr;
  }
  for (ListedName& n : names) at->second[fs::GameNameKey(n.name)].push_back(std::move(n.name));
  return &at->second;
}

// The joiner's own files at the top of its game folder, which no download wrote: its logs
// and screenshots, and hidden files (the kit's temporaries among them).
bool JoinersOwnFile(const std::string& name) {
  return name.front() == '.' || fs::HasGameExtension(name, ".log") || IsScreenshotName(name);
}

struct DroppingUnlisted {
  RuntimeContext& ctx;
  const fs::FolderEntries& entries;
  const std::unordered_set<std::string>& sent;

  // The files of the open folder `dir` (at `path`, "" for the game's folder) whose names the
  // game takes for none the master listed; `depth` folders below the game's folder.
  void Folder(int dir, const std::string& path, int depth) {
    std::vector<ListedName> listed;
    if (!ListFolderNames(dir, listed)) {
      ctx.Log("download: " + Shown(path) + " could not be read; what the master no longer lists there stays");
      return;
    }
    for (const ListedName& entry : listed) {
      const std::string& name = entry.name;
      if (name.front() == '.') continue;
      unsigned char type = entry.type;
      if (type == DT_UNKNOWN) {
        struct stat st {};
        if (!entries.Look(dir, name, st)) continue;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
      }
      const std::string at = Joined(path, name);
      if (type == DT_DIR) {
        if (Walked(name, depth)) Subfolder(dir, name, at, depth);
        continue;
      }
      if (type != DT_REG && type != DT_LNK) continue;
      if (sent.count(PathKey(at)) || (depth == 0 && JoinersOwnFile(name))) continue;
      if (!entries.Remove(dir, name)) {
        ctx.Log("download: " + at + " is no longer the master's but could not be removed");
        continue;
      }
      ctx.Log("download: " + at + " removed: the master no longer lists it");
    }
  }

  static std::string Shown(const std::string& path) { return path.empty() ? "the game's folder" : path; }

  // The data folders at the top, and their folders as deep as a download holds.
  static bool Walked(const std::string& name, int depth) {
    if (depth > 0) return depth <= kMaxSentFolderDepth;
    return std::any_of(kSentDataFolders.begin(), kSentDataFolders.end(),
                       [&](std::string_view d) { return fs::SameGameName(name, d); });
  }

  void Subfolder(int dir, const std::string& name, const std::string& at, int depth) {
    const fs::FileHandle sub = fs::OpenSubfolder(dir, name, false);
    if (sub.IsOpen()) Folder(sub.Fd(), at, depth + 1);
  }
};

}  // namespace

const fs::FolderEntries& DownloadEntries(const RuntimeContext& ctx) {
  return ctx.Services.Entries ? *ctx.Services.Entries : fs::SystemFolderEntries();
}

void NoteListedFile(RuntimeContext& ctx, const std::string& FolderPath, const std::string& Name) {
  FileReceive& r = ctx.Session.Link->Receive;
  const std::string path = Joined(FolderPath, Name);
  r.SentKeys.insert(PathKey(path));
  r.SentPaths.insert(path);
}

bool ListsOtherSpellings(RuntimeContext& ctx, int Folder, const std::string& FolderPath, const std::string& Name) {
  auto* listing = ListingOf(ctx.Session.Link->Receive, Folder, FolderPath);
  if (!listing) return false;
  const auto found = listing->find(fs::GameNameKey(Name));
  return found != listing->end() &&
         std::any_of(found->second.begin(), found->second.end(), [&](const std::string& n) { return n != Name; });
}

bool FoldsCase(RuntimeContext& ctx, int Folder, const std::string& Present) {
  std::string other = Present;
  for (char& c : other) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : fs::FoldedAscii(c);
  if (other == Present) return false;
  struct stat st {};
  return DownloadEntries(ctx).Look(Folder, other, st);
}

bool KeepAsListed(RuntimeContext& ctx, int Folder, const std::string& FolderPath, const std::string& Name,
                  std::optional<bool> Renamed) {
  FileReceive& r = ctx.Session.Link->Receive;
  const fs::FolderEntries& entries = DownloadEntries(ctx);
  auto* listing = ListingOf(r, Folder, FolderPath);
  if (!listing) {
    RefuseDownload(ctx, "폴더를 읽을 수 없습니다 : " + Joined(FolderPath, Name));
    return false;
  }
  std::vector<std::string>& names = (*listing)[fs::GameNameKey(Name)];
  const bool listed = std::find(names.begin(), names.end(), Name) != names.end();
  if (names.size() == (listed ? 1u : 0u)) {
    if (!listed) names.push_back(Name);
    return true;
  }
  // A file kept as it stood that the folder does not list under its own name stands under
  // another spelling, which is then the file itself.
  if (!Renamed && !listed) return true;
  struct stat kept {};
  if (!entries.Look(Folder, Name, kept)) {
    RefuseDownload(ctx, "파일을 쓸 수 없습니다 : " + Name);
    return false;
  }
  const bool folds = Renamed && *Renamed;
  for (auto it = names.begin(); it != names.end();) {
    const std::string& other = *it;
    // Where the folder folds case, a spelling in other letters was the entry the rename
    // replaced; the folder now lists that one entry once.
    if (other == Name || (folds && SameLetters(other, Name))) {
      it = other == Name ? it + 1 : names.erase(it);
      continue;
    }
    struct stat st {};
    if (!entries.Look(Folder, other, st)) {
      it = names.erase(it);
      continue;
    }
    // A file the master lists under that name too, a folder, or the very entry under a second
    // name: none of them is an old copy.
    if (r.SentPaths.count(Joined(FolderPath, other)) || S_ISDIR(st.st_mode) || fs::IdOf(st) == fs::IdOf(kept)) {
      ++it;
      continue;
    }
    if (!entries.Remove(Folder, other)) {
      RefuseDownload(ctx, "다른 철자의 파일을 지울 수 없습니다 : " + Joined(FolderPath, other));
      return false;
    }
    it = names.erase(it);
  }
  if (std::find(names.begin(), names.end(), Name) == names.end()) names.push_back(Name);
  return true;
}

void DropFilesNoLongerListed(RuntimeContext& ctx) {
  const SessionLink* link = ctx.Session.Link.get();
  if (!link || link->Receive.TitleFolder.empty()) return;
  // Reached as the download reached it: through real folders only.
  const fs::FileHandle program = fs::OpenFolder(ctx.Resources.ProgramFolder);
  const fs::FileHandle remotes =
      program.IsOpen() ? fs::OpenSubfolder(program.Fd(), std::string(kRemotesFolder), false) : fs::FileHandle();
  const fs::FileHandle game =
      remotes.IsOpen() ? fs::OpenSubfolder(remotes.Fd(), link->Receive.TitleFolder, false) : fs::FileHandle();
  if (!game.IsOpen()) return;
  DroppingUnlisted d{ctx, DownloadEntries(ctx), link->Receive.SentKeys};
  d.Folder(game.Fd(), "", 0);
}

}  // namespace velna::runtime
