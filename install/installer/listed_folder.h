#pragma once
#include <stdint.h>

#include "install/common/install_limits.h"

namespace velna::install {

// The most names of one game file (fs::SameGameName) a folder may hold that the setup takes
// together; a folder that holds more is not written to.
constexpr int kMostSpellings = 8;
constexpr size_t kSpellingSize = 256;

// One folder's names, read once and then kept up to date by the run as it puts files in and
// moves them out, so that a folder of many files is read once, as tar reads it, not once for
// each file it gets. The names are found by the rule a game file's name is found by.
struct ListedFolder {
  char sys[kSystemPathSize];  // the folder listed (system form); empty for none
  char* pool;                 // the names, one behind the other, each with its NUL
  uint32_t pool_used, pool_size;
  uint32_t* slots;  // a name's place in the pool plus one; 0 free, kGoneSlot a name gone
  uint32_t slot_count, slots_taken;
};

// The names the folder `sys_folder` holds for the game file `name`, in the order the folder
// lists them (a name the run put in comes behind those listed), into `found`: their count, or -1
// when the folder cannot be read or holds more than kMostSpellings. A folder other than the one
// listed last is read anew.
int FindSpellings(ListedFolder* listed, const char* sys_folder, const char* name,
                  char (*found)[kSpellingSize]);
// The run put the name `sys_path` in its folder, or took it away: the listing of that folder
// learns of it.
void NoteNameMade(ListedFolder* listed, const char* sys_path);
void NoteNameGone(ListedFolder* listed, const char* sys_path);
// Lets the listing go; the next question reads the folder again.
void ForgetListing(ListedFolder* listed);

}  // namespace velna::install
