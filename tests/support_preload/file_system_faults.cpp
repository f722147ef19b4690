// Preloaded into the installer stub (and once into the packager): file system faults and events
// put where a test wants them, each chosen by an environment variable and answered as the real
// system answers. Unset, every call goes straight to the C library. The stub makes some file
// calls through syscall() rather than the library's functions of their names: those are caught
// there alike.
//
// VELNA_FAULT_FLUSH=<folder>  A file system mounted at the folder whose writes never reached
//   the disk (a disk that failed its writes, a full thin volume): as on Linux since 5.8,
//   fsync, fdatasync and syncfs of any file or folder on it end -1 with EIO (syncfs through
//   any descriptor of that file system, not only the file that failed), and stat of what it
//   holds shows a device number of its own, as a mount does.
// VELNA_FAULT_FSYNC=<path>  A file whose pages failed their writeback: fsync and fdatasync of
//   it end -1 with EIO, as they do on Linux for the file that lost its writes. Matched by the
//   beginning of its path, so that the temporary a settings file is rewritten through counts.
// VELNA_FAULT_RECORD=<file>  Appends a line per flush ("fsync <path>", "syncfs <path>"), per
//   open of a file whose name holds "_qblog" ("open <path>"), per link made through syscall()
//   ("link <existing path>") and per read of a folder's names through syscall() from their
//   start ("list <folder>"), in the order made: what a tracer of the calls shows.
// VELNA_FAULT_SWEEP_RENAMES=1  Another setup's start-up clean-up at the worst moments: just
//   before each rename of a settings file's temporary ("….ini.XXXXXX") into place, and between
//   its create and its lock (at the lock, of every other temporary, so that a write that makes
//   a new one is not swept for ever), it opens the temporary and, when it gets its lock (flock,
//   exclusive, without waiting), deletes it, as the clean-up does with a killed write's
//   leftover. VELNA_FAULT_RECORD then gets a line "swept <path>" for each it deleted.
// VELNA_FAULT_SWAP=<trigger>|<folder>|<target>  Another program of the user's at work between
//   two calls: at the first unlink of <trigger>, the folder is moved aside (to <folder>.moved)
//   and a link to <target> is put in its place.
// VELNA_FAULT_KILL_STATX=<n>  A kill -9 at the n-th (from 1) statx of an open "_qb…_…" file,
//   the call that follows the exclusive create of a file beside a target.
// VELNA_FAULT_KILL_UNLINK=<name>  A kill -9 right after the file of that name goes from a run
//   folder ("_qb" and six characters), through unlinkat.
// VELNA_FAULT_NO_MODES=<folder>  A file system mounted at the folder that keeps no modes (exFAT
//   through FUSE): every file and folder it holds shows 0777, and a mode set through the stub's
//   calls is taken and never kept.
// VELNA_FAULT_FOREIGN=<path>  The file at the path shows another user as its owner, as one
//   another user put there would.
// VELNA_FAULT_KILL_RENAMED=<name>  A kill -9 right after a file of a run folder ("_qb" and six
//   characters) takes that name through renameat: "_qbdone", the install just marked whole.
// VELNA_FAULT_NO_LINKS=<folder>  A file system mounted at the folder that has no hard links
//   (vfat, exFAT: a USB stick): a link made there ends -1 with EPERM, as it does on those.
// VELNA_FAULT_FOLDED=<folder>  A file system mounted at the folder that takes names without
//   regard to letter case (exFAT, vfat, a casefolded folder, a share): below it, every name the
//   stub gives the kernel (through syscall()) is the entry that stands under any spelling of it
//   (ASCII letters either case), so two spellings are one entry with one inode; a name made new
//   keeps its spelling, and a rename over an entry of another spelling replaces it and leaves the
//   new spelling, as exFAT does. Listings show the names as made. With VELNA_FAULT_NO_LINKS on the
//   same folder it is an exFAT volume.
// VELNA_FAULT_GATE=<rmdir|mkdir|rmdir-made>|<fifo>  A slow disk, or a tracer's delay, at the
//   moment the test chooses: at the first rmdir (or mkdir) of a run folder ("_qb" and six
//   characters) the call waits. It writes a byte to <fifo> (which the test holds open to
//   read), then waits for a byte on <fifo>.go or for its last writer to close it, and then is
//   made. With "rmdir-made" the first rmdir of a run folder that was made waits so after it.
// VELNA_FAULT_FULL=<folder>  A disk that fills up once files are extracted: a write to a file
//   in the folder named as a temporary beside a target ("_qb…_…") ends -1 with ENOSPC.
// VELNA_FAULT_NO_FORK=1  A user out of processes (RLIMIT_NPROC reached): a fork made through
//   syscall() ends -1 with EAGAIN.
// VELNA_FAULT_AT_START=<path>|<replacement>  Another program at work while a setup starts: as
//   the first process of the run (the setup's loader) begins, <replacement> is renamed over
//   <path>; with no replacement, <path> is deleted. The processes after it find nothing to do.
// VELNA_FAULT_LOCKED_RENAME=<path>|<replacement>  Another build takes a name the moment a lock
//   is got on the file it named (the packager's sweep of the temp folder, between its look and
//   its removal): right after the first exclusive flock of the file at <path>, <replacement> is
//   renamed over <path>.
// VELNA_FAULT_NO_MFD_EXEC=1  A kernel older than the flag MFD_EXEC (before 6.3): memfd_create
//   with it ends -1 with EINVAL. VELNA_FAULT_RECORD gets "memfd_create <flags>" (hex) per call.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long RealSyscall(long n, long a, long b, long c, long d, long e, long f) {
  static auto real = Real<long (*)(long, ...)>("syscall");
  return real(n, a, b, c, d, e, f);
}

// The path of an open descriptor (empty when it has none).
void FdPath(int fd, char* out, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const long n = RealSyscall(SYS_readlink, reinterpret_cast<long>(link),
                             reinterpret_cast<long>(out), static_cast<long>(size - 1), 0, 0, 0);
  out[n > 0 ? n : 0] = '\0';
}

bool Below(const char* path, const char* folder) {
  const size_t length = strlen(folder);
  return length > 0 && strncmp(path, folder, length) == 0 &&
         (path[length] == '/' || path[length] == '\0');
}

bool OnFaultyFileSystem(int fd) {
  const char* folder = getenv("VELNA_FAULT_FLUSH");
  if (folder == nullptr) return false;
  char path[4096];
  FdPath(fd, path, sizeof path);
  return Below(path, folder);
}

void Record(const char* what, const char* path) {
  const char* file = getenv("VELNA_FAULT_RECORD");
  if (file == nullptr) return;
  char line[4200];
  const int n = snprintf(line, sizeof line, "%s %s\n", what, path);
  const long fd = RealSyscall(SYS_open, reinterpret_cast<long>(file),
                              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600, 0, 0, 0);
  if (fd < 0) return;
  RealSyscall(SYS_write, fd, reinterpret_cast<long>(line), n, 0, 0, 0);
  RealSyscall(SYS_close, fd, 0, 0, 0, 0, 0);
}

int Flush(const char* what, int fd, long number) {
  char path[4096];
  FdPath(fd, path, sizeof path);
  Record(what, path);
  const char* file = getenv("VELNA_FAULT_FSYNC");
  if (OnFaultyFileSystem(fd) ||
      (number != SYS_syncfs && file != nullptr && strncmp(path, file, strlen(file)) == 0)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(RealSyscall(number, fd, 0, 0, 0, 0, 0));
}

void MarkDevice(int fd, dev_t* device) {
  if (OnFaultyFileSystem(fd)) *device ^= 0x5EED0000;
}

void MarkPathDevice(const char* path, dev_t* device) {
  const char* folder = getenv("VELNA_FAULT_FLUSH");
  if (folder != nullptr && path != nullptr && Below(path, folder)) *device ^= 0x5EED0000;
}

bool OnFullDisk(int fd) {
  const char* folder = getenv("VELNA_FAULT_FULL");
  if (folder == nullptr) return false;
  char path[4096];
  FdPath(fd, path, sizeof path);
  const char* name = strrchr(path, '/');
  return Below(path, folder) && strncmp(name, "/_qb", 4) == 0 && strchr(name + 4, '_') != nullptr &&
         name - path == static_cast<long>(strlen(folder));
}

void NoteOpen(const char* path) {
  if (path != nullptr && strstr(path, "_qblog") != nullptr) Record("open", path);
}

bool WithoutLinks(const char* path) {
  const char* folder = getenv("VELNA_FAULT_NO_LINKS");
  return folder != nullptr && path != nullptr && Below(path, folder);
}

// VELNA_FAULT_GATE at an rmdir or mkdir of `path`.
void GateAt(const char* call, const char* path) {
  const char* gate = getenv("VELNA_FAULT_GATE");
  const char* name = strrchr(path, '/');
  static bool passed = false;
  const size_t length = strlen(call);
  if (gate == nullptr || passed || name == nullptr || strncmp(name, "/_qb", 4) != 0 ||
      strlen(name) != 10 || strncmp(gate, call, length) != 0 || gate[length] != '|')
    return;
  passed = true;
  char go[4200];
  snprintf(go, sizeof go, "%s.go", gate + length + 1);
  const long wait = RealSyscall(SYS_open, reinterpret_cast<long>(go), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, 0, 0, 0);
  const long told = RealSyscall(SYS_open, reinterpret_cast<long>(gate + length + 1), O_WRONLY | O_CLOEXEC, 0, 0, 0, 0);
  RealSyscall(SYS_write, told, reinterpret_cast<long>("g"), 1, 0, 0, 0);
  RealSyscall(SYS_close, told, 0, 0, 0, 0, 0);
  struct pollfd until = {static_cast<int>(wait), POLLIN, 0};
  RealSyscall(SYS_poll, reinterpret_cast<long>(&until), 1, -1, 0, 0, 0);
  RealSyscall(SYS_close, wait, 0, 0, 0, 0, 0);
}

// VELNA_FAULT_FOLDED: the entry `name` finds in the folder `dir`, under any letter case, into
// `out` (the name itself when one stands so or none does).
void FoldedName(const char* dir, const char* name, size_t length, char* out) {
  memcpy(out, name, length);
  out[length] = '\0';
  char path[8192];
  struct stat facts;
  snprintf(path, sizeof path, "%s/%s", dir, out);
  if (RealSyscall(SYS_lstat, reinterpret_cast<long>(path), reinterpret_cast<long>(&facts), 0, 0, 0, 0) == 0) return;
  DIR* listing = opendir(dir);
  if (listing == nullptr) return;
  for (const dirent* e; (e = readdir(listing)) != nullptr;) {
    if (strlen(e->d_name) == length && strncasecmp(e->d_name, name, length) == 0) {
      memcpy(out, e->d_name, length);
      break;
    }
  }
  closedir(listing);
}

// The path (relative to the folder open as `dirfd` unless absolute) as the folded file system
// takes it, into `out`: each name below the folder the entry it finds. Null when the path lies
// elsewhere (or is none).
const char* Folded(long dirfd, const char* path, char* out, size_t size) {
  const char* folder = getenv("VELNA_FAULT_FOLDED");
  if (folder == nullptr || path == nullptr || path[0] == '\0') return nullptr;
  char whole[8192];
  if (path[0] == '/') {
    snprintf(whole, sizeof whole, "%s", path);
  } else {
    char dir[4096] = ".";
    if (static_cast<int>(dirfd) != AT_FDCWD) FdPath(static_cast<int>(dirfd), dir, sizeof dir);
    snprintf(whole, sizeof whole, "%s/%s", dir, path);
  }
  if (!Below(whole, folder) || strlen(whole) >= size) return nullptr;
  size_t at = strlen(folder);
  memcpy(out, whole, at);
  out[at] = '\0';
  for (const char* part = whole + at; *part == '/';) {
    const char* end = strchr(part + 1, '/');
    const size_t length = end != nullptr ? static_cast<size_t>(end - part - 1) : strlen(part + 1);
    char name[256];
    if (length == 0 || length >= sizeof name) return nullptr;
    FoldedName(out, part + 1, length, name);
    out[at++] = '/';
    memcpy(out + at, name, length + 1);
    at += length;
    if (end == nullptr) break;
    part = end;
  }
  return out;
}

// VELNA_FAULT_NO_MODES and VELNA_FAULT_FOREIGN: the facts shown of `path`.
void ShowFacts(const char* path, unsigned* mode, unsigned* owner) {
  const char* modeless = getenv("VELNA_FAULT_NO_MODES");
  const char* foreign = getenv("VELNA_FAULT_FOREIGN");
  if (path == nullptr) return;
  if (modeless != nullptr && Below(path, modeless)) *mode = (*mode & S_IFMT) | 0777;
  if (foreign != nullptr && strcmp(path, foreign) == 0) *owner += 1;
}

// The path a call that takes a folder and a name (or a descriptor alone) looks at.
void PathAt(long dirfd, const char* name, bool empty_path, char* out, size_t size) {
  if (name != nullptr && name[0] == '/') {
    snprintf(out, size, "%s", name);
    return;
  }
  char dir[4096] = ".";
  if (static_cast<int>(dirfd) != AT_FDCWD) FdPath(static_cast<int>(dirfd), dir, sizeof dir);
  if (empty_path && (name == nullptr || name[0] == '\0')) {
    snprintf(out, size, "%s", dir);
  } else {
    snprintf(out, size, "%s/%s", dir, name);
  }
}

bool IsSettingsTemporary(const char* path) {
  const size_t length = strlen(path);
  return length > 11 && strncasecmp(path + length - 11, ".ini.", 5) == 0;
}

// Another setup's start-up clean-up of one settings temporary; whether it deleted it.
bool Sweep(const char* path) {
  if (getenv("VELNA_FAULT_SWEEP_RENAMES") == nullptr || !IsSettingsTemporary(path)) return false;
  const int fd = static_cast<int>(RealSyscall(SYS_open, reinterpret_cast<long>(path),
                                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0, 0, 0, 0));
  bool swept = false;
  if (fd >= 0 && RealSyscall(SYS_flock, fd, LOCK_EX | LOCK_NB, 0, 0, 0, 0) == 0)
    swept = RealSyscall(SYS_unlink, reinterpret_cast<long>(path), 0, 0, 0, 0, 0) == 0;
  if (fd >= 0) RealSyscall(SYS_close, fd, 0, 0, 0, 0, 0);
  if (swept) Record("swept", path);
  return swept;
}

// VELNA_FAULT_SWAP at an unlink of its trigger.
void SwapAt(const char* path) {
  const char* swap = getenv("VELNA_FAULT_SWAP");
  static bool swapped = false;
  if (swap == nullptr || swapped) return;
  char trigger[4096], folder[4096], target[4096];
  if (sscanf(swap, "%4095[^|]|%4095[^|]|%4095s", trigger, folder, target) != 3 ||
      strcmp(path, trigger) != 0)
    return;
  swapped = true;
  char aside[4200];
  snprintf(aside, sizeof aside, "%s.moved", folder);
  RealSyscall(SYS_rename, reinterpret_cast<long>(folder), reinterpret_cast<long>(aside), 0, 0, 0, 0);
  RealSyscall(SYS_symlink, reinterpret_cast<long>(target), reinterpret_cast<long>(folder), 0, 0, 0,
              0);
}

// VELNA_FAULT_LOCKED_RENAME once a lock on `fd` is got.
void RenameAtLock(int fd) {
  const char* change = getenv("VELNA_FAULT_LOCKED_RENAME");
  static bool renamed = false;
  char path[4096], replacement[4096], held[4096];
  if (change == nullptr || renamed || sscanf(change, "%4095[^|]|%4095[^\n]", path, replacement) != 2) return;
  FdPath(fd, held, sizeof held);
  if (strcmp(held, path) != 0) return;
  renamed = true;
  RealSyscall(SYS_rename, reinterpret_cast<long>(replacement), reinterpret_cast<long>(path), 0, 0, 0, 0);
}

// VELNA_FAULT_AT_START, as the process begins.
__attribute__((constructor)) void AtStart() {
  const char* change = getenv("VELNA_FAULT_AT_START");
  char path[4096], replacement[4096] = "";
  if (change == nullptr || sscanf(change, "%4095[^|]|%4095s", path, replacement) < 1) return;
  if (replacement[0] != '\0') {
    RealSyscall(SYS_rename, reinterpret_cast<long>(replacement), reinterpret_cast<long>(path), 0,
                0, 0, 0);
  } else {
    RealSyscall(SYS_unlink, reinterpret_cast<long>(path), 0, 0, 0, 0, 0);
  }
}

}  // namespace

extern "C" {

int memfd_create(const char* name, unsigned flags) {
  static auto real = Real<int (*)(const char*, unsigned)>("memfd_create");
  char what[32];
  snprintf(what, sizeof what, "%x", flags);
  Record("memfd_create", what);
  if (getenv("VELNA_FAULT_NO_MFD_EXEC") != nullptr && (flags & 0x10U) != 0) {
    errno = EINVAL;
    return -1;
  }
  return real(name, flags);
}

int flock(int fd, int operation) {
  static auto real = Real<int (*)(int, int)>("flock");
  const int r = real(fd, operation);
  if (r == 0 && (operation & LOCK_EX) != 0) RenameAtLock(fd);
  return r;
}

int fsync(int fd) { return Flush("fsync", fd, SYS_fsync); }
int fdatasync(int fd) { return Flush("fsync", fd, SYS_fdatasync); }
int syncfs(int fd) { return Flush("syncfs", fd, SYS_syncfs); }

long syscall(long number, ...) {
  va_list args;
  va_start(args, number);
  long a[6];
  for (long& v : a) v = va_arg(args, long);
  va_end(args);
  if (number == SYS_syncfs || number == SYS_fsync)
    return Flush(number == SYS_syncfs ? "syncfs" : "fsync", static_cast<int>(a[0]), number);
  // A folded file system: each path given to the kernel names the entry that stands.
  char first[4096], second[4096];
  const auto fold = [&](int dirfd_at, int path_at, char* out) {
    const long dirfd = dirfd_at < 0 ? AT_FDCWD : a[dirfd_at];
    if (Folded(dirfd, reinterpret_cast<const char*>(a[path_at]), out, 4096) == nullptr) return false;
    a[path_at] = reinterpret_cast<long>(out);
    if (dirfd_at >= 0) a[dirfd_at] = AT_FDCWD;
    return true;
  };
  switch (number) {
    case SYS_open: case SYS_stat: case SYS_lstat: case SYS_access: case SYS_mkdir: case SYS_rmdir:
    case SYS_unlink: case SYS_readlink: case SYS_statfs:
      fold(-1, 0, first);
      break;
    case SYS_openat: case SYS_statx: case SYS_unlinkat: case SYS_newfstatat: case SYS_utimensat:
      fold(0, 1, first);
      break;
    case SYS_link:
      fold(-1, 0, first);
      fold(-1, 1, second);
      break;
    case SYS_rename: case SYS_renameat: case SYS_renameat2: {
      const bool at = number != SYS_rename;
      const char* literal = reinterpret_cast<const char*>(a[at ? 3 : 1]);
      char given[4096];
      if (at && literal[0] != '/') {
        FdPath(static_cast<int>(a[2]), given, sizeof given);
        snprintf(given + strlen(given), sizeof given - strlen(given), "/%s", literal);
      } else {
        snprintf(given, sizeof given, "%s", literal);
      }
      at ? fold(0, 1, first) : fold(-1, 0, first);
      if (!(at ? fold(2, 3, second) : fold(-1, 1, second))) break;
      // Over an entry of another spelling: it is replaced, and the name takes the new spelling.
      const long r = RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
      if (r != 0 || strcmp(second, given) == 0) return r;
      return RealSyscall(SYS_rename, reinterpret_cast<long>(second), reinterpret_cast<long>(given), 0, 0, 0, 0);
    }
    default:
      break;
  }
  // The stub makes these calls through syscall() (build_tools/stub_libc.c): each goes where the
  // C library's call of its name goes.
  if (number == SYS_open) NoteOpen(reinterpret_cast<const char*>(a[0]));
  if (number == SYS_rename) Sweep(reinterpret_cast<const char*>(a[0]));
  if (number == SYS_unlink) SwapAt(reinterpret_cast<const char*>(a[0]));
  if ((number == SYS_write && OnFullDisk(static_cast<int>(a[0]))) ||
      (number == SYS_fork && getenv("VELNA_FAULT_NO_FORK") != nullptr)) {
    errno = number == SYS_write ? ENOSPC : EAGAIN;
    return -1;
  }
  if (number == SYS_link) Record("link", reinterpret_cast<const char*>(a[0]));
  if (number == SYS_getdents64 && getenv("VELNA_FAULT_RECORD") != nullptr &&
      RealSyscall(SYS_lseek, a[0], 0, SEEK_CUR, 0, 0, 0) == 0) {
    char path[4096];
    FdPath(static_cast<int>(a[0]), path, sizeof path);
    Record("list", path);
  }
  if (number == SYS_rmdir) {
    GateAt("rmdir", reinterpret_cast<const char*>(a[0]));
    const long r = RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    const int made = errno;
    if (r == 0) GateAt("rmdir-made", reinterpret_cast<const char*>(a[0]));
    errno = made;
    return r;
  }
  if (number == SYS_mkdir) GateAt("mkdir", reinterpret_cast<const char*>(a[0]));
  if ((number == SYS_link && WithoutLinks(reinterpret_cast<const char*>(a[1]))) ||
      (number == SYS_linkat && WithoutLinks(reinterpret_cast<const char*>(a[3])))) {
    errno = EPERM;
    return -1;
  }
  if (number == SYS_flock && (a[1] & LOCK_NB) == 0) {
    static bool swept_last = false;
    char path[4096];
    FdPath(static_cast<int>(a[0]), path, sizeof path);
    swept_last = !swept_last && Sweep(path);
  }
  if (number == SYS_unlinkat && getenv("VELNA_FAULT_KILL_UNLINK") != nullptr &&
      strcmp(reinterpret_cast<const char*>(a[1]), getenv("VELNA_FAULT_KILL_UNLINK")) == 0) {
    char path[4096];
    FdPath(static_cast<int>(a[0]), path, sizeof path);
    const char* name = strrchr(path, '/');
    const long r = RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    if (r == 0 && name != nullptr && strncmp(name, "/_qb", 4) == 0 && strlen(name) == 10) raise(SIGKILL);
    return r;
  }
  if (number == SYS_renameat && getenv("VELNA_FAULT_KILL_RENAMED") != nullptr &&
      strcmp(reinterpret_cast<const char*>(a[3]), getenv("VELNA_FAULT_KILL_RENAMED")) == 0) {
    char path[4096];
    FdPath(static_cast<int>(a[2]), path, sizeof path);
    const char* name = strrchr(path, '/');
    const long r = RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    if (r == 0 && name != nullptr && strncmp(name, "/_qb", 4) == 0 && strlen(name) == 10) raise(SIGKILL);
    return r;
  }
  if (number == SYS_statx && (a[2] & AT_EMPTY_PATH) != 0 && getenv("VELNA_FAULT_KILL_STATX")) {
    char path[4096];
    FdPath(static_cast<int>(a[0]), path, sizeof path);
    const char* name = strrchr(path, '/');
    static long seen = 0;
    if (name != nullptr && strncmp(name, "/_qb", 4) == 0 && strchr(name + 4, '_') != nullptr &&
        ++seen == atol(getenv("VELNA_FAULT_KILL_STATX")))
      raise(SIGKILL);
  }
  if (number == SYS_fstat || number == SYS_stat || number == SYS_lstat || number == SYS_newfstatat ||
      number == SYS_statx) {
    const long r = RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    if (r != 0) return r;
    char path[8192];
    if (number == SYS_fstat) {
      MarkDevice(static_cast<int>(a[0]), &reinterpret_cast<struct stat*>(a[1])->st_dev);
      PathAt(a[0], nullptr, true, path, sizeof path);
    } else if (number == SYS_stat || number == SYS_lstat) {
      MarkPathDevice(reinterpret_cast<const char*>(a[0]), &reinterpret_cast<struct stat*>(a[1])->st_dev);
      snprintf(path, sizeof path, "%s", reinterpret_cast<const char*>(a[0]));
    } else {
      PathAt(a[0], reinterpret_cast<const char*>(a[1]), (a[number == SYS_statx ? 2 : 3] & AT_EMPTY_PATH) != 0, path,
             sizeof path);
    }
    if (number == SYS_statx) {
      struct statx* facts = reinterpret_cast<struct statx*>(a[4]);
      unsigned mode = facts->stx_mode, owner = facts->stx_uid;
      ShowFacts(path, &mode, &owner);
      facts->stx_mode = static_cast<__u16>(mode);
      facts->stx_uid = owner;
    } else {
      struct stat* facts = reinterpret_cast<struct stat*>(a[number == SYS_newfstatat ? 2 : 1]);
      unsigned mode = facts->st_mode, owner = facts->st_uid;
      ShowFacts(path, &mode, &owner);
      facts->st_mode = mode;
      facts->st_uid = owner;
    }
    return r;
  }
  if ((number == SYS_fchmod || number == SYS_chmod) && getenv("VELNA_FAULT_NO_MODES") != nullptr) {
    char path[8192];
    if (number == SYS_fchmod) {
      PathAt(a[0], nullptr, true, path, sizeof path);
    } else {
      snprintf(path, sizeof path, "%s", reinterpret_cast<const char*>(a[0]));
    }
    if (Below(path, getenv("VELNA_FAULT_NO_MODES"))) return 0;
  }
  return RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

int fstat(int fd, struct stat* st) {
  static auto real = Real<int (*)(int, struct stat*)>("fstat");
  const int r = real(fd, st);
  if (r == 0) MarkDevice(fd, &st->st_dev);
  return r;
}
int fstat64(int fd, struct stat64* st) {
  static auto real = Real<int (*)(int, struct stat64*)>("fstat64");
  const int r = real(fd, st);
  if (r == 0) MarkDevice(fd, &st->st_dev);
  return r;
}

int open(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
  va_end(args);
  NoteOpen(path);
  return real(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
  va_end(args);
  NoteOpen(path);
  return real(path, flags, mode);
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  Sweep(from);
  return real(from, to);
}

int link(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  if (WithoutLinks(to)) {
    errno = EPERM;
    return -1;
  }
  return real(from, to);
}

int unlink(const char* path) {
  static auto real = Real<int (*)(const char*)>("unlink");
  SwapAt(path);
  return real(path);
}

}  // extern "C"
