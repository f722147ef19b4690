#include "platform/fs/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"

namespace velna::fs {
namespace {

// The first head ReadFileUntil tries, and how much each further one grows.
constexpr uint64_t kFirstHead = 64 * 1024;
constexpr uint64_t kHeadGrowth = 4;
// A read this long at most goes by before the reader looks for a termination signal.
constexpr size_t kChunkBytes = size_t{8} << 20;

// An open file, closed on every way out.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Opens the file and takes its size; Ok with nothing read yet, or why it cannot be read.
ReadStatus Open(const std::filesystem::path& path, std::optional<OpenFile>& file, uint64_t& size) {
  file.emplace(path);
  if (file->Fd() < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
  struct stat st {};
  if (::fstat(file->Fd(), &st) != 0) return ReadStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return ReadStatus::Unreadable;
  size = static_cast<uint64_t>(st.st_size);
  return ReadStatus::Ok;
}

// Appends bytes until `out` holds `want` of them or the file ends (it may have shrunk).
ReadStatus ReadUpTo(int fd, std::vector<uint8_t>& out, uint64_t want) {
  const size_t have = out.size();
  try {
    out.resize(static_cast<size_t>(want));
  } catch (const std::bad_alloc&) {
    out.resize(have);
    return ReadStatus::OutOfMemory;
  } catch (const std::length_error&) {
    out.resize(have);
    return ReadStatus::OutOfMemory;
  }
  size_t got = have;
  while (got < out.size()) {
    // A large file on a slow disk keeps the program from every other place it looks.
    if (sys::TerminationSignals::Arrived()) throw sys::ProgramEnd(0, "ended by a signal during a read");
    const size_t chunk = std::min(out.size() - got, kChunkBytes);
    const ssize_t n = ::pread(fd, out.data() + got, chunk, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadStatus::Unreadable;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return ReadStatus::Ok;
}

FileBytes Outcome(ReadStatus status, uint64_t size, uint64_t limit) {
  FileBytes r;
  r.Status = status;
  r.FileSize = size;
  r.Limit = limit;
  return r;
}

}  // namespace

FileBytes ReadFileAtMost(const std::filesystem::path& path, uint64_t max_bytes) {
  std::optional<OpenFile> file;
  uint64_t size = 0;
  if (const ReadStatus s = Open(path, file, size); s != ReadStatus::Ok) return Outcome(s, size, max_bytes);
  if (size > max_bytes) return Outcome(ReadStatus::TooLarge, size, max_bytes);
  FileBytes r = Outcome(ReadStatus::Ok, size, max_bytes);
  r.Status = ReadUpTo(file->Fd(), r.Bytes, size);
  if (r.Status != ReadStatus::Ok) r.Bytes.clear();
  r.FileSize = r.Bytes.size();  // what was there when it was read
  return r;
}

FileBytes ReadFileHead(const std::filesystem::path& path, uint64_t max_bytes) {
  std::optional<OpenFile> file;
  uint64_t size = 0;
  if (const ReadStatus s = Open(path, file, size); s != ReadStatus::Ok) return Outcome(s, size, max_bytes);
  FileBytes r = Outcome(ReadStatus::Ok, size, max_bytes);
  r.Status = ReadUpTo(file->Fd(), r.Bytes, std::min(size, max_bytes));
  if (r.Status != ReadStatus::Ok) r.Bytes.clear();
  if (r.Bytes.size() < std::min(size, max_bytes)) r.FileSize = r.Bytes.size();  // it shrank meanwhile
  return r;
}

FileBytes ReadFileUntil(const std::filesystem::path& path, uint64_t max_bytes, const HeadDecides& decides) {
  std::optional<OpenFile> file;
  uint64_t size = 0;
  if (const ReadStatus s = Open(path, file, size); s != ReadStatus::Ok) return Outcome(s, size, max_bytes);
  FileBytes r = Outcome(ReadStatus::Ok, size, max_bytes);
  uint64_t head = std::min({size, kFirstHead, max_bytes});
  while (true) {
    r.Status = ReadUpTo(file->Fd(), r.Bytes, head);
    if (r.Status != ReadStatus::Ok) {
      r.Bytes.clear();
      return r;
    }
    if (r.Bytes.size() < head) r.FileSize = size = r.Bytes.size();  // it shrank meanwhile
    if (decides(r.Bytes, size) || r.Bytes.size() == size) return r;
    if (head >= max_bytes) return Outcome(ReadStatus::TooLarge, size, max_bytes);
    head = std::min({size, head * kHeadGrowth, max_bytes});
  }
}

std::string ReadFailureText(const FileBytes& read) {
  switch (read.Status) {
    case ReadStatus::Ok: return {};
    case ReadStatus::Missing: return "the file does not exist";
    case ReadStatus::Unreadable: return "the file cannot be read";
    case ReadStatus::TooLarge:
      return "the file holds " + std::to_string(read.FileSize) + " bytes, more than its format can hold (" +
             std::to_string(read.Limit) + ")";
    case ReadStatus::OutOfMemory:
      return "not enough memory to read the file's " + std::to_string(read.FileSize) + " bytes";
  }
  return {};
}

}  // namespace velna::fs
