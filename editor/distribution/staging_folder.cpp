#include "editor/distribution/staging_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/temporaries.h"
#include "platform/sys/termination_signals.h"

namespace velna::editor {

namespace sfs = std::filesystem;

namespace {

// What the folder is for, in its scratch name; mkdtemp fills in the rest.
constexpr std::string_view kStagingStem = "~disk";

// A build stages the game's folders with their own files and nothing deeper: a removal goes no
// further down, so whatever else a staging folder holds costs its walk nothing.
constexpr int kStagedDepth = 1;

// The walk that removes a staging folder; with `stop`, a termination signal ends it between
// two entries (the folder stays for a later start).
fs::SweepWalk StagingWalk(bool stop) {
  fs::SweepWalk walk;
  walk.max_depth = kStagedDepth;
  if (stop) walk.stop = [] { return sys::TerminationSignals::Arrived(); };
  return walk;
}

// Temp may be a link, as the game folder's entries may; the staging folder never is.
fs::FileHandle OpenFolder(const sfs::path& path, int flags = 0) {
  return fs::FileHandle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
}

// Removes every staging folder of Temp (open and locked as `temp_fd`) that no build holds.
// True when it removed one and `temp` is empty after.
bool SweepLocked(int temp_fd) {
  std::vector<std::string> names;
  const int listing = ::fcntl(temp_fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  size_t others = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (fs::IsScratchName(name, kStagingStem))
      names.emplace_back(name);
    else
      ++others;
  }
  ::closedir(dir);
  bool removed = false;
  for (const std::string& name : names) {
    // A folder itself, never through a link; one a live build holds stays, and so does one
    // another user's build left (theirs to remove, even when root runs this).
    const fs::FileHandle folder(::openat(temp_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat made {};
    if (!folder.IsOpen() || ::fstat(folder.Fd(), &made) != 0 || made.st_uid != ::geteuid() ||
        ::flock(folder.Fd(), LOCK_EX | LOCK_NB) != 0) {
      ++others;
      continue;
    }
    if (!fs::RemoveFolderAt(temp_fd, name, StagingWalk(true))) {
      ++others;
      continue;
    }
    removed = true;
  }
  return removed && others == 0;
}

// Temp opened and locked for a sweep and the making of a folder, or closed when it cannot be.
// Another process may hold the lock for as long as it likes: a termination signal ends the
// wait (the signal interrupts it), as it ends the walks, and nothing is swept.
fs::FileHandle LockTemp(const sfs::path& temp) {
  fs::FileHandle held = OpenFolder(temp);
  while (held.IsOpen()) {
    if (sys::TerminationSignals::Arrived()) return fs::FileHandle();
    if (::flock(held.Fd(), LOCK_EX) == 0) break;
    if (errno != EINTR) return fs::FileHandle();
  }
  return held;
}

}  // namespace

std::optional<StagingFolder> StagingFolder::Make(const sfs::path& temp) {
  if (temp.empty()) return std::nullopt;
  std::error_code ec;
  StagingFolder made(temp, sfs::create_directories(temp, ec));
  if (ec) return std::nullopt;
  const fs::FileHandle temp_lock = LockTemp(temp);
  if (!temp_lock.IsOpen()) return std::nullopt;
  // A Temp that held only what a killed build left was that build's: it goes with this one.
  if (SweepLocked(temp_lock.Fd())) made.temp_made_ = true;
  std::string pattern = (temp / fs::ScratchTemplate(kStagingStem)).string();
  if (!::mkdtemp(pattern.data())) return std::nullopt;
  made.path_ = pattern;
  made.lock_ = OpenFolder(made.path_, O_NOFOLLOW);
  if (!made.lock_.IsOpen() || ::flock(made.lock_.Fd(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  return made;
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : temp_(std::exchange(other.temp_, {})),
      temp_made_(std::exchange(other.temp_made_, false)),
      path_(std::exchange(other.path_, {})),
      lock_(std::move(other.lock_)) {}

StagingFolder::~StagingFolder() {
  std::error_code ec;
  // What this build staged goes even on the way out of a termination signal.
  if (!path_.empty()) {
    const fs::FileHandle temp = OpenFolder(path_.parent_path());
    if (temp.IsOpen()) fs::RemoveFolderAt(temp.Fd(), path_.filename().string(), StagingWalk(false));
  }
  lock_ = fs::FileHandle();
  // Only an empty Temp goes: another build's staging keeps it.
  if (temp_made_ && !temp_.empty()) sfs::remove(temp_, ec);
}

void RemoveStaleStaging(const sfs::path& temp) {
  std::error_code ec;
  if (temp.empty() || !sfs::is_directory(sfs::symlink_status(temp, ec))) return;
  const fs::FileHandle temp_lock = LockTemp(temp);
  if (temp_lock.IsOpen() && SweepLocked(temp_lock.Fd())) sfs::remove(temp, ec);
}

}  // namespace velna::editor
