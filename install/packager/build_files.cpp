// The files a build makes besides the archive's content: the install information file in the
// temp folder, the setup file and its volumes.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/file_utils.h"
#include "install/common/known_folders.h"
#include "install/common/path_utils.h"
#include "install/common/system_paths.h"
#include "platform/fs/temporaries.h"
#include "install/packager/folder_listing.h"
#include "install/packager/packager_workers.h"

namespace velna::install {

namespace {

// The install information file's name in the temp folder: a scratch name of the kit's.
constexpr std::string_view kInfoFileStem = "~qb";
// One younger than this may be another build's, made an instant before its lock.
constexpr auto kInfoFileSettled = std::chrono::minutes(1);

// Removes from the temp folder `folder` the information files of builds that ended without
// removing theirs (killed, or a crash): this user's, known by no other name, settled, and held
// by no build.
void RemoveStaleInfoFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int at = ::dirfd(dir);
  const auto now = std::chrono::system_clock::now();
  while (const dirent* e = ::readdir(dir)) {
    if (!fs::IsScratchName(e->d_name, kInfoFileStem)) continue;
    const fs::FileHandle held(::openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!held.IsOpen() || ::fstat(held.Fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1)
      continue;
    const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
    if (now - written < kInfoFileSettled || ::flock(held.Fd(), LOCK_EX | LOCK_NB) != 0) continue;
    // Still the file looked at: a name taken meanwhile by another build stays.
    struct stat named {};
    if (::fstatat(at, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
        named.st_dev == st.st_dev)
      ::unlinkat(at, e->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

int CreateInfoFile(PackagerContext& ctx) {
  char temp[kPathSize];
  char sys[kSystemPathSize];
  if (!GetTempFolder(temp) || !ToSystemPath(temp, sys, sizeof sys - 16)) return 0;
  RemoveStaleInfoFiles(sys);
  std::string name = std::string(sys) + "/" + fs::ScratchTemplate(kInfoFileStem);
  const std::lock_guard<std::mutex> hold(ctx.InfoFileLock);
  fs::FileHandle made(mkostemp(name.data(), O_CLOEXEC));
  if (!made.IsOpen()) return 0;
  char path[kPathSize];
  if (::flock(made.Fd(), LOCK_EX | LOCK_NB) != 0 || !FromSystemPath(name.c_str(), path)) {
    unlink(name.c_str());
    return 0;
  }
  ctx.InfoFile = path;
  ctx.InfoFileHeld = std::move(made);
  return 1;
}

void DeleteInfoFile(PackagerContext& ctx) {
  const std::lock_guard<std::mutex> hold(ctx.InfoFileLock);
  if (ctx.InfoFile.empty()) return;
  RemoveFile(ctx.InfoFile.c_str());
  ctx.InfoFile.clear();
  ctx.InfoFileHeld = fs::FileHandle();
}

void RemoveUnfinished(PackagerContext& ctx) {
  // Never given back: a worker that would make the file waits until the process is gone.
  ctx.InfoFileLock.lock();
  if (!ctx.InfoFile.empty()) RemoveFile(ctx.InfoFile.c_str());
  if (!ctx.PartOutput.empty()) DeleteOutputAndVolumes(ctx.PartOutput);
}

void EndBySignal(PackagerContext& ctx, int number) {
  RemoveUnfinished(ctx);
  // Ctrl-\ asks for the end a Ctrl-C gives: a core of a build that did nothing wrong is no use
  // to anyone and may be large.
  if (number == SIGQUIT) prctl(PR_SET_DUMPABLE, 0);
  std::signal(number, SIG_DFL);
  std::raise(number);
  _exit(128 + number);
}

int DeleteOutputAndVolumes(const std::string& output) {
  int all = 1;
  if (GetFileFacts(output.c_str()).kind != FileKind::Missing && !RemoveFile(output.c_str()))
    all = 0;
  // One listing of the folder instead of a look for each of the possible volumes.
  char folder[kPathSize];
  GetPathFolder(output.c_str(), folder);
  std::vector<ListedEntry> entries;
  const bool listed = ListFolder(folder, entries);
  std::set<std::string> names;
  for (const ListedEntry& e : entries) names.insert(e.Name);
  for (uint32_t k = 1; k <= kMaxVolumes; ++k) {
    char volume[kPathSize], name[kPathSize];
    if (!ArchiveVolumePath(output.c_str(), k, volume)) break;
    if (listed && names.count(GetPathFileName(volume, name)) == 0) continue;
    if (GetFileFacts(volume).kind != FileKind::Missing && !RemoveFile(volume)) all = 0;
  }
  return all;
}

}  // namespace velna::install
