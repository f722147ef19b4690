#pragma once
#include "install/common/install_limits.h"
#include "install/installer/listed_folder.h"

namespace velna::install {

// The installed files that the game takes for `target` (Windows form) under another spelling
// (another letter case, blanks or dots at its end: fs::SameGameName): every name of its folder
// that the rule calls the same but the target's own, in Windows form into `others`, in the
// order the folder lists them; folders among them. Their count, or -1 when the folder cannot
// be read or holds more than kMostSpellings of the name. A setup replaces each such file (or
// folder) as it replaces one of the very name: one left beside the new one could stay the one
// the game opens.
// A name the volume itself takes for the target's very entry (a volume that takes names without
// regard to case, exFAT or a casefolded folder: the target's name stands though the folder lists
// it only under another spelling, and the file system gives both one inode, or the two differ
// only in letter case) is no other file: it is the target, replaced as the target is, never moved
// aside after it (which would take the new file); its spelling goes to `same` (kPathSize, empty
// for none) when asked for.
int FindOtherSpellings(ListedFolders* listed, const char* target, char (*others)[kPathSize],
                       char* same = nullptr);

// Each name on the way from the folder `base` to `target` (both Windows form, kPathSize) takes
// the form the game keeps it in (fs::KeptName: no blanks or dots at its end), and each folder on
// the way that stands under another spelling that the game takes for it takes that spelling:
// the setup fills the folder the game reads, never a second one beside it, and makes no name
// the game could not find again. `target` stays as it was where the changed path would not fit.
// The folders on the way are looked into through `listed`. 0 when a folder on the way cannot be
// read or holds more than kMostSpellings of a name on it (and the target stays as it was).
int TakeInstalledFolderSpellings(ListedFolders* listed, const char* base, char* target);

// A file (a regular one) that stands, under the name or any spelling the game takes for it,
// where a folder on the way from `base` to `target` is to be made (after
// TakeInstalledFolderSpellings), in Windows form into `file` (kPathSize): the folder the game
// now has replaces the file it had. 1 when there is one, 0 when there is none, -1 when the folder
// it would be in cannot be read or holds more than kMostSpellings of its name.
int FindFileOnFolderWay(ListedFolders* listed, const char* base, const char* target, char* file);

}  // namespace velna::install
