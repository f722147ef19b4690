#include "install/installer/listed_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "install/common/folder_names.h"
#include "platform/fs/same_name.h"

namespace velna::install {
namespace {

constexpr uint32_t kGoneSlot = 0xFFFFFFFFu;

const char* NameAt(const ListedFolder* l, uint32_t slot) { return l->pool + (l->slots[slot] - 1); }

bool Live(const ListedFolder* l, uint32_t slot) { return l->slots[slot] != 0 && l->slots[slot] != kGoneSlot; }

// Room for one more name in the slots (at most half of them taken, the gone counted).
bool MakeRoom(ListedFolder* l) {
  if (2 * (l->slots_taken + 1) <= l->slot_count) return true;
  uint32_t live = 0;
  for (uint32_t i = 0; i < l->slot_count; ++i) live += Live(l, i) ? 1 : 0;
  uint32_t count = 64;
  while (count < 4 * (live + 1)) count *= 2;
  uint32_t* slots = static_cast<uint32_t*>(calloc(count, sizeof *slots));
  if (slots == nullptr) return false;
  for (uint32_t i = 0; i < l->slot_count; ++i) {
    if (!Live(l, i)) continue;
    uint32_t at = fs::SameGameNameHash(NameAt(l, i)) & (count - 1);
    while (slots[at] != 0) at = (at + 1) & (count - 1);
    slots[at] = l->slots[i];
  }
  free(l->slots);
  l->slots = slots;
  l->slot_count = count;
  l->slots_taken = live;
  return true;
}

bool AddName(ListedFolder* l, const char* name) {
  const uint32_t length = static_cast<uint32_t>(strlen(name)) + 1;
  if (l->pool_used + length > l->pool_size) {
    uint32_t size = l->pool_size != 0 ? l->pool_size : 4096;
    while (l->pool_used + length > size) size *= 2;
    char* pool = static_cast<char*>(realloc(l->pool, size));
    if (pool == nullptr) return false;
    l->pool = pool;
    l->pool_size = size;
  }
  if (!MakeRoom(l)) return false;
  memcpy(l->pool + l->pool_used, name, length);
  uint32_t at = fs::SameGameNameHash(name) & (l->slot_count - 1);
  while (l->slots[at] != 0) at = (at + 1) & (l->slot_count - 1);
  l->slots[at] = l->pool_used + 1;
  l->pool_used += length;
  ++l->slots_taken;
  return true;
}

struct Reading {
  ListedFolder* listed;
  bool failed;
};

int ListName(void* user, int, const char* name, bool) {
  Reading* r = static_cast<Reading*>(user);
  if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && !AddName(r->listed, name)) r->failed = true;
  return 0;
}

// The folder's names, read now unless they are the ones read last.
bool Read(ListedFolder* l, const char* sys_folder) {
  if (l->sys[0] != '\0' && strcmp(l->sys, sys_folder) == 0) return true;
  ForgetListing(l);
  if (strlen(sys_folder) >= sizeof l->sys) return false;
  // A folder not made yet holds nothing: the run notes each name it puts there.
  const int folder = open(sys_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 && errno != ENOENT) return false;
  Reading reading{l, false};
  if (folder >= 0) {
    ForEachName(folder, ListName, &reading);
    close(folder);
  }
  if (reading.failed || !MakeRoom(l)) {
    ForgetListing(l);
    return false;
  }
  strcpy(l->sys, sys_folder);
  return true;
}

// Whether `sys_path` is a name of the folder listed; its name then in `name`.
bool InListed(const ListedFolder* l, const char* sys_path, const char** name) {
  const size_t length = strlen(l->sys);
  if (l->sys[0] == '\0' || strncmp(sys_path, l->sys, length) != 0) return false;
  const char* rest = sys_path + length;
  if (length > 1) {
    if (*rest != '/') return false;
    ++rest;
  }
  if (*rest == '\0' || strchr(rest, '/') != nullptr) return false;
  *name = rest;
  return true;
}

// The slot of the very name, or the slot count when it is not listed.
uint32_t SlotOf(const ListedFolder* l, const char* name) {
  for (uint32_t at = fs::SameGameNameHash(name) & (l->slot_count - 1); l->slots[at] != 0;
       at = (at + 1) & (l->slot_count - 1)) {
    if (Live(l, at) && strcmp(NameAt(l, at), name) == 0) return at;
  }
  return l->slot_count;
}

}  // namespace

int FindSpellings(ListedFolder* listed, const char* sys_folder, const char* name,
                  char (*found)[kSpellingSize]) {
  if (!Read(listed, sys_folder)) return -1;
  uint32_t places[kMostSpellings];
  int count = 0;
  for (uint32_t at = fs::SameGameNameHash(name) & (listed->slot_count - 1); listed->slots[at] != 0;
       at = (at + 1) & (listed->slot_count - 1)) {
    if (!Live(listed, at) || !fs::SameGameName(NameAt(listed, at), name)) continue;
    if (count == kMostSpellings || strlen(NameAt(listed, at)) >= kSpellingSize) return -1;
    // In the folder's order: by their places in the pool.
    int i = count++;
    for (; i > 0 && places[i - 1] > listed->slots[at]; --i) places[i] = places[i - 1];
    places[i] = listed->slots[at];
  }
  for (int i = 0; i < count; ++i) strcpy(found[i], listed->pool + (places[i] - 1));
  return count;
}

void NoteNameMade(ListedFolder* listed, const char* sys_path) {
  const char* name;
  if (!InListed(listed, sys_path, &name) || SlotOf(listed, name) != listed->slot_count) return;
  if (!AddName(listed, name)) ForgetListing(listed);
}

void NoteNameGone(ListedFolder* listed, const char* sys_path) {
  const char* name;
  if (!InListed(listed, sys_path, &name)) return;
  const uint32_t at = SlotOf(listed, name);
  if (at != listed->slot_count) listed->slots[at] = kGoneSlot;
}

void ForgetListing(ListedFolder* listed) {
  free(listed->pool);
  free(listed->slots);
  memset(listed, 0, sizeof *listed);
}

}  // namespace velna::install
