#pragma once
#include <stdint.h>
#include <zlib.h>

#include "install/archive/archive_format.h"
#include "install/common/install_limits.h"

namespace velna::install {

// Asked before volume `number` (1..255) is opened: 0 goes on, anything else gives up. It may
// show a box (insert the next disk) on the reading thread.
typedef int (*VolumeCallback)(void* user, uint32_t number);

// One current entry described for the caller; `name` points into the reader and is valid
// until the next entry.
struct ArchiveEntryHeader {
  const char* name;
  uint32_t size;  // uncompressed bytes still to come; the full size before any read
  uint32_t time_stamp;
  uint32_t version_ms, version_ls;
};

struct ArchiveReader {
  char path[kPathSize];
  uint32_t total, volume_size;
  uint8_t volume_count;
  uint32_t entry_count;
  uint8_t volume_index;
  int file;
  uint32_t entry_index;
  bool extracting, header_read;
  uint32_t crc, remaining_uncompressed, remaining_compressed, stored_crc;
  uint32_t time_stamp, version_ms, version_ls;
  uint8_t name_length;
  char name[kMaxEntryName + 1];
  unsigned char* buffer;  // inflate input, kArchiveBufferSize
  z_stream stream;
  bool stream_ready;
  bool stream_ended;
  VolumeCallback callback;
  void* callback_user;
  // The position of the next byte of the current file, tracked here; small reads (headers)
  // come from a read-ahead cache.
  uint64_t position;
  unsigned char cache[4096];
  uint32_t cache_at, cache_length;
  // A volume that is there but is no regular file (a link, a FIFO): its path (system form).
  char refused[kSystemPathSize];
};

// Opens the setup file at `offset` (the stub's size) and checks its header against the file:
// magic, volume size, volume count, total and entry count must agree. None otherwise. With
// `held` (a system path "/proc/self/fd/N" of the setup file this process holds, or empty) the
// setup is read through it; its name then only finds the further volumes.
ArchiveReader* ArchiveOpen(const char* setup_path, uint32_t offset, const char* held = "");
// The callback belongs to the reader. Without one, volumes are opened without asking.
// -1 for none.
int ArchiveSetVolumeCallback(ArchiveReader* r, VolumeCallback callback, void* user);
int ArchiveReadEntryHeader(ArchiveReader* r, ArchiveEntryHeader* header);
int ArchiveBeginExtract(ArchiveReader* r);
// Bytes produced into `buffer` (all of this call's), 0 when the entry is complete, -1 on failure.
int32_t ArchiveRead(ArchiveReader* r, void* buffer, uint32_t length);
// Succeeds only at the end of the entry's deflate stream, with all its bytes read and its
// CRC-32 as stored.
int ArchiveEndExtract(ArchiveReader* r);
// 0, -2 when there is no further entry, -1 on failure.
int ArchiveNextEntry(ArchiveReader* r);
int ArchiveClose(ArchiveReader* r);
// Walks every entry header of the setup from the first to the last the header counts, through
// the volumes that are there (the setup itself read as ArchiveOpen reads it): 1 when the
// entries end exactly at the header's total, 0 when they do not (a damaged header or entry, or
// a volume that is no regular file: its path, system form, then in `refused`, kSystemPathSize,
// else ""; left as it is when the setup cannot be opened), -1 when a missing volume leaves it
// open.
int ArchiveCheckEntries(const char* setup_path, uint32_t offset, char* refused,
                        const char* held = "");

// The steps the layout depends on: every byte passes the volume check.
int ArchiveGetByte(ArchiveReader* r, unsigned char* byte);
int ArchiveGetLong(ArchiveReader* r, uint32_t* value);
int ArchiveGetBytes(ArchiveReader* r, void* out, uint32_t count);
int ArchiveNextVolume(ArchiveReader* r);

}  // namespace velna::install
