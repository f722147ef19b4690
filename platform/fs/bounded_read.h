#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/fs/checked_open.h"

namespace velna::fs {

// Every read opens the file through OpenForReading: a FIFO, device or folder in a file's
// place is Unreadable at once, never waited on. A termination signal that comes while a file
// is read ends the program there (sys::ProgramEnd(0)): a large file on a slow disk would hold
// it past the signal, and nothing half-read is kept.
struct FileBytes {
  ReadStatus Status = ReadStatus::Ok;
  std::vector<uint8_t> Bytes;
  uint64_t FileSize = 0;  // the whole file's size, also when only its head was read or the read failed
  uint64_t Limit = 0;     // the most the read would take
  bool Ok() const { return Status == ReadStatus::Ok; }
  bool Whole() const { return Bytes.size() == FileSize; }
};

// The file whole when it holds at most max_bytes; a larger one is TooLarge and not read.
FileBytes ReadFileAtMost(const std::filesystem::path& path, uint64_t max_bytes);

// The first max_bytes of the file (a shorter file whole): for formats whose readers stop
// after their last value and ignore what follows.
FileBytes ReadFileHead(const std::filesystem::path& path, uint64_t max_bytes);

// Reads the file's head in growing steps and asks `decides` after each whether the head
// read so far settles the file (its parse succeeded, or already failed for good); so a
// file whose start decides it is never read whole. The whole file is read at last only
// when no head decides; TooLarge when that would pass max_bytes.
using HeadDecides = std::function<bool(std::span<const uint8_t> head, uint64_t file_size)>;
FileBytes ReadFileUntil(const std::filesystem::path& path, uint64_t max_bytes, const HeadDecides& decides);

// Reads on where `bytes`, the file's first bytes read before, end, until they hold the file's
// first max_bytes or all of it: what is held is not read again. The outcome's own Bytes stay
// empty; on failure `bytes` is left as it was.
FileBytes ReadFileOn(const std::filesystem::path& path, std::vector<uint8_t>& bytes, uint64_t max_bytes);

// Reads up to n bytes at offset `at` as pread does (-1 with errno set on failure). The reads
// above use pread; tests hand in one that fails.
using ReadAt = std::function<ssize_t(int fd, void* buffer, size_t n, off_t at)>;
FileBytes ReadFileAtMost(const std::filesystem::path& path, uint64_t max_bytes, const ReadAt& read_at);
FileBytes ReadFileHead(const std::filesystem::path& path, uint64_t max_bytes, const ReadAt& read_at);
FileBytes ReadFileUntil(const std::filesystem::path& path, uint64_t max_bytes, const HeadDecides& decides,
                        const ReadAt& read_at);

// Why a read failed, in words for the log and the boxes ("" when it did not).
std::string ReadFailureText(const FileBytes& read);

}  // namespace velna::fs
