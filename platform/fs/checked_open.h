#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace velna::fs {

// What a bounded read found. The file is opened read-only and never created.
enum class ReadStatus {
  Ok,
  Missing,      // no such file
  Unreadable,   // it exists but is no regular file, or cannot be opened or read
  TooLarge,     // larger than its format can hold: not read
  OutOfMemory,  // the bytes could not be held
};

// A file descriptor, closed when dropped.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Hands the descriptor over; the caller closes it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

struct OpenedFile {
  ReadStatus Status = ReadStatus::Unreadable;
  FileHandle File;     // open only when Status is Ok
  uint64_t Size = 0;   // the file's size when it was opened
  bool Ok() const { return Status == ReadStatus::Ok; }
};

// Every file the programs read or append to is opened through these: the open never waits
// (a FIFO without a writer, a device), and what it opened is kept only when it is a regular
// file; a FIFO, device, socket or folder is Unreadable. The descriptor is blocking again
// once checked, and is closed on exec.
OpenedFile OpenForReading(const std::filesystem::path& path);

// The same for appending; a missing file is created with the usual permissions. A link in the
// file's place, or a file known by other names too (a hard link), is Unreadable: what is
// appended reaches only the file of this name.
OpenedFile OpenForAppending(const std::filesystem::path& path);

// A regular file as it was listed: where it lives and its size then.
struct FileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Size = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file that `path` itself is (a link is not followed); nullopt
// for a link, FIFO, device, socket, folder or a missing file.
std::optional<FileIdentity> RegularFileIdentity(const std::filesystem::path& path);
// The same for `path` below the open folder `at`.
std::optional<FileIdentity> RegularFileIdentityAt(int at, const std::filesystem::path& path);

// Why a listed file was not opened, for callers that tell it in their own words.
enum class ListedProblem { None, Link, Gone, Unopenable, NotRegular, Replaced, Resized, Unreadable };

struct ListedFile {
  FileHandle File;      // open only when Problem is empty
  std::string Problem;  // why it was not opened, in words for the log
  ListedProblem Why = ListedProblem::None;
  bool Ok() const { return File.IsOpen(); }
};

// Opens for reading, at the moment it is used, a file listed before: a link in its place is
// never followed, the open never waits, and only the regular file that was listed (same
// device, inode and size) is kept. A file swapped, replaced or changed since it was listed
// is not opened.
ListedFile OpenListedFile(const std::filesystem::path& path, const FileIdentity& listed);
// The same for `path` below the open folder `at`.
ListedFile OpenListedFileAt(int at, const std::filesystem::path& path, const FileIdentity& listed);

}  // namespace velna::fs
