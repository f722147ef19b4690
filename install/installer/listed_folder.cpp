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

// The free slot (0) where a name of hash `hash` goes, or `count` when every slot is taken: a
// full table is a fault caught here, never a search without end.
uint32_t FreeSlot(const uint32_t* slots, uint32_t count, uint32_t hash) {
  uint32_t at = hash & (count - 1);
  for (uint32_t tried = 0; tried < count; ++tried, at = (at + 1) & (count - 1)) {
    if (slots[at] == 0) return at;
  }
  return count;
}

// Room for one more name in the slots (at most half of them taken, the gone counted).
bool MakeRoom(ListedFolder* l) {
  if (2 * (l->slots_taken + 1) <= l->slot_count) return true;
  uint32_t live = 0;
  for (uint32_t i = 0; i < l->slot_count; ++i) live += Live(l, i) ? 1 : 0;
  uint32_t count = 64;
  while (count < 4 * (live + 1)) count *= 2;
  uint32_t* slots = static_cast<uint32_t*>(calloc(count, sizeof *slots));
  if (slots == nullptr) return false;
  // Only the names the folder holds: a gone one has no name to carry.
  for (uint32_t i = 0; i < l->slot_count; ++i) {
    if (Live(l, i)) slots[FreeSlot(slots, count, fs::SameGameNameHash(NameAt(l, i)))] = l->slots[i];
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
  const uint32_t at = FreeSlot(l->slots, l->slot_count, fs::SameGameNameHash(name));
  if (at == l->slot_count) return false;
  memcpy(l->pool + l->pool_used, name, length);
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

// The slots a name of hash `hash` may be in, from its own on to the first free one (a gone
// name's keeps the way open to those behind it); each slot once at most.
struct Probe {
  uint32_t at, tried;
};
Probe FirstSlot(const ListedFolder* l, uint32_t hash) { return {hash & (l->slot_count - 1), 0}; }
bool MoreSlots(const ListedFolder* l, const Probe& p) { return p.tried < l->slot_count && l->slots[p.at] != 0; }
void NextSlot(const ListedFolder* l, Probe* p) {
  p->at = (p->at + 1) & (l->slot_count - 1);
  ++p->tried;
}

// The slot of the very name, or the slot count when it is not listed.
uint32_t SlotOf(const ListedFolder* l, const char* name) {
  for (Probe p = FirstSlot(l, fs::SameGameNameHash(name)); MoreSlots(l, p); NextSlot(l, &p)) {
    if (Live(l, p.at) && strcmp(NameAt(l, p.at), name) == 0) return p.at;
  }
  return l->slot_count;
}

}  // namespace

int FindSpellings(ListedFolder* listed, const char* sys_folder, const char* name,
                  char (*found)[kSpellingSize]) {
  if (!Read(listed, sys_folder)) return -1;
  uint32_t places[kMostSpellings];
  int count = 0;
  for (Probe p = FirstSlot(listed, fs::SameGameNameHash(name)); MoreSlots(listed, p); NextSlot(listed, &p)) {
    const uint32_t at = p.at;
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
