#pragma once
#include <stdint.h>
#include <time.h>

namespace velna::install {

// File attributes in the values the setup format's callers test.
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;
constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeNormal = 0x80;

// The attributes of what the path names (links followed), a trailing "\" ignored;
// kInvalidAttributes when it cannot be found or the path has no system form.
uint32_t GetPathAttributes(const char* path);
int FileExists(const char* path);
int FolderExists(const char* path);

// What the file system tells of a path; links are not followed unless asked.
enum class FileKind { Missing, File, Folder, Link, Other };
struct FileFacts {
  FileKind kind;
  uint64_t size;
  time_t last_write;
};
FileFacts GetFileFacts(const char* path, bool follow_links = false);

// Descriptors of Windows-form paths; -1 when the file cannot be opened or the path has no
// system form. None follows a link at the last component.
int OpenForRead(const char* path);
// Opens for writing, created when missing (with `mode` less the umask); `empty` truncates it.
int OpenForWrite(const char* path, bool empty, unsigned mode = 0644);
void CloseFile(int fd);
// 1 when the file is gone afterwards, also when it was never there.
int RemoveFile(const char* path);

// 1 only when exactly `count` bytes moved.
int ReadExact(int fd, void* buf, uint32_t count);
int WriteExact(int fd, const void* buf, uint32_t count);

}  // namespace velna::install
