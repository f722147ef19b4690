#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velna::fs {

// What a bounded read found. The file is opened read-only and never created. A termination
// signal that comes while a file is read ends the program there (sys::ProgramEnd(0)): a large
// file on a slow disk would hold it past the signal, and nothing half-read is kept.
enum class ReadStatus {
  Ok,
  Missing,      // no such file
  Unreadable,   // it exists but is no regular file, or cannot be opened or read
  TooLarge,     // larger than its format can hold: not read
  OutOfMemory,  // the bytes could not be held
};

struct FileBytes {
  ReadStatus Status = ReadStatus::Ok;
  std::vector<uint8_t> Bytes;
  uint64_t FileSize = 0;  // the whole file's size, also when only its head was read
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

// Why a read failed, in words for the log and the boxes ("" when it did not).
std::string ReadFailureText(const FileBytes& read);

}  // namespace velna::fs
