#pragma once
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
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
// Opens a file to read (`flags` O_RDONLY or O_RDWR) without ever waiting (a FIFO), keeping it
// only when it is a regular file. With `own` (the installer's state: its index, registry
// stand-in, scheduled renames, run logs and lists) it is never reached through a link, and is
// kept only when it is the user's own and no one else may write it (OthersMayWrite), in a
// folder of the user's. A file not kept is set aside unread (said on standard error) and counts
// as missing (ENOENT). The descriptor or -1.
int OpenRegularOrSetAside(const char* sys_path, int flags, bool own);
// Whether the mode of the user's own file or folder open as `fd` (its facts `st`) lets others
// write it. A volume that keeps no modes (exFAT, vfat: every entry shows 0777, and a mode set
// never stays) says nothing by them: there the answer is no. Told by setting the mode without
// the group's and others' writing, which is then put back as it was.
bool OthersMayWrite(int fd, const struct stat& st);
// Whether a system path is "/proc/self/fd/N": the system's name of a descriptor this process
// holds (a setup whose own name has no Windows form is read so), not a link someone put there.
bool IsHeldDescriptorPath(const char* sys_path);
// Whether the settings files this program reads are its own state (OpenRegularOrSetAside's `own`): in
// the installer stub every one is (it reads nothing but what it wrote: its per-user folder's
// files and the install information it extracted); the builder reads the editor's.
#ifdef VELNA_INSTALLER_STUB
constexpr bool kSettingsAreOwnState = true;
#else
constexpr bool kSettingsAreOwnState = false;
#endif
void CloseFile(int fd);
// 1 when the file is gone afterwards, also when it was never there.
int RemoveFile(const char* path);

// The file at the system path `sys_path`, its first `limit` bytes at most: malloc'd, a NUL after
// them, their count in `length`. None when it cannot be opened or read.
char* ReadWholeFile(const char* sys_path, size_t limit, size_t* length);

// 1 only when exactly `count` bytes moved.
int ReadExact(int fd, void* buf, uint32_t count);
int WriteExact(int fd, const void* buf, uint32_t count);

}  // namespace velna::install
