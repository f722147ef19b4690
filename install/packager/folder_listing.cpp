/*
 * Lists one folder for a build. ListFolder opens it under its system path, reads the names, has
 * WindowsName give each its CP949 form, adds what fstatat tells, and sorts at the end. An entry
 * whose name does not convert or whose status cannot be read is kept in the list.
 */
#include "install/packager/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "install/common/cp949_text.h"
#include "install/common/install_limits.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// The CP949 form of one name, or empty when it has none a Windows path could hold.
std::string WindowsName(const char* name) {
  // Both characters are legal in a file name here, but in a Windows path they separate folders or
  // mark a drive.
  if (std::strchr(name, '\\') != nullptr || std::strchr(name, ':') != nullptr) return {};
  char cp949[kSystemPathSize];
  if (!Utf8ToCp949(name, cp949, sizeof cp949)) return {};
  return cp949;
}

}  // namespace

bool ListFolder(const std::string& folder, std::vector<ListedEntry>& out) {
  out.clear();
  char sys[kSystemPathSize];
  if (!ToSystemPath(folder.c_str(), sys, sizeof sys)) return false;
  const int fd = open(sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    // Only a successful fdopendir takes over the descriptor; from then on closedir closes it too.
    close(fd);
    return false;
  }
  bool ok = true;
  for (;;) {
    // readdir returns null at the end and on an error alike. Only errno tells them apart, and it
    // must be cleared each round because the calls below may have set it.
    errno = 0;
    const dirent* d = readdir(dir);
    if (d == nullptr) {
      ok = errno == 0;
      break;
    }
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    ListedEntry e;
    e.SystemName = d->d_name;
    e.Name = WindowsName(d->d_name);
    struct stat st;
    // Looked up relative to the open folder, so no path is joined. On failure the entry stays,
    // with size 0.
    if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      e.Kind = FileKind::Missing;
    } else {
      e.Kind = S_ISREG(st.st_mode)   ? FileKind::File
               : S_ISDIR(st.st_mode) ? FileKind::Folder
               : S_ISLNK(st.st_mode) ? FileKind::Link
                                     : FileKind::Other;
      e.Size = static_cast<uint64_t>(st.st_size);
      e.LastWrite = st.st_mtim;
    }
    out.push_back(std::move(e));
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const ListedEntry& a, const ListedEntry& b) {
    const std::string& x = a.Name.empty() ? a.SystemName : a.Name;
    const std::string& y = b.Name.empty() ? b.SystemName : b.Name;
    return x < y;
  });
  // After a read error `out` still holds, sorted, the entries read before it.
  return ok;
}

}  // namespace velna::install
