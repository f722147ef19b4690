/*
 * Walks an open folder by reading the kernel's variable-length directory records into a stack
 * buffer and stepping through them.
 */
#include "install/common/folder_names.h"

#include <dirent.h>

#include "install/common/kernel_calls.h"

namespace velna::install {

int ForEachName(int folder, int (*visit)(void* user, int folder, const char* name, bool is_folder),
                void* user) {
  alignas(dirent64) char names[2048];
  int result = 0;
  // A failed read (-1) ends the loop just as the folder's end (0) does.
  for (ssize_t length; (length = KernelReadFolder(folder, names, sizeof names)) > 0;) {
    for (ssize_t at = 0; at < length;) {
      const dirent64* entry = reinterpret_cast<const dirent64*>(names + at);
      at += entry->d_reclen;
      result |= visit(user, folder, entry->d_name, entry->d_type == DT_DIR);
    }
  }
  return result;
}

}  // namespace velna::install
