#include "install/archive/archive_reader.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/binary_file.h"
#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// The smallest entry: its header, a one-byte name and the two bytes of an empty deflate stream.
constexpr uint64_t kSmallestEntry = kEntryHeaderSize + 1 + 2;

uint64_t StreamPosition(const ArchiveReader* r) {
  return static_cast<uint64_t>(r->volume_index) * r->volume_size + r->position;
}

// The size volume `index` must have: V for all but the last, the rest of the total for that.
uint64_t VolumeLength(const ArchiveReader* r, uint32_t index) {
  if (index + 1u < r->volume_count) return r->volume_size;
  return r->total - static_cast<uint64_t>(index) * r->volume_size;
}

void DropCache(ArchiveReader* r) {
  r->cache_at = 0;
  r->cache_length = 0;
}

// A volume opened to read: a regular file only, never a wait (a FIFO's open would wait for a
// writer for good), never through a link. One that is there but cannot be had so is noted.
int OpenVolumeFile(ArchiveReader* r, const char* path) {
  char* sys = r->refused;  // the path stays there only when refused
  if (!ToSystemPath(path, sys, sizeof r->refused)) return -1;
  // The name of a descriptor this process holds is the system's link to a file it opened
  // itself (refusing a link there): followed, as no other link is.
  const int no_link = IsHeldDescriptorPath(sys) ? 0 : O_NOFOLLOW;
  const int fd = OpenRegularOrSetAside(sys, O_RDONLY | no_link, false);
  struct stat st;
  if (fd >= 0 || KernelLinkStat(sys, &st) != 0) sys[0] = '\0';
  return fd;
}

// Opens volume `index` (the setup file for 0) after asking the callback, and checks its size.
int OpenVolume(ArchiveReader* r, uint32_t index) {
  CloseFile(r->file);
  r->file = -1;
  DropCache(r);
  if (index >= r->volume_count) return -1;
  if (index > 0 && r->callback != nullptr && r->callback(r->callback_user, index) != 0) return -1;
  char path[kPathSize];
  if (index == 0) {
    CopyBounded(kPathSize, path, r->path);
  } else if (!ArchiveVolumePath(r->path, index, path)) {
    return -1;
  }
  const int fd = OpenVolumeFile(r, path);
  struct stat st;
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) != VolumeLength(r, index)) {
    CloseFile(fd);
    return -1;
  }
  r->file = fd;
  r->volume_index = static_cast<uint8_t>(index);
  r->position = 0;
  return 0;
}

// Reads up to `count` bytes of the current file; the number read, 0 at its end, -1 on error.
int64_t ReadSome(int fd, void* out, uint32_t count) {
  for (;;) {
    const ssize_t n = KernelRead(fd, out, count);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

int ReadHeader(ArchiveReader* r) {
  if (r->header_read) return 0;
  unsigned char magic[4];
  if (ArchiveGetBytes(r, magic, 4) != 0 || memcmp(magic, kEntryMagic, 4) != 0) return -1;
  uint32_t uncompressed = 0, compressed = 0;
  if (ArchiveGetLong(r, &uncompressed) != 0 || ArchiveGetLong(r, &compressed) != 0 ||
      ArchiveGetLong(r, &r->stored_crc) != 0 || ArchiveGetLong(r, &r->time_stamp) != 0 ||
      ArchiveGetLong(r, &r->version_ms) != 0 || ArchiveGetLong(r, &r->version_ls) != 0 ||
      ArchiveGetByte(r, &r->name_length) != 0 || ArchiveGetBytes(r, r->name, r->name_length) != 0)
    return -1;
  r->name[r->name_length] = '\0';
  if (!ArchiveNameIsSafe(r->name, r->name_length)) return -1;
  // The data must lie inside the archive the header described.
  if (compressed > r->total - StreamPosition(r)) return -1;
  r->remaining_uncompressed = uncompressed;
  r->remaining_compressed = compressed;
  r->header_read = true;
  return 0;
}

// Feeds the inflate stream its next block of compressed bytes when it has none.
int Refill(ArchiveReader* r) {
  if (r->stream.avail_in > 0 || r->remaining_compressed == 0) return 0;
  const uint32_t n =
      r->remaining_compressed < kArchiveBufferSize ? r->remaining_compressed : kArchiveBufferSize;
  if (ArchiveGetBytes(r, r->buffer, n) != 0) return -1;
  r->remaining_compressed -= n;
  r->stream.next_in = r->buffer;
  r->stream.avail_in = n;
  return 0;
}

}  // namespace

int ArchiveGetByte(ArchiveReader* r, unsigned char* byte) { return ArchiveGetBytes(r, byte, 1); }

int ArchiveGetLong(ArchiveReader* r, uint32_t* value) {
  unsigned char bytes[4];
  if (ArchiveGetBytes(r, bytes, 4) != 0) return -1;
  *value = Le32(bytes);
  return 0;
}

int ArchiveGetBytes(ArchiveReader* r, void* out, uint32_t count) {
  unsigned char* at = static_cast<unsigned char*>(out);
  while (count > 0) {
    if (r->file < 0) return -1;
    if (r->position >= r->volume_size && ArchiveNextVolume(r) != 0) return -1;
    const uint64_t room = r->volume_size - r->position;
    uint32_t n = static_cast<uint32_t>(count < room ? count : room);
    if (r->cache_at < r->cache_length) {
      const uint32_t cached = r->cache_length - r->cache_at;
      if (n > cached) n = cached;
      memcpy(at, r->cache + r->cache_at, n);
      r->cache_at += n;
    } else if (n >= sizeof r->cache) {
      if (!ReadExact(r->file, at, n)) return -1;
    } else {
      const uint32_t want = static_cast<uint32_t>(room < sizeof r->cache ? room : sizeof r->cache);
      const int64_t got = ReadSome(r->file, r->cache, want);
      if (got <= 0) return -1;
      r->cache_at = 0;
      r->cache_length = static_cast<uint32_t>(got);
      continue;
    }
    r->position += n;
    at += n;
    count -= n;
  }
  return 0;
}

int ArchiveNextVolume(ArchiveReader* r) {
  if (r->volume_index + 1u >= r->volume_count) return -1;
  return OpenVolume(r, r->volume_index + 1u);
}

ArchiveReader* ArchiveOpen(const char* setup_path, uint32_t offset, const char* held) {
  if (setup_path == nullptr) return nullptr;
  ArchiveReader* r = static_cast<ArchiveReader*>(malloc(sizeof(ArchiveReader)));
  if (r != nullptr) memset(r, 0, sizeof *r);
  if (r == nullptr) return nullptr;
  r->buffer = static_cast<unsigned char*>(malloc(kArchiveBufferSize));
  CopyBounded(kPathSize, r->path, setup_path);
  r->file = held != nullptr && held[0] != '\0' ? OpenRegularOrSetAside(held, O_RDONLY, false)
                                                : OpenVolumeFile(r, setup_path);
  struct stat st;
  bool ok = r->buffer != nullptr && r->file >= 0 && fstat(r->file, &st) == 0 &&
            S_ISREG(st.st_mode) && KernelSeek(r->file, offset, SEEK_SET) == static_cast<off_t>(offset);
  r->position = offset;
  // The header lies in the setup file whatever V is.
  r->volume_size = kSingleFile;
  r->volume_count = 1;
  unsigned char magic[4];
  uint32_t volume_size = 0;
  ok = ok && ArchiveGetBytes(r, magic, 4) == 0 && memcmp(magic, kArchiveMagic, 4) == 0 &&
       ArchiveGetLong(r, &r->total) == 0 && ArchiveGetLong(r, &volume_size) == 0 &&
       ArchiveGetByte(r, &r->volume_count) == 0 && ArchiveGetLong(r, &r->entry_count) == 0;
  if (ok) {
    const uint64_t first = static_cast<uint64_t>(offset) + kArchiveHeaderSize;
    const uint64_t count = volume_size == kSingleFile || volume_size == 0
                               ? 1
                               : (static_cast<uint64_t>(r->total) + volume_size - 1) / volume_size;
    ok = volume_size != 0 && volume_size >= first && r->total >= first &&
         r->volume_count == count && r->volume_count >= 1 &&
         static_cast<uint64_t>(r->entry_count) * kSmallestEntry <= r->total - first;
    r->volume_size = volume_size;
    ok = ok && static_cast<uint64_t>(st.st_size) == VolumeLength(r, 0);
  }
  if (!ok) {
    ArchiveClose(r);
    return nullptr;
  }
  return r;
}

int ArchiveSetVolumeCallback(ArchiveReader* r, VolumeCallback callback, void* user) {
  if (r == nullptr || callback == nullptr) return -1;
  r->callback = callback;
  r->callback_user = user;
  return 0;
}

int ArchiveReadEntryHeader(ArchiveReader* r, ArchiveEntryHeader* header) {
  if (r == nullptr || header == nullptr || ReadHeader(r) != 0) return -1;
  header->name = r->name;
  header->size = r->remaining_uncompressed;
  header->time_stamp = r->time_stamp;
  header->version_ms = r->version_ms;
  header->version_ls = r->version_ls;
  return 0;
}

int ArchiveBeginExtract(ArchiveReader* r) {
  if (r == nullptr || r->extracting || ReadHeader(r) != 0) return -1;
  r->crc = 0;
  if (!r->stream_ready) {
    if (inflateInit2(&r->stream, -15) != Z_OK) return -1;
    r->stream_ready = true;
  } else if (inflateReset(&r->stream) != Z_OK) {
    return -1;
  }
  r->stream.next_in = nullptr;
  r->stream.avail_in = 0;
  r->stream_ended = false;
  r->extracting = true;
  return 0;
}

int32_t ArchiveRead(ArchiveReader* r, void* buffer, uint32_t length) {
  if (r == nullptr || !r->extracting || buffer == nullptr) return -1;
  if (length > INT32_MAX) length = INT32_MAX;
  const uint32_t room = length < r->remaining_uncompressed ? length : r->remaining_uncompressed;
  if (room == 0 || r->stream_ended) return 0;
  r->stream.next_out = static_cast<Bytef*>(buffer);
  r->stream.avail_out = room;
  for (;;) {
    if (Refill(r) != 0) return -1;
    Bytef* const from = r->stream.next_out;
    const int z = inflate(&r->stream, Z_SYNC_FLUSH);
    const uint32_t produced = static_cast<uint32_t>(r->stream.next_out - from);
    r->crc = static_cast<uint32_t>(crc32(r->crc, from, produced));
    r->remaining_uncompressed -= produced;
    if (z == Z_STREAM_END) {
      r->stream_ended = true;
      return static_cast<int32_t>(room - r->stream.avail_out);
    }
    if (z != Z_OK) return -1;
    if (r->stream.avail_out == 0) return static_cast<int32_t>(room);
  }
}

int ArchiveEndExtract(ArchiveReader* r) {
  if (r == nullptr || !r->extracting) return -1;
  r->extracting = false;
  // All the data was delivered; the stream's final block may still wait to be read.
  while (!r->stream_ended) {
    if (r->remaining_uncompressed != 0 || Refill(r) != 0) return -1;
    unsigned char probe = 0;
    r->stream.next_out = &probe;
    r->stream.avail_out = 1;
    const int z = inflate(&r->stream, Z_SYNC_FLUSH);
    if (r->stream.avail_out == 0) return -1;  // more data than the entry's size
    if (z == Z_STREAM_END)
      r->stream_ended = true;
    else if (z != Z_OK)
      return -1;
  }
  if (r->remaining_uncompressed != 0 || r->remaining_compressed != 0 || r->stream.avail_in != 0)
    return -1;
  return r->crc == r->stored_crc ? 0 : -1;
}

int ArchiveNextEntry(ArchiveReader* r) {
  if (r == nullptr) return -1;
  if (ReadHeader(r) != 0) return -1;
  // The last entry must end where the header's total does: a count that disagrees with the
  // data is damage, not the end.
  if (r->entry_index + 1u >= r->entry_count)
    return StreamPosition(r) + r->remaining_compressed == r->total ? -2 : -1;
  const uint64_t s = r->position + r->remaining_compressed;
  uint64_t volume = r->volume_index, position = s;
  if (r->volume_size != kSingleFile) {
    volume += s / r->volume_size;
    position = s % r->volume_size;
  }
  if (volume >= r->volume_count) return -1;
  r->extracting = false;
  if (volume != r->volume_index && OpenVolume(r, static_cast<uint32_t>(volume)) != 0) return -1;
  // Small entries lie one after the other in what was read ahead: their headers cost no read.
  const uint64_t ahead = position - r->position;
  if (ahead <= r->cache_length - r->cache_at) {
    r->cache_at += static_cast<uint32_t>(ahead);
  } else {
    if (KernelSeek(r->file, static_cast<off_t>(position), SEEK_SET) != static_cast<off_t>(position))
      return -1;
    DropCache(r);
  }
  r->position = position;
  r->header_read = false;
  ++r->entry_index;
  return 0;
}

int ArchiveCheckEntries(const char* setup_path, uint32_t offset, char* refused, const char* held) {
  // Without a callback no volume is asked for: one that is not there just fails to open.
  ArchiveReader* r = ArchiveOpen(setup_path, offset, held);
  if (r == nullptr) return 0;
  int next = 0;
  while (next == 0) next = ArchiveNextEntry(r);
  // A volume that could not be had (missing, or not of its size) leaves the reader without a
  // file: that tells nothing of the data.
  const bool open = r->file >= 0;
  CopyBounded(kSystemPathSize, refused, r->refused);
  ArchiveClose(r);
  return next == -2 ? 1 : open || refused[0] != '\0' ? 0 : -1;
}

int ArchiveClose(ArchiveReader* r) {
  if (r == nullptr) return -1;
  CloseFile(r->file);
  if (r->stream_ready) inflateEnd(&r->stream);
  free(r->buffer);
  free(r);
  return 0;
}

}  // namespace velna::install
