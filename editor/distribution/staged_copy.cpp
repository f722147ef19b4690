#include "editor/distribution/staged_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/fs/checked_create.h"

namespace velna::editor {
namespace {

constexpr size_t kStagedChunk = size_t{1} << 20;

std::string Failure(const std::filesystem::path& path, const std::string& why) { return path.string() + "\r\n" + why; }

// The chosen file opened now, with its mode and time.
bool OpenChosen(const StagedSource& from, fs::FileHandle& file, StagedMode& mode, std::string& error) {
  fs::ListedFile opened = fs::OpenListedFile(from.Path, from.Identity);
  if (!opened.Ok()) {
    error = Failure(from.Path, opened.Problem);
    return false;
  }
  struct stat st {};
  if (::fstat(opened.File.Fd(), &st) != 0) {
    error = Failure(from.Path, std::strerror(errno));
    return false;
  }
  mode.Mode = st.st_mode & 07777;
  mode.Written = st.st_mtim;
  file = std::move(opened.File);
  return true;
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
  if (!OpenChosen(from, in, mode, error)) return false;
  fs::FileHandle out = MakeNew(to, error);
  if (!out.IsOpen()) return false;
  std::vector<char> chunk;
  do {
    if (!ReadChunk(in.Fd(), chunk, from.Path, error) || !WriteChunk(out.Fd(), chunk, to, error)) return false;
  } while (!chunk.empty());
  return Settle(out, to, mode, error);
}

}  // namespace velna::editor
