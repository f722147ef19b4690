#pragma once
#include "install/common/install_limits.h"

namespace velna::install {

// The file in the folder of `target` (Windows form) that the game takes for it under another
// spelling (another letter case, blanks or dots at its end: fs::SameGameName), in Windows form
// into `other` (kPathSize). 1 when there is one (anything but a folder) and nothing stands at
// the very name; 0 otherwise. A setup replaces such a file as it replaces one of the very name:
// left beside the new one it would stay the one the game opens.
int FindOtherSpelling(const char* target, char* other);

// Each folder on the way from the folder `base` to `target` (both Windows form, kPathSize) that
// is missing under the spelling shipped but stands under another that the game takes for it
// takes that spelling in `target`: the setup fills the folder the game reads, never a second
// one beside it. `target` stays as it was where the changed path would not fit.
void TakeInstalledFolderSpellings(const char* base, char* target);

}  // namespace velna::install
