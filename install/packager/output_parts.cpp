/*
 * Names the files of a setup while it is being written and moves them to their final names.
 * PartPathOf gives the marked name the volumes' names are derived from; CommitParts walks the same
 * numbers under both names and renames each pair.
 */
#include "install/packager/output_parts.h"

#include <stdio.h>
#include <unistd.h>

#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/install_limits.h"
#include "install/common/path_utils.h"
#include "install/common/system_paths.h"
#include "install/packager/packager_workers.h"

namespace velna::install {

namespace {

// File `number` of a setup: 0 the setup itself, else that volume. Windows form.
bool NumberedPath(const std::string& setup, uint32_t number, std::string& out) {
  if (number == 0) {
    out = setup;
    return true;
  }
  char volume[kPathSize];
  if (!ArchiveVolumePath(setup.c_str(), number, volume)) return false;
  out = volume;
  return true;
}

bool SystemForm(const std::string& path, std::string& out) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(path.c_str(), sys, sizeof sys)) return false;
  out = sys;
  return true;
}

}  // namespace

bool PartPathOf(const std::string& output, std::string& part) {
  char folder[kPathSize], name[kPathSize];
  GetPathFolder(output.c_str(), folder);
  GetPathFileName(output.c_str(), name);
  const std::string marked = std::string(fs::kKitMark) + kPartSeparator + name;
  std::string joined = folder;
  // A folder that already ends in a backslash, such as a drive's root, gets no second one; without
  // a folder the marked name stands alone.
  if (!joined.empty() && joined.back() != '\\') joined += '\\';
  joined += marked;
  // A length equal to kPathSize is refused too, as the closing null needs a byte.
  if (joined.size() >= kPathSize) return false;
  part = joined;
  return true;
}

bool CommitParts(const std::string& part, const std::string& output, uint32_t volumes) {
  // The final system paths reached so far, kept so that a later failure can take them back.
  std::vector<std::string> moved;
  bool ok = true;
  // Volumes first, from 1; the setup (number 0) last.
  for (uint32_t i = 1; ok && i <= volumes + 1; ++i) {
    // With 2 volumes `i` runs 1, 2, 3 and the numbers are 1, 2, 0; with none only the setup is
    // moved.
    const uint32_t number = i <= volumes ? i : 0;
    std::string from, to, sys_from, sys_to;
    // rename replaces a file that already has the final name.
    ok = NumberedPath(part, number, from) && NumberedPath(output, number, to) && SystemForm(from, sys_from) &&
         SystemForm(to, sys_to) && ::rename(sys_from.c_str(), sys_to.c_str()) == 0;
    if (ok) moved.push_back(sys_to);
  }
  if (ok) return true;
  for (const std::string& m : moved) ::unlink(m.c_str());
  // Removes what still has a marked name; the moved files were unlinked above.
  DeleteOutputAndVolumes(part);
  return false;
}

}  // namespace velna::install
