// The installer stub. The wizard, extraction and registration of the installer are not built
// yet: this placeholder opens the setup file it heads, tells how many entries the install
// archive holds, and ends with 1.
#include <stdio.h>
#include <unistd.h>

#include "install/archive/archive_format.h"
#include "install/archive/archive_reader.h"
#include "install/common/install_limits.h"
#include "install/common/system_paths.h"

using namespace velna::install;

int main() {
  char self[kSystemPathSize];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) self[n] = '\0';
  char setup[kPathSize];
  if (n <= 0 || !FromSystemPath(self, setup)) {
    fputs("vlninst10: cannot name its own setup file\n", stderr);
    return 1;
  }
  ArchiveReader* reader = ArchiveOpen(setup, StubSize);
  if (reader == nullptr) {
    fputs("vlninst10: this file holds no readable install archive\n", stderr);
    return 1;
  }
  printf("vlninst10: the installer is not built yet; this setup holds %lu entries\n",
         static_cast<unsigned long>(reader->entry_count));
  ArchiveClose(reader);
  return 1;
}
