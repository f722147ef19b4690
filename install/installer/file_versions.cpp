#include "install/installer/file_versions.h"

#include "install/common/file_version.h"

namespace velna::install {

int CompareVersions(uint32_t a_ms, uint32_t a_ls, uint32_t b_ms, uint32_t b_ls) {
  if (a_ms == kNoVersion || a_ls == kNoVersion || b_ms == kNoVersion || b_ls == kNoVersion)
    return 0;
  // A signed difference would put major 0x8000 before major 0.
  if (a_ms != b_ms) return a_ms < b_ms ? -1 : 1;
  if (a_ls != b_ls) return a_ls < b_ls ? -1 : 1;
  return 0;
}

}  // namespace velna::install
