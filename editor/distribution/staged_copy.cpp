#include "editor/distribution/staged_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "install/common/shipped_names.h"
#include "platform/fs/checked_create.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/names_in_folder.h"
#include "platform/fs/write_all.h"
#include "platform/sys/termination_signals.h"

namespace velna::editor {
namespace {

constexpr size_t kStagedChunk = size_t{1} << 20;

// The reasons, as the author reads them in the refusal's box.
constexpr const char* kLeadsOut = "게임 폴더 밖을 가리킵니다.";
constexpr const char* kNotThere = "찾을 수 없습니다. (없는 파일을 가리키는 링크이거나 지워졌습니다)";
constexpr const char* kNoFile = "보통 파일이 아닙니다.";
constexpr const char* kNoFolder = "폴더가 아닙니다.";

std::string Failure(const std::string& shown, const std::string& why) { return shown + "\r\n" + why; }
std::string Failure(const std::filesystem::path& path, const std::string& why) { return Failure(path.string(), why); }

// A reason the system gives, after the author's words for what failed.
std::string SystemReason(const char* what, int error) { return std::string(what) + " (" + std::strerror(error) + ")"; }

// The checked open's problem in the author's words.
std::string ListedReason(const fs::ListedFile& opened) {
  switch (opened.Why) {
    case fs::ListedProblem::Link: return "확인한 뒤 링크로 바뀌었습니다.";
    case fs::ListedProblem::Gone: return kNotThere;
    case fs::ListedProblem::NotRegular: return kNoFile;
    case fs::ListedProblem::Replaced: return "확인한 뒤 다른 파일로 바뀌었습니다.";
    case fs::ListedProblem::Resized: return "확인한 뒤 크기가 바뀌었습니다.";
    default: return "읽을 수 없습니다. (" + opened.Problem + ")";
  }
}

// The mode and time of the open file `in`.
bool ModeOf(int in, StagedMode& mode, const std::string& shown, std::string& error) {
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    error = Failure(shown, SystemReason("읽을 수 없습니다.", errno));
    return false;
  }
  mode.Mode = st.st_mode & 07777;
  mode.Written = st.st_mtim;
  return true;
}

bool OpenChosen(const StagedSource& from, fs::FileHandle& file, StagedMode& mode, std::string& error) {
  fs::ListedFile opened = fs::OpenListedFileAt(AT_FDCWD, from.Path, from.Identity);
  if (!opened.Ok()) {
    error = Failure(from.Path, ListedReason(opened));
    return false;
  }
  if (!ModeOf(opened.File.Fd(), mode, from.Path.string(), error)) return false;
  file = std::move(opened.File);
  return true;
}

// The next bytes of `in` into `chunk`; its size is what was read, 0 at the end.
bool ReadChunk(int in, std::vector<char>& chunk, const std::string& shown, std::string& error) {
  chunk.resize(kStagedChunk);
  for (;;) {
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Failure(shown, SystemReason("읽을 수 없습니다.", errno));
      return false;
    }
    chunk.resize(static_cast<size_t>(n));
    return true;
  }
}

bool WriteChunk(int out, std::span<const char> data, const std::filesystem::path& to, std::string& error) {
  if (fs::WriteAll(out, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()))) return true;
  error = Failure(to, SystemReason("쓸 수 없습니다.", errno));
  return false;
}

fs::FileHandle MakeNew(const std::filesystem::path& to, std::string& error) {
  fs::FileHandle out = fs::CreateFresh(to, 0600);
  if (!out.IsOpen()) error = Failure(to, SystemReason("만들 수 없습니다.", errno));
  return out;
}

// The copy takes its mode and time once its bytes are in.
bool Settle(fs::FileHandle& out, const std::filesystem::path& to, const StagedMode& mode, std::string& error) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, mode.Written};
  const bool ok = ::fchmod(out.Fd(), mode.Mode) == 0 && ::futimens(out.Fd(), times) == 0;
  const int closed = ::close(out.Release());
  if (!ok || closed != 0) {
    error = Failure(to, SystemReason("쓸 수 없습니다.", errno));
    return false;
  }
  return true;
}

// Bytes [from, to) of `in` into `out` at the same places, a block at a time; an end asked for
// (a termination signal) is taken between two blocks. False, with the reason, on a failure;
// `end` is where the bytes ran out when the file was cut meanwhile.
bool CopyRange(int in, int out, off_t from, off_t to, std::vector<char>& block, const std::string& shown,
               const std::filesystem::path& out_path, off_t& end, std::string& error) {
  for (off_t at = from; at < to;) {
    if (sys::TerminationSignals::Arrived()) throw sys::EndedDuringRead();
    const size_t want = static_cast<size_t>(std::min<off_t>(to - at, static_cast<off_t>(block.size())));
    const ssize_t n = ::pread(in, block.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Failure(shown, SystemReason("읽을 수 없습니다.", errno));
      return false;
    }
    if (n == 0) {
      end = at;
      return true;
    }
    if (::lseek(out, at, SEEK_SET) != at) {
      error = Failure(out_path, SystemReason("쓸 수 없습니다.", errno));
      return false;
    }
    if (!WriteChunk(out, std::span<const char>(block.data(), static_cast<size_t>(n)), out_path, error)) return false;
    at += n;
  }
  return true;
}

// The open file `in`, from its start, as `to`, made anew, with `mode`. Its holes stay holes
// where the system reports them: only the data between them is read and written.
bool CopyOpened(int in, const StagedMode& mode, const std::string& shown, const std::filesystem::path& to,
                std::string& error) {
  fs::FileHandle out = MakeNew(to, error);
  if (!out.IsOpen()) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    error = Failure(shown, SystemReason("읽을 수 없습니다.", errno));
    return false;
  }
  off_t end = st.st_size;
  std::vector<char> block(kStagedChunk);
  for (off_t at = 0; at < end;) {
    off_t data = ::lseek(in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // a hole to the end
    off_t hole = data < 0 ? -1 : ::lseek(in, data, SEEK_HOLE);
    // Where the system tells no holes, all of it is data.
    if (data < 0 || hole < 0) {
      data = at;
      hole = end;
    }
    if (!CopyRange(in, out.Fd(), data, std::min(hole, end), block, shown, to, end, error)) return false;
    at = hole;
  }
  if (::ftruncate(out.Fd(), end) != 0) {
    error = Failure(to, SystemReason("쓸 수 없습니다.", errno));
    return false;
  }
  return Settle(out, to, mode, error);
}

// Tries of one open that a rename elsewhere on the system made the kernel give up.
constexpr int kOpenTries = 64;

fs::FileHandle OpenBelow(int root, const std::filesystem::path& name, int flags, uint64_t resolve) {
  struct open_how how {};
  how.flags = static_cast<uint64_t>(flags | O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  how.resolve = resolve;
  // A rename anywhere while a ".." is resolved below the folder makes the kernel answer EAGAIN,
  // asking to be tried again: no answer about the file.
  for (int tries = 1;; ++tries) {
    const long fd = ::syscall(SYS_openat2, root, name.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != EAGAIN || tries == kOpenTries) return fs::FileHandle(static_cast<int>(fd));
  }
}

// `name` below `root`, links followed only while they stay below it; never waits on a FIFO.
// A kernel without openat2 follows no link at all.
fs::FileHandle OpenInside(int root, const std::filesystem::path& name, int flags) {
  fs::FileHandle in = OpenBelow(root, name, flags, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
  if (!in.IsOpen() && errno == ENOSYS)
    return fs::FileHandle(::openat(root, name.c_str(), flags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (in.IsOpen() || errno != EXDEV) return in;
  // An absolute link, or one out and back in by "..": where the whole path leads, when that
  // lies below the folder, opened with no link on the way (one swapped in meanwhile leads out).
  std::error_code ec;
  const std::filesystem::path root_path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(root), ec);
  const std::filesystem::path target = ec ? root_path : std::filesystem::canonical(root_path / name, ec);
  const std::filesystem::path inside = target.lexically_relative(root_path);
  if (ec || inside.empty() || *inside.begin() == "..") {
    errno = ec.value() == ENOENT ? ENOENT : EXDEV;
    return in;
  }
  return OpenBelow(root, inside, flags, RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS);
}

// Why OpenInside failed, in the author's words.
std::string OpenReason(int why) {
  if (why == EXDEV || why == ELOOP) return kLeadsOut;
  if (why == ENOENT) return kNotThere;
  if (why == ENOTDIR) return kNoFolder;
  return SystemReason("열 수 없습니다.", why);
}

enum class Found { File, Folder, Failed };

// Opens `name` below `root` as OpenInside does; a regular file is left open in `in` and its
// mode read, a folder only reported.
Found OpenFileInside(int root, const std::filesystem::path& name, const std::string& shown, fs::FileHandle& in,
                     StagedMode& mode, std::string& error) {
  in = OpenInside(root, name, 0);
  if (!in.IsOpen()) {
    error = Failure(shown, OpenReason(errno));
    return Found::Failed;
  }
  struct stat st {};
  if (::fstat(in.Fd(), &st) != 0) {
    error = Failure(shown, SystemReason("읽을 수 없습니다.", errno));
    return Found::Failed;
  }
  if (S_ISDIR(st.st_mode)) return Found::Folder;
  if (!S_ISREG(st.st_mode)) {
    error = Failure(shown, kNoFile);
    return Found::Failed;
  }
  const int flags = ::fcntl(in.Fd(), F_GETFL);
  if (flags < 0 || ::fcntl(in.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = Failure(shown, SystemReason("읽을 수 없습니다.", errno));
    return Found::Failed;
  }
  return ModeOf(in.Fd(), mode, shown, error) ? Found::File : Found::Failed;
}

// The names a folder lists, but dot files, in name order.
bool ListFolder(int folder, const std::string& shown, std::vector<std::string>& names, std::string& error) {
  // The listing reads its own descriptor of the folder: closedir closes that one.
  const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    error = Failure(shown, SystemReason("폴더를 읽을 수 없습니다.", errno));
    if (listing >= 0) ::close(listing);
    return false;
  }
  int listed = 0;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) {
      listed = errno;
      break;
    }
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  if (listed != 0) {
    error = Failure(shown, SystemReason("폴더를 읽을 수 없습니다.", listed));
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

std::string SameFileRefusal(const std::string& first, const std::string& second) {
  return Failure(first, "'" + second + "' 파일과 게임에서 같은 파일입니다. 하나만 남기세요.");
}

std::string UnshippableName(const std::string& shown, std::string_view name) {
  // What the disk stages always installs, and holds no name the game's system could not.
  const install::NameFault fault = install::GameNameFault(name);
  if (fault == install::NameFault::None) return {};
  return Failure(shown, std::string("게임 파일의 이름이 될 수 없습니다. ") + install::NameFaultReason(fault));
}

bool OneNameAFile(int dir, std::vector<std::string>& names, const std::string& shown, std::string& error) {
  // The game folder's own names are shown bare.
  const std::string in = shown.empty() ? shown : shown + "\\";
  for (const std::string& name : names) {
    error = UnshippableName(in + name, name);
    if (!error.empty()) return false;
  }
  fs::NamesInFolder put;
  std::vector<std::string> kept;
  for (std::string& name : names) {
    std::string other;
    switch (put.Put(name, fs::EntryAt(dir, name), &other)) {
      case fs::NamesInFolder::Outcome::New: kept.push_back(std::move(name)); break;
      case fs::NamesInFolder::Outcome::SameEntry: break;
      case fs::NamesInFolder::Outcome::OtherFile: error = SameFileRefusal(in + other, in + name); return false;
    }
  }
  names = std::move(kept);
  return true;
}

std::optional<StagedSource> ChooseStaged(const std::filesystem::path& path) {
  const auto identity = fs::RegularFileIdentity(path);
  if (!identity) return std::nullopt;
  return StagedSource{path, *identity};
}

std::optional<StagedSource> ChooseStagedThroughLinks(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (ec) return std::nullopt;
  return ChooseStaged(target);
}

bool ReadStaged(const StagedSource& from, std::vector<char>& data, StagedMode& mode, std::string& error) {
  fs::FileHandle in;
  if (!OpenChosen(from, in, mode, error)) return false;
  data.clear();
  std::vector<char> chunk;
  do {
    if (!ReadChunk(in.Fd(), chunk, from.Path.string(), error)) return false;
    data.insert(data.end(), chunk.begin(), chunk.end());
  } while (!chunk.empty());
  return true;
}

bool WriteStaged(const std::filesystem::path& to, std::span<const char> data, const StagedMode& mode,
                 std::string& error) {
  fs::FileHandle out = MakeNew(to, error);
  return out.IsOpen() && WriteChunk(out.Fd(), data, to, error) && Settle(out, to, mode, error);
}

bool CopyStaged(const StagedSource& from, const std::filesystem::path& to, std::string& error) {
  fs::FileHandle in;
  StagedMode mode;
  return OpenChosen(from, in, mode, error) && CopyOpened(in.Fd(), mode, from.Path.string(), to, error);
}

bool CopyFolderFiles(int root, const std::filesystem::path& folder, const std::string& shown,
                     const std::filesystem::path& to, std::string& error) {
  const fs::FileHandle opened = OpenInside(root, folder, O_DIRECTORY);
  if (!opened.IsOpen()) {
    error = Failure(shown, OpenReason(errno));
    return false;
  }
  std::vector<std::string> names;
  if (!ListFolder(opened.Fd(), shown, names, error) || !OneNameAFile(opened.Fd(), names, shown, error)) return false;
  for (const std::string& name : names) {
    // Each by its name below the game folder: a link in it may lead anywhere inside.
    const std::string file_shown = shown + "\\" + name;
    fs::FileHandle in;
    StagedMode mode;
    const Found found = OpenFileInside(root, folder / name, file_shown, in, mode, error);
    if (found == Found::Failed) return false;
    if (found == Found::Folder) continue;  // sub-folders stay behind
    if (!CopyOpened(in.Fd(), mode, file_shown, to / name, error)) return false;
  }
  return true;
}

bool CopyInside(int root, const std::filesystem::path& name, const std::string& shown, const std::filesystem::path& to,
                std::string& error, FolderFound folder) {
  fs::FileHandle in;
  StagedMode mode;
  const Found found = OpenFileInside(root, name, shown, in, mode, error);
  if (found == Found::Folder && folder == FolderFound::PassOver) return true;
  if (found == Found::Folder) error = Failure(shown, kNoFile);
  return found == Found::File && CopyOpened(in.Fd(), mode, shown, to, error);
}

}  // namespace velna::editor
