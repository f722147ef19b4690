#include "platform/fs/bounded_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/sys/termination_signals.h"

namespace velna::fs {
namespace {

// The first head ReadFileUntil tries, and how much each further one grows.
constexpr uint64_t kFirstHead = 64 * 1024;
constexpr uint64_t kHeadGrowth = 4;
// Room for the bytes a read may take is reserved once, by the file's size and its limit: one
// allocation per read, none copied as the head grows. Past this the room grows with the head,
// so a huge padded file that its first head settles takes no more address space than it reads.
constexpr uint64_t kRoomAtOnce = uint64_t{64} << 20;
// A read this long at most goes by before the reader looks for a termination signal.
constexpr size_t kChunkBytes = size_t{8} << 20;

const ReadAt& Pread() {
  static const ReadAt pread = [](int fd, void* buffer, size_t n, off_t at) { return ::pread(fd, buffer, n, at); };
  return pread;
}

ReadStatus Reserve(std::vector<uint8_t>& out, uint64_t bytes) {
  if (bytes <= out.capacity()) return ReadStatus::Ok;
  if (bytes > out.max_size()) return ReadStatus::OutOfMemory;
  try {
    out.reserve(static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return ReadStatus::OutOfMemory;
  } catch (const std::length_error&) {
    return ReadStatus::OutOfMemory;
  }
  return ReadStatus::Ok;
}

// Appends bytes until `out` holds `want` of them or the file ends (it may have shrunk).
ReadStatus ReadUpTo(int fd, std::vector<uint8_t>& out, uint64_t want, const ReadAt& read_at) {
  if (const ReadStatus s = Reserve(out, want); s != ReadStatus::Ok) return s;
  size_t got = out.size();
  out.resize(static_cast<size_t>(want));  // within the room reserved: no allocation, no copy
  while (got < out.size()) {
    // A large file on a slow disk keeps the program from every other place it looks.
    if (sys::TerminationSignals::Arrived()) throw sys::EndedDuringRead();
    const size_t chunk = std::min(out.size() - got, kChunkBytes);
    const ssize_t n = read_at(fd, out.data() + got, chunk, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.resize(got);
      return ReadStatus::Unreadable;
    }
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

// A read that failed keeps the file's size, for its reason; only its bytes are dropped.
FileBytes& Failed(FileBytes& r, ReadStatus status) {
  r.Status = status;
  r.Bytes.clear();
  r.Bytes.shrink_to_fit();
  return r;
}

}  // namespace

FileBytes ReadFileAtMost(const std::filesystem::path& path, uint64_t max_bytes) {
  return ReadFileAtMost(path, max_bytes, Pread());
}

FileBytes ReadFileAtMost(const std::filesystem::path& path, uint64_t max_bytes, const ReadAt& read_at) {
  const OpenedFile file = OpenForReading(path);
  if (!file.Ok()) return Outcome(file.Status, file.Size, max_bytes);
  if (file.Size > max_bytes) return Outcome(ReadStatus::TooLarge, file.Size, max_bytes);
  FileBytes r = Outcome(ReadStatus::Ok, file.Size, max_bytes);
  if (const ReadStatus s = ReadUpTo(file.File.Fd(), r.Bytes, file.Size, read_at); s != ReadStatus::Ok)
    return Failed(r, s);
  r.FileSize = r.Bytes.size();  // what was there when it was read
  return r;
}

FileBytes ReadFileHead(const std::filesystem::path& path, uint64_t max_bytes) {
  return ReadFileHead(path, max_bytes, Pread());
}

FileBytes ReadFileHead(const std::filesystem::path& path, uint64_t max_bytes, const ReadAt& read_at) {
  const OpenedFile file = OpenForReading(path);
  if (!file.Ok()) return Outcome(file.Status, file.Size, max_bytes);
  FileBytes r = Outcome(ReadStatus::Ok, file.Size, max_bytes);
  const uint64_t want = std::min(file.Size, max_bytes);
  if (const ReadStatus s = ReadUpTo(file.File.Fd(), r.Bytes, want, read_at); s != ReadStatus::Ok)
    return Failed(r, s);
  if (r.Bytes.size() < want) r.FileSize = r.Bytes.size();  // it shrank meanwhile
  return r;
}

FileBytes ReadFileUntil(const std::filesystem::path& path, uint64_t max_bytes, const HeadDecides& decides) {
  return ReadFileUntil(path, max_bytes, decides, Pread());
}

FileBytes ReadFileUntil(const std::filesystem::path& path, uint64_t max_bytes, const HeadDecides& decides,
                        const ReadAt& read_at) {
  const OpenedFile file = OpenForReading(path);
  if (!file.Ok()) return Outcome(file.Status, file.Size, max_bytes);
  uint64_t size = file.Size;
  FileBytes r = Outcome(ReadStatus::Ok, size, max_bytes);
  if (const ReadStatus s = Reserve(r.Bytes, std::min(size, kRoomAtOnce)); s != ReadStatus::Ok)
    return Failed(r, s);
  uint64_t head = std::min({size, kFirstHead, max_bytes});
  while (true) {
    if (const ReadStatus s = ReadUpTo(file.File.Fd(), r.Bytes, head, read_at); s != ReadStatus::Ok)
      return Failed(r, s);
    if (r.Bytes.size() < head) r.FileSize = size = r.Bytes.size();  // it shrank meanwhile
    if (decides(r.Bytes, size) || r.Bytes.size() == size) return r;
    if (head >= max_bytes) return Outcome(ReadStatus::TooLarge, size, max_bytes);
    head = std::min({size, head * kHeadGrowth, max_bytes});
  }
}

FileBytes ReadFileOn(const std::filesystem::path& path, std::vector<uint8_t>& bytes, uint64_t max_bytes) {
  const OpenedFile file = OpenForReading(path);
  if (!file.Ok()) return Outcome(file.Status, file.Size, max_bytes);
  FileBytes r = Outcome(ReadStatus::Ok, file.Size, max_bytes);
  const size_t held = bytes.size();
  const uint64_t want = std::min(file.Size, max_bytes);
  if (want <= held) return r;
  if (const ReadStatus s = ReadUpTo(file.File.Fd(), bytes, want, Pread()); s != ReadStatus::Ok) {
    bytes.resize(held);
    return Failed(r, s);
  }
  if (bytes.size() < want) r.FileSize = bytes.size();  // it shrank meanwhile
  return r;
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
