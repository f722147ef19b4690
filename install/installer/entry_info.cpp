/*
 * Fills the same record from the archive reader's current entry or from a file on disk, with local
 * times in both, so that the two can be compared field by field.
 */
#include "install/installer/entry_info.h"

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/file_version.h"
#include "install/common/string_utils.h"
#include "install/installer/extract_entry.h"

namespace velna::install {

int GetEntryInfo(InstallerState* state, ArchiveEntryInfo* info) {
  ArchiveEntryHeader header;
  // On failure `info` is left untouched.
  if (ArchiveReadEntryHeader(state->reader, &header) != 0) return 0;
  CopyBounded(kPathSize, info->name, header.name);
  info->size = header.size;
  info->time = DosTimeToLocal(header.time_stamp);
  info->version_ms = header.version_ms;
  info->version_ls = header.version_ls;
  return 1;
}

int IsCurrentEntry(InstallerState* state, const char* name) {
  ArchiveEntryInfo info;
  // The name is compared after a successful read, as `info` is uninitialised before it.
  return GetEntryInfo(state, &info) && Cp949EqualsNoCase(info.name, name) ? 1 : 0;
}

// The caller sets `info->name` first; it is the input and stays unchanged. A folder of that name
// counts as no file.
int GetExistingFileInfo(ArchiveEntryInfo* info) {
  const FileFacts facts = GetFileFacts(info->name, true);
  if (facts.kind != FileKind::File) return 0;
  info->size = static_cast<uint32_t>(facts.size);
  info->time = facts.last_write;
  FileVersion version;
  ReadFileVersion(info->name, &version);
  info->version_ms = version.ms;
  info->version_ls = version.ls;
  return 1;
}

}  // namespace velna::install
