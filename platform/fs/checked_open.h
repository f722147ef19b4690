#pragma once
#include <cstdint>
#include <filesystem>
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

// The same for appending; a missing file is created with the usual permissions.
OpenedFile OpenForAppending(const std::filesystem::path& path);

}  // namespace velna::fs
