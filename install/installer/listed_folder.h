#pragma once
#include <stdint.h>

#include "install/common/install_limits.h"

namespace velna::install {

// The most names of one game file (fs::SameGameName) a folder may hold that the setup takes
// together; a folder that holds more is not written to.
constexpr int kMostSpellings = 8;
constexpr size_t kSpellingSize = 256;

// Places in the pool found by a hash: a place plus one, 0 free, kGoneSlot a name gone.
struct PoolSlots {
  uint32_t* slots;
  uint32_t count, taken;
};
// The names of the folders a run looks into, each folder read the first time it is asked about
// and then kept up to date by the run as it puts names in and moves them out, for the rest of
// the run: a folder of many files, or of many folders, is read once, as tar reads it, not once
// for each file it gets, whatever order the files come in. The names are found by the rule a
// game file's name is found by.
struct ListedFolders {
  // Each folder's path (system form) and each name, one behind the other with its NUL; a name
  // behind its folder's number (4 bytes): the place of the folder's path plus one.
  char* pool;
  uint32_t pool_used, pool_size;
  PoolSlots names;    // by the name's folder and the hash of the name (fs::SameGameNameHash)
  PoolSlots folders;  // by the path
};

// The names the folder `sys_folder` holds for the game file `name`, in the order the folder
// lists them (a name the run put in comes behind those listed), into `found`: their count, or -1
// when the folder cannot be read or holds more than kMostSpellings. A folder not asked about
// before is read now; a missing one holds nothing until the run puts names in.
int FindSpellings(ListedFolders* listed, const char* sys_folder, const char* name,
                  char (*found)[kSpellingSize]);
// The run put the name `sys_path` in its folder, or took it away: the listing of that folder,
// where it has one, learns of it.
void NoteNameMade(ListedFolders* listed, const char* sys_path);
void NoteNameGone(ListedFolders* listed, const char* sys_path);
// Lets the listings go; the next question reads its folder again.
void ForgetListing(ListedFolders* listed);

}  // namespace velna::install
