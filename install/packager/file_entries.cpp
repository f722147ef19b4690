/*
 * Writes files, empty folders and libraries into the archive. AddFolderTree walks the folders and
 * AddDllEntries the library lines, and both hand each file to AddFileEntry, which copies it
 * through the shared ReadBuffer into ctx.Writer. The buffer and the writer must therefore exist
 * before the first call. Functions that return 0 have shown their box already; a cancel gives 1,
 * and the caller looks at the flag. Files of the source tree are checked against what the count
 * saw, so the archive holds what was measured.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/cp949_text.h"
#include "install/common/dos_time.h"
#include "install/common/file_utils.h"
#include "install/common/file_version.h"
#include "install/common/system_paths.h"
#include "install/packager/builder_paths.h"
#include "install/packager/folder_listing.h"
#include "install/packager/library_lines.h"
#include "install/packager/packager_texts.h"
#include "install/packager/packager_workers.h"

namespace velna::install {
namespace {

// The box for a failed writer step: its own for the format's limits, else the path's.
void WriterBox(PackagerContext& ctx, const std::string& path) {
  switch (ctx.Writer->error) {
    case ArchiveError::TooManyVolumes:
      ErrorBox(ctx, texts::kTooManyVolumes);
      break;
    case ArchiveError::TooLarge:
      ErrorBox(ctx, texts::kSetupTooLarge);
      break;
    default:
      ErrorBox(ctx, texts::FileNotCompressed(ShownPath(path)));
      break;
  }
}

int OpenSource(const std::string& path, bool follow_links) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(path.c_str(), sys, sizeof sys)) return -1;
  // O_NOFOLLOW concerns the last name only; a link among the folders above it is still followed.
  return open(sys, O_RDONLY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
}

// May give fewer bytes than asked for; 0 is the end of the file. A read broken off by a signal is
// simply repeated.
ssize_t ReadSome(int fd, unsigned char* buf, size_t count) {
  for (;;) {
    const ssize_t n = read(fd, buf, count);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the `read` bytes are the file whole as it was opened (`opened`) and, for a file of the
// folder, as it was counted.
bool ReadAsItStood(int fd, const struct stat& opened, uint64_t read, const ListedEntry* counted) {
  struct stat now;
  // The change time is compared as well because the modification time can be set back by a
  // program, while a write still moves the change time.
  if (fstat(fd, &now) != 0 || read != static_cast<uint64_t>(opened.st_size) || now.st_size != opened.st_size ||
      !SameTime(now.st_mtim, opened.st_mtim) || !SameTime(now.st_ctim, opened.st_ctim))
    return false;
  // Null for the information file and the libraries, which have no listing to compare with.
  return counted == nullptr ||
         (counted->Size == static_cast<uint64_t>(opened.st_size) && SameTime(counted->LastWrite, opened.st_mtim));
}

}  // namespace

int AddFileEntry(PackagerContext& ctx, const std::string& path, const std::string& name,
                 bool follow_links, const ListedEntry* counted) {
  const int fd = OpenSource(path, follow_links);
  if (fd < 0) {
    ErrorBox(ctx, texts::FileNotOpened(ShownPath(path)));
    return 0;
  }
  struct stat st;
  // Asked of the open descriptor, so the answer holds for the very file that is read, even if the
  // path is given to another meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    ErrorBox(ctx, texts::NotARegularFile(ShownPath(path)));
    return 0;
  }
  unsigned char* buffer = ctx.ReadBuffer.get();
  // Read ahead of ArchiveBeginEntry: the first two bytes decide on the version, which the entry's
  // start needs, and a file that cannot be read leaves no entry begun.
  ssize_t n = ReadSome(fd, buffer, kArchiveBufferSize);
  if (n < 0) {
    ErrorBox(ctx, texts::FileNotRead(ShownPath(path)));
    close(fd);
    return 0;
  }
  // The version from the file open already, and only from an image that starts as one: one
  // open of each file, its data read once.
  FileVersion version{kNoVersion, kNoVersion};
  // The loop below reads on from the descriptor's position, so the version lookup has to leave it
  // just behind the first block.
  if (n >= 2 && buffer[0] == 'M' && buffer[1] == 'Z')
    ReadOpenFileVersion(fd, static_cast<uint64_t>(st.st_size), &version);
  if (ArchiveBeginEntry(ctx.Writer, name.c_str(), DosTimeStamp(st.st_mtime), version.ms,
                        version.ls) != 0) {
    WriterBox(ctx, path);
    close(fd);
    return 0;
  }
  uint64_t read = 0;
  // The first turn writes the block read above, later ones read their own. An empty file has n at
  // 0 and leaves at once, giving an entry without data.
  for (bool first = true; !Cancelled(ctx); first = false) {
    if (!first) n = ReadSome(fd, buffer, kArchiveBufferSize);
    if (n < 0) {
      ErrorBox(ctx, texts::FileNotRead(ShownPath(path)));
      close(fd);
      // Once begun, the entry is ended on the failure paths too; its result no longer matters, as
      // the build fails anyway.
      ArchiveEndEntry(ctx.Writer);
      return 0;
    }
    if (n == 0) break;
    read += static_cast<uint64_t>(n);
    if (ArchiveWrite(ctx.Writer, buffer, static_cast<uint32_t>(n)) != 0) {
      WriterBox(ctx, path);
      close(fd);
      ArchiveEndEntry(ctx.Writer);
      return 0;
    }
    if (!ctx.Cancel.load()) ctx.Reports->Progress(static_cast<uint32_t>(n));
  }
  // Skipped after a cancel, when `read` may cover just part of the file and would look like a
  // change.
  if (!ctx.Cancel.load() && !ReadAsItStood(fd, st, read, counted)) {
    ErrorBox(ctx, texts::FileChanged(ShownPath(path)));
    close(fd);
    ArchiveEndEntry(ctx.Writer);
    return 0;
  }
  close(fd);
  if (ArchiveEndEntry(ctx.Writer) != 0) {
    WriterBox(ctx, path);
    return 0;
  }
  return 1;
}

int AddFolderTree(PackagerContext& ctx, const std::string& folder) {
  std::vector<ListedEntry> entries;
  const auto counted = ctx.Listings.find(folder);
  if (counted != ctx.Listings.end()) {
    // Moved into a local, so the loop's entries do not depend on the map, from which the calls for
    // subfolders erase their own listings. Each listing is freed as its folder is done.
    entries = std::move(counted->second);
    ctx.Listings.erase(counted);
  } else if (!ListFolder(folder, entries)) {
    ErrorBox(ctx, texts::FolderNotListed(ShownPath(folder)));
    return 0;
  }
  const std::string& source = ctx.Args.Source;
  for (const ListedEntry& e : entries) {
    if (Cancelled(ctx)) break;
    if (e.Name.empty()) {
      ErrorBox(ctx, texts::NameNotStorable(ShownPath(folder) + "/" + e.SystemName));
      return 0;
    }
    // Joined just as CountFolderTree joins it, since this text is the key its listing is found by.
    const std::string path = folder + "\\" + e.Name;
    if (e.Kind == FileKind::Folder) {
      if (!AddFolderTree(ctx, path)) return 0;
    } else if (e.Kind == FileKind::File) {
      if (!ctx.Cancel.load()) ctx.Reports->PackingFile(ShownPath(RelativeSourcePath(source, path)));
      if (!AddFileEntry(ctx, path, SourceEntryName(source, path), false, &e)) return 0;
    } else {
      ErrorBox(ctx, texts::NotARegularFile(ShownPath(path)));
      return 0;
    }
  }
  // A folder with content is implied by its files' names; an empty one needs an entry of its own,
  // marked by a final backslash. The source folder gets none.
  if (entries.empty() && !Cp949EqualsNoCase(folder.c_str(), source.c_str()) && !Cancelled(ctx)) {
    FileVersion version;
    ReadFileVersion(folder.c_str(), &version);
    const uint32_t stamp = DosTimeStamp(GetFileFacts(folder.c_str()).last_write);
    const std::string name = SourceEntryName(source, folder) + "\\";
    if (ArchiveBeginEntry(ctx.Writer, name.c_str(), stamp, version.ms, version.ls) != 0 ||
        ArchiveEndEntry(ctx.Writer) != 0) {
      WriterBox(ctx, folder);
      return 0;
    }
  }
  return 1;
}

int AddDllEntries(PackagerContext& ctx) {
  LibraryLine line;
  // Lines are numbered from 1 and end at the first one that cannot be read, as in CountDllFiles.
  for (int n = 1; !Cancelled(ctx) && ReadLibraryLine(ctx, n, line); ++n) {
    if (!ctx.Cancel.load()) ctx.Reports->PackingFile(ShownPath(line.Path));
    // Links are followed here, unlike in the source tree, and the line's key is the entry's name.
    if (!AddFileEntry(ctx, line.Path, line.Key, true)) return 0;
  }
  return 1;
}

}  // namespace velna::install
