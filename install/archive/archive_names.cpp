/*
 * Vets the entry names of an install archive and derives volume file names from the setup path.
 */
#include <stdio.h>
#include <string.h>

#include "install/archive/archive_format.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"

namespace velna::install {

int ArchiveNameIsSafe(const char* name, size_t length) {
  if (name == nullptr || length == 0 || length > kMaxEntryName) return 0;
  if (memchr(name, '\0', length) != nullptr || memchr(name, '/', length) != nullptr ||
      memchr(name, ':', length) != nullptr || name[0] == '\\')
    return 0;
  size_t start = 0;
  while (start <= length) {
    const char* sep = static_cast<const char*>(memchr(name + start, '\\', length - start));
    const size_t end = sep != nullptr ? static_cast<size_t>(sep - name) : length;
    const size_t n = end - start;
    if ((n == 1 && name[start] == '.') || (n == 2 && name[start] == '.' && name[start + 1] == '.'))
      return 0;
    start = end + 1;
  }
  return 1;
}

int ArchiveVolumePath(const char* setup_path, uint32_t number, char* out) {
  if (number < 1 || number > kMaxVolumes) return 0;
  // The range check above keeps the number to three digits, so 7 gives .007 and the text fits.
  char extension[8];
  snprintf(extension, sizeof extension, ".%03u", number);
  CopyBounded(kPathSize, out, setup_path);
  ReplaceExtension(out, extension);
  // A setup path without an extension keeps its name, and its volumes would be itself.
  return strcmp(out, setup_path) != 0 ? 1 : 0;
}

}  // namespace velna::install
