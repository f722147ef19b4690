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
constexpr uint32_t kNumberSize = sizeof(uint32_t);  // a name's folder, in front of it

const char* PathAt(const ListedFolders* l, uint32_t place) { return l->pool + (place - 1); }
const char* NameAt(const ListedFolders* l, uint32_t place) { return l->pool + (place - 1) + kNumberSize; }
uint32_t FolderAt(const ListedFolders* l, uint32_t place) {
  uint32_t folder;
  memcpy(&folder, l->pool + (place - 1), sizeof folder);
  return folder;
}

bool Live(uint32_t slot) { return slot != 0 && slot != kGoneSlot; }

// A name's hash within its folder: names of one spelling in two folders lie apart.
uint32_t NameHash(uint32_t folder, const char* name) { return fs::SameGameNameHash(name) ^ (folder * 0x9E3779B1u); }

uint32_t PathHash(const char* path) {
  uint32_t h = 2166136261u;
  for (; *path != '\0'; ++path) h = (h ^ static_cast<unsigned char>(*path)) * 16777619u;
  return h;
}

uint32_t HashAt(const ListedFolders* l, const PoolSlots* t, uint32_t place) {
  return t == &l->names ? NameHash(FolderAt(l, place), NameAt(l, place)) : PathHash(PathAt(l, place));
}

// The free slot (0) where a place of hash `hash` goes, or `count` when every slot is taken: a
// full table is a fault caught here, never a search without end.
uint32_t FreeSlot(const uint32_t* slots, uint32_t count, uint32_t hash) {
  uint32_t at = hash & (count - 1);
  for (uint32_t tried = 0; tried < count; ++tried, at = (at + 1) & (count - 1)) {
    if (slots[at] == 0) return at;
  }
  return count;
}

// Room for one more place in the table (at most half of its slots taken, the gone counted).
bool MakeRoom(const ListedFolders* l, PoolSlots* t) {
  if (2 * (t->taken + 1) <= t->count) return true;
  uint32_t live = 0;
  for (uint32_t i = 0; i < t->count; ++i) live += Live(t->slots[i]) ? 1 : 0;
  uint32_t count = 64;
  while (count < 4 * (live + 1)) count *= 2;
  uint32_t* slots = static_cast<uint32_t*>(calloc(count, sizeof *slots));
  if (slots == nullptr) return false;
  // Only the names the folders hold: a gone one has no name to carry.
  for (uint32_t i = 0; i < t->count; ++i) {
    if (Live(t->slots[i])) slots[FreeSlot(slots, count, HashAt(l, t, t->slots[i]))] = t->slots[i];
  }
  free(t->slots);
  t->slots = slots;
  t->count = count;
  t->taken = live;
  return true;
}

// Puts `text` (behind the folder's number, unless 0) in the pool and its place in the table;
// the place plus one, or 0 when there is no room.
uint32_t Add(ListedFolders* l, PoolSlots* t, uint32_t folder, const char* text) {
  const uint32_t head = folder != 0 ? kNumberSize : 0, length = head + static_cast<uint32_t>(strlen(text)) + 1;
  if (l->pool_used + length > l->pool_size) {
    uint32_t size = l->pool_size != 0 ? l->pool_size : 4096;
    while (l->pool_used + length > size) {
      if (size > 0x40000000u) return 0;
      size *= 2;
    }
    char* pool = static_cast<char*>(realloc(l->pool, size));
    if (pool == nullptr) return 0;
    l->pool = pool;
    l->pool_size = size;
  }
  if (!MakeRoom(l, t)) return 0;
  const uint32_t place = l->pool_used + 1;
  memcpy(l->pool + l->pool_used, &folder, head);
  memcpy(l->pool + l->pool_used + head, text, length - head);
  l->pool_used += length;
  t->slots[FreeSlot(t->slots, t->count, HashAt(l, t, place))] = place;
  ++t->taken;
  return place;
}

// The slots a place of hash `hash` may be in, from its own on to the first free one (a gone
// name's keeps the way open to those behind it); each slot once at most.
struct Probe {
  uint32_t at, tried;
};
Probe FirstSlot(const PoolSlots* t, uint32_t hash) { return {hash & (t->count - 1), 0}; }
bool MoreSlots(const PoolSlots* t, const Probe& p) { return p.tried < t->count && t->slots[p.at] != 0; }
void NextSlot(const PoolSlots* t, Probe* p) {
  p->at = (p->at + 1) & (t->count - 1);
  ++p->tried;
}

// The number of the folder listed as `sys_folder`, or 0 when it is not.
uint32_t FolderNumber(const ListedFolders* l, const char* sys_folder) {
  if (l->folders.count == 0) return 0;
  for (Probe p = FirstSlot(&l->folders, PathHash(sys_folder)); MoreSlots(&l->folders, p); NextSlot(&l->folders, &p)) {
    if (strcmp(PathAt(l, l->folders.slots[p.at]), sys_folder) == 0) return l->folders.slots[p.at];
  }
  return 0;
}

struct Reading {
  ListedFolders* listed;
  uint32_t folder;
  bool failed;
};

int ListName(void* user, int, const char* name, bool) {
  Reading* r = static_cast<Reading*>(user);
  if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && Add(r->listed, &r->listed->names, r->folder, name) == 0)
    r->failed = true;
  return 0;
}

// The number of the folder's listing, read now unless it was read before; 0 when it cannot be.
uint32_t Read(ListedFolders* l, const char* sys_folder) {
  uint32_t folder = FolderNumber(l, sys_folder);
  if (folder != 0) return folder;
  // A folder not made yet holds nothing: the run notes each name it puts there.
  const int fd = open(sys_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) return 0;
  folder = Add(l, &l->folders, 0, sys_folder);
  Reading reading{l, folder, folder == 0};
  if (fd >= 0) {
    if (folder != 0) ForEachName(fd, ListName, &reading);
    close(fd);
  }
  // A folder half read is no listing: all go, and are read again when asked.
  if (reading.failed || !MakeRoom(l, &l->names)) {
    ForgetListing(l);
    return 0;
  }
  return folder;
}

// The number of the folder `sys_path` is in where it is listed (0 when it is not), and its name.
uint32_t ListedFolderOf(const ListedFolders* l, const char* sys_path, const char** name) {
  const char* slash = strrchr(sys_path, '/');
  char sys_folder[kSystemPathSize];
  const size_t length = slash != nullptr ? static_cast<size_t>(slash - sys_path) : 0;
  if (slash == nullptr || slash[1] == '\0' || length >= sizeof sys_folder) return 0;
  memcpy(sys_folder, sys_path, length);
  strcpy(sys_folder + length, length == 0 ? "/" : "");
  *name = slash + 1;
  return FolderNumber(l, sys_folder);
}

// The slot of the very name in the folder, or the slot count when it is not listed.
uint32_t SlotOf(const ListedFolders* l, uint32_t folder, const char* name) {
  const PoolSlots* t = &l->names;
  for (Probe p = FirstSlot(t, NameHash(folder, name)); MoreSlots(t, p); NextSlot(t, &p)) {
    if (Live(t->slots[p.at]) && FolderAt(l, t->slots[p.at]) == folder && strcmp(NameAt(l, t->slots[p.at]), name) == 0)
      return p.at;
  }
  return t->count;
}

}  // namespace

int FindSpellings(ListedFolders* listed, const char* sys_folder, const char* name,
                  char (*found)[kSpellingSize]) {
  const uint32_t folder = Read(listed, sys_folder);
  if (folder == 0) return -1;
  const PoolSlots* t = &listed->names;
  uint32_t places[kMostSpellings];
  int count = 0;
  for (Probe p = FirstSlot(t, NameHash(folder, name)); MoreSlots(t, p); NextSlot(t, &p)) {
    const uint32_t place = t->slots[p.at];
    if (!Live(place) || FolderAt(listed, place) != folder || !fs::SameGameName(NameAt(listed, place), name)) continue;
    if (count == kMostSpellings || strlen(NameAt(listed, place)) >= kSpellingSize) return -1;
    // In the folder's order: by their places in the pool.
    int i = count++;
    for (; i > 0 && places[i - 1] > place; --i) places[i] = places[i - 1];
    places[i] = place;
  }
  for (int i = 0; i < count; ++i) strcpy(found[i], NameAt(listed, places[i]));
  return count;
}

void NoteNameMade(ListedFolders* listed, const char* sys_path) {
  const char* name;
  const uint32_t folder = ListedFolderOf(listed, sys_path, &name);
  if (folder == 0 || SlotOf(listed, folder, name) != listed->names.count) return;
  if (Add(listed, &listed->names, folder, name) == 0) ForgetListing(listed);
}

void NoteNameGone(ListedFolders* listed, const char* sys_path) {
  const char* name;
  const uint32_t folder = ListedFolderOf(listed, sys_path, &name);
  if (folder == 0) return;
  const uint32_t at = SlotOf(listed, folder, name);
  if (at != listed->names.count) listed->names.slots[at] = kGoneSlot;
}

void ForgetListing(ListedFolders* listed) {
  free(listed->pool);
  free(listed->names.slots);
  free(listed->folders.slots);
  memset(listed, 0, sizeof *listed);
}

}  // namespace velna::install
