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

#include "platform/fs/checked_create.h"
#include "platform/fs/write_all.h"

namespace velna::editor {
namespace {

constexpr size_t kStagedChunk = size_t{1} << 20;

std::string Failure(const std::filesystem::path& path, const std::string& why) { return path.string() + "\r\n" + why; }

// The mode and time of the open file `in`.
bool ModeOf(int in, StagedMode& mode, const std::filesystem::path& from, std::string& error) {
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    error = Failure(from, std::strerror(errno));
    return false;
  }
  mode.Mode = st.st_mode & 07777;
  mode.Written = st.st_mtim;
  return true;
}

// The chosen file (`name` below the open folder `at`) opened now, with its mode and time.
bool OpenChosenAt(int at, const std::filesystem::path& name, const StagedSource& from, fs::FileHandle& file,
                  StagedMode& mode, std::string& error) {
  fs::ListedFile opened = fs::OpenListedFileAt(at, name, from.Identity);
  if (!opened.Ok()) {
    error = Failure(from.Path, opened.Problem);
    return false;
  }
  if (!ModeOf(opened.File.Fd(), mode, from.Path, error)) return false;
  file = std::move(opened.File);
  return true;
}

bool OpenChosen(const StagedSource& from, fs::FileHandle& file, StagedMode& mode, std::string& error) {
  return OpenChosenAt(AT_FDCWD, from.Path, from, file, mode, error);
}

// The next bytes of `in` into `chunk`; its size is what was read, 0 at the end.
bool ReadChunk(int in, std::vector<char>& chunk, const std::filesystem::path& from, std::string& error) {
  chunk.resize(kStagedChunk);
  for (;;) {
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Failure(from, std::strerror(errno));
      return false;
    }
    chunk.resize(static_cast<size_t>(n));
    return true;
  }
}

bool WriteChunk(int out, std::span<const char> data, const std::filesystem::path& to, std::string& error) {
  if (fs::WriteAll(out, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()))) return true;
  error = Failure(to, std::strerror(errno));
  return false;
}

fs::FileHandle MakeNew(const std::filesystem::path& to, std::string& error) {
  fs::FileHandle out = fs::CreateFresh(to, 0600);
  if (!out.IsOpen()) error = Failure(to, std::strerror(errno));
  return out;
}

// The copy takes its mode and time once its bytes are in.
bool Settle(fs::FileHandle& out, const std::filesystem::path& to, const StagedMode& mode, std::string& error) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, mode.Written};
  const bool ok = ::fchmod(out.Fd(), mode.Mode) == 0 && ::futimens(out.Fd(), times) == 0;
  const int closed = ::close(out.Release());
  if (!ok || closed != 0) {
    error = Failure(to, std::strerror(errno));
    return false;
  }
  return true;
}

// The rest of the open file `in` as `to`, made anew, with `mode`.
bool CopyOpened(int in, const StagedMode& mode, const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error) {
  fs::FileHandle out = MakeNew(to, error);
  if (!out.IsOpen()) return false;
  std::vector<char> chunk;
  do {
    if (!ReadChunk(in, chunk, from, error) || !WriteChunk(out.Fd(), chunk, to, error)) return false;
  } while (!chunk.empty());
  return Settle(out, to, mode, error);
}

}  // namespace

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
    if (!ReadChunk(in.Fd(), chunk, from.Path, error)) return false;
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
  return OpenChosen(from, in, mode, error) && CopyOpened(in.Fd(), mode, from.Path, to, error);
}

fs::FileHandle OpenFolderNoLinks(int at, const std::filesystem::path& name) {
  return fs::FileHandle(::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool CopyFolderFilesAt(int from, const std::filesystem::path& shown, const std::filesystem::path& to,
                       std::string& error) {
  // The listing reads its own descriptor of the same folder: closedir closes that one.
  const int listing = ::fcntl(from, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    error = Failure(shown, std::strerror(errno));
    if (listing >= 0) ::close(listing);
    return false;
  }
  std::vector<std::pair<std::string, fs::FileIdentity>> files;
  int listed = 0;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) {
      listed = errno;
      break;
    }
    if (e->d_name[0] == '.') continue;
    if (const auto identity = fs::RegularFileIdentityAt(from, e->d_name)) files.emplace_back(e->d_name, *identity);
  }
  ::closedir(dir);
  if (listed != 0) {
    error = Failure(shown, std::strerror(listed));
    return false;
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, identity] : files) {
    const StagedSource source{shown / name, identity};
    fs::FileHandle in;
    StagedMode mode;
    if (!OpenChosenAt(from, name, source, in, mode, error) || !CopyOpened(in.Fd(), mode, source.Path, to / name, error))
      return false;
  }
  return true;
}

bool CopyInside(int root, const std::filesystem::path& name, const std::filesystem::path& shown,
                const std::filesystem::path& to, std::string& error) {
  struct open_how how {};
  how.flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;  // a FIFO never holds the open
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  fs::FileHandle in(static_cast<int>(::syscall(SYS_openat2, root, name.c_str(), &how, sizeof how)));
  // A kernel without it follows no link at all.
  if (!in.IsOpen() && errno == ENOSYS)
    in = fs::FileHandle(::openat(root, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!in.IsOpen()) {
    const int why = errno;
    error = Failure(shown, why == EXDEV || why == ELOOP ? "it leads out of the game folder"
                           : why == ENOENT              ? "it is gone"
                                                        : std::string("it cannot be opened (") + std::strerror(why) + ")");
    return false;
  }
  struct stat st {};
  if (::fstat(in.Fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = Failure(shown, "it is no regular file now");
    return false;
  }
  const int flags = ::fcntl(in.Fd(), F_GETFL);
  StagedMode mode;
  if (flags < 0 || ::fcntl(in.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = Failure(shown, std::strerror(errno));
    return false;
  }
  return ModeOf(in.Fd(), mode, shown, error) && CopyOpened(in.Fd(), mode, shown, to, error);
}

}  // namespace velna::editor
