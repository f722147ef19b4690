#pragma once
#include <stdint.h>
#include <zlib.h>

#include "install/archive/archive_format.h"
#include "install/common/install_limits.h"

namespace velna::install {

// Why a writer operation failed, for the builder's message.
enum class ArchiveError { None, Io, State, Name, Zlib, TooManyVolumes, TooLarge };

// One build's writer: created behind the stub, filled entry by entry, finished once.
struct ArchiveWriter {
  char path[kPathSize];
  uint32_t total;        // the header's total so far
  uint32_t volume_size;  // V
  uint8_t volume_index;  // of the file being written
  int32_t entry_count;
  int file;
  uint32_t header_position;
  uint8_t patch_volume;
  uint32_t patch_position;
  bool entry_open;
  uint32_t crc;
  uint32_t time_stamp, version_ms, version_ls;
  uint8_t name_length;
  unsigned char* buffer;  // deflate output, kArchiveBufferSize
  uint32_t pending;
  z_stream stream;
  bool stream_ready;
  // Positions are tracked here rather than asked of the file; header bytes gather in a small
  // cache so they cost no system call each.
  uint64_t position;  // in the current file
  uint64_t uncompressed;
  unsigned char cache[4096];
  uint32_t cache_length;
  uint64_t cache_start;  // file position of cache[0]
  bool failed;           // an entry could not be ended; only ArchiveFinish remains
  ArchiveError error;    // the last failure's reason
};

// Opens the setup file (already holding the stub) and writes the placeholder header at its
// end. None on failure, or for a volume size of 0.
ArchiveWriter* ArchiveCreate(const char* setup_path, uint32_t stub_size, uint32_t volume_size);
int ArchiveBeginEntry(ArchiveWriter* w, const char* name, uint32_t time_stamp, uint32_t version_ms,
                      uint32_t version_ls);
int ArchiveWrite(ArchiveWriter* w, const void* data, uint32_t length);
int ArchiveEndEntry(ArchiveWriter* w);
// Patches the header, closes the file and frees the writer, whatever the outcome.
int ArchiveFinish(ArchiveWriter* w);

// The steps the layout depends on: every byte passes the volume check, so a boundary may cut
// any header; patches follow the same cut.
int ArchivePutByte(ArchiveWriter* w, unsigned char byte);
int ArchivePutLong(ArchiveWriter* w, uint32_t value);
int ArchivePutName(ArchiveWriter* w, const char* name, uint8_t length);
int ArchiveNewVolume(ArchiveWriter* w);
int ArchiveFlushBuffer(ArchiveWriter* w);
int ArchivePatchByte(ArchiveWriter* w, unsigned char byte);
int ArchivePatchLong(ArchiveWriter* w, uint32_t value);

}  // namespace velna::install
