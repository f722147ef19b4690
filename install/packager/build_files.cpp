// The files a build makes besides the archive's content: the install information file in the
// temp folder, the setup file and its volumes.
#include <stdlib.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/file_utils.h"
#include "install/common/known_folders.h"
#include "install/common/path_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/run_files.h"
#include "install/packager/folder_listing.h"
#include "install/packager/packager_workers.h"

namespace velna::install {

int CreateInfoFile(PackagerContext& ctx) {
  char temp[kPathSize];
  char sys[kSystemPathSize];
  if (!GetTempFolder(temp) || !ToSystemPath(temp, sys, sizeof sys - 16)) return 0;
  std::string name = std::string(sys) + kRunTemplate;
  const int fd = mkstemp(name.data());
  if (fd < 0) return 0;
  close(fd);
  char path[kPathSize];
  if (!FromSystemPath(name.c_str(), path)) {
    unlink(name.c_str());
    return 0;
  }
  ctx.InfoFile = path;
  return 1;
}

void DeleteInfoFile(PackagerContext& ctx) {
  if (ctx.InfoFile.empty()) return;
  RemoveFile(ctx.InfoFile.c_str());
  ctx.InfoFile.clear();
}

int DeleteOutputAndVolumes(const std::string& output) {
  int all = 1;
  if (GetFileFacts(output.c_str()).kind != FileKind::Missing && !RemoveFile(output.c_str()))
    all = 0;
  // One listing of the folder instead of a look for each of the possible volumes.
  char folder[kPathSize];
  GetPathFolder(output.c_str(), folder);
  std::vector<ListedEntry> entries;
  const bool listed = ListFolder(folder, entries);
  std::set<std::string> names;
  for (const ListedEntry& e : entries) names.insert(e.Name);
  for (uint32_t k = 1; k <= kMaxVolumes; ++k) {
    char volume[kPathSize], name[kPathSize];
    if (!ArchiveVolumePath(output.c_str(), k, volume)) break;
    if (listed && names.count(GetPathFileName(volume, name)) == 0) continue;
    if (GetFileFacts(volume).kind != FileKind::Missing && !RemoveFile(volume)) all = 0;
  }
  return all;
}

}  // namespace velna::install
