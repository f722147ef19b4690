/*
 * Appends an archive to a setup file and spreads it over further volumes when one is full.
 * ArchiveCreate reserves a zeroed header, each entry then runs through ArchiveBeginEntry,
 * ArchiveWrite and ArchiveEndEntry, and ArchiveFinish fills the header in. Appended bytes pass
 * through Emit and its small cache, while values known only later overwrite their zeros through
 * PatchBytes. Both cut at the same volume boundaries. Between successful steps cache_start +
 * cache_length equals position, which is how a patch tells cached bytes from those on disk.
 */
#include "install/archive/archive_writer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/string_utils.h"

namespace velna::install {
namespace {

// Sizes and the total are stored in 32-bit fields, so neither may pass this value.
constexpr uint64_t kMaxStream = 0xFFFFFFFFull;

int Fail(ArchiveWriter* w, ArchiveError error) {
  w->error = error;
  return -1;
}

// Empties the cache even when the write fails, so a later flush does not write the same bytes
// twice. The position stays as it is because Emit counted the bytes when it cached them.
int FlushCache(ArchiveWriter* w) {
  if (w->cache_length == 0) {
    w->cache_start = w->position;
    return 0;
  }
  const int ok = WriteExact(w->file, w->cache, w->cache_length);
  w->cache_length = 0;
  w->cache_start = w->position;
  return ok ? 0 : Fail(w, ArchiveError::Io);
}

// Puts bytes at the stream's end, starting a volume whenever a further byte is due at V.
int Emit(ArchiveWriter* w, const unsigned char* data, uint64_t length) {
  while (length > 0) {
    // The setup file may already be longer than V when the archive begins, hence >= and not ==.
    // With V = 1000 and position 990, 30 bytes become 10 here and 20 in the next volume.
    if (w->position >= w->volume_size && ArchiveNewVolume(w) != 0) return -1;
    const uint64_t room = w->volume_size - w->position;
    const uint64_t chunk = length < room ? length : room;
    // Offset over all volumes, in 64 bits so the sum cannot wrap before the check: volume 2,
    // position 50, V = 1000 gives 2050.
    const uint64_t stream = static_cast<uint64_t>(w->volume_index) * w->volume_size + w->position;
    if (stream + chunk > kMaxStream) return Fail(w, ArchiveError::TooLarge);
    if (w->cache_length + chunk > sizeof w->cache && FlushCache(w) != 0) return -1;
    // The cache is empty here, since a chunk this large either found it so or forced the flush
    // above. Writing directly therefore keeps the byte order.
    if (chunk >= sizeof w->cache) {
      if (!WriteExact(w->file, data, static_cast<uint32_t>(chunk)))
        return Fail(w, ArchiveError::Io);
      w->position += chunk;
      w->cache_start = w->position;
    } else {
      memcpy(w->cache + w->cache_length, data, chunk);
      w->cache_length += static_cast<uint32_t>(chunk);
      w->position += chunk;
    }
    data += chunk;
    length -= chunk;
  }
  return 0;
}

// Creates volume `number`, or empties it when it exists.
int CreateVolume(const char* setup_path, uint32_t number) {
  char path[kPathSize];
  if (!ArchiveVolumePath(setup_path, number, path)) return -1;
  return OpenForWrite(path, true);
}

// Writes `length` bytes at (volume, position) of a file already written.
int PatchAt(ArchiveWriter* w, uint32_t volume, uint64_t at, const unsigned char* bytes,
            uint32_t length) {
  // An earlier volume was flushed and closed by ArchiveNewVolume, so its bytes are all on disk and
  // it is reopened by path, without emptying it.
  if (volume < w->volume_index) {
    char path[kPathSize];
    if (volume == 0) {
      CopyBounded(kPathSize, path, w->path);
    } else if (!ArchiveVolumePath(w->path, volume, path)) {
      return Fail(w, ArchiveError::Io);
    }
    const int fd = OpenForWrite(path, false);
    if (fd < 0) return Fail(w, ArchiveError::Io);
    const bool ok =
        pwrite(fd, bytes, length, static_cast<off_t>(at)) == static_cast<ssize_t>(length);
    CloseFile(fd);
    return ok ? 0 : Fail(w, ArchiveError::Io);
  }
  // The current file: what is still in the cache is patched there, the rest on disk.
  while (length > 0 && at < w->cache_start) {
    // With cache_start 8192, 16 bytes for position 8184 split into 8 on disk and 8 at the start of
    // the cache. pwrite leaves the descriptor's offset alone, so appending still goes on at the
    // end.
    const uint64_t before = w->cache_start - at;
    const uint32_t n = static_cast<uint32_t>(length < before ? length : before);
    if (pwrite(w->file, bytes, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n))
      return Fail(w, ArchiveError::Io);
    at += n;
    bytes += n;
    length -= n;
  }
  if (length > 0) {
    // A patch may only replace bytes already emitted, never extend the file.
    if (at + length > w->cache_start + w->cache_length) return Fail(w, ArchiveError::State);
    memcpy(w->cache + (at - w->cache_start), bytes, length);
  }
  return 0;
}

int PatchBytes(ArchiveWriter* w, const unsigned char* bytes, uint32_t length) {
  while (length > 0) {
    // An entry begun exactly at V recorded patch_position == V, while Emit put its first byte at 0
    // of the next volume. Wrapping before the write finds that same place.
    if (w->patch_position >= w->volume_size) {
      w->patch_position = 0;
      ++w->patch_volume;
    }
    const uint32_t room = w->volume_size - w->patch_position;
    const uint32_t n = length < room ? length : room;
    if (PatchAt(w, w->patch_volume, w->patch_position, bytes, n) != 0) return -1;
    w->patch_position += n;
    bytes += n;
    length -= n;
  }
  return 0;
}

// Stores the lowest byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
void PutLe32(unsigned char* out, uint32_t value) {
  out[0] = static_cast<unsigned char>(value);
  out[1] = static_cast<unsigned char>(value >> 8);
  out[2] = static_cast<unsigned char>(value >> 16);
  out[3] = static_cast<unsigned char>(value >> 24);
}

void ResetOutput(ArchiveWriter* w) {
  w->stream.next_out = w->buffer;
  w->stream.avail_out = kArchiveBufferSize;
  w->pending = 0;
}

}  // namespace

int ArchivePutByte(ArchiveWriter* w, unsigned char byte) { return Emit(w, &byte, 1); }

int ArchivePutLong(ArchiveWriter* w, uint32_t value) {
  unsigned char bytes[4];
  PutLe32(bytes, value);
  return Emit(w, bytes, 4);
}

// The name goes out without a terminator; the length byte written before it marks its end.
int ArchivePutName(ArchiveWriter* w, const char* name, uint8_t length) {
  return Emit(w, reinterpret_cast<const unsigned char*>(name), length);
}

// Flushes while the old file is still current, and closes it only once the new one is open, so a
// failure leaves the writer with a valid descriptor.
int ArchiveNewVolume(ArchiveWriter* w) {
  if (FlushCache(w) != 0) return -1;
  if (w->volume_index >= kMaxVolumes) return Fail(w, ArchiveError::TooManyVolumes);
  const int fd = CreateVolume(w->path, w->volume_index + 1u);
  if (fd < 0) return Fail(w, ArchiveError::Io);
  CloseFile(w->file);
  w->file = fd;
  ++w->volume_index;
  // A further volume has no header of its own; the stream simply goes on at its first byte.
  w->position = 0;
  w->cache_start = 0;
  return 0;
}

int ArchiveFlushBuffer(ArchiveWriter* w) {
  const int r = Emit(w, w->buffer, w->pending);
  ResetOutput(w);
  return r;
}

int ArchivePatchByte(ArchiveWriter* w, unsigned char byte) { return PatchBytes(w, &byte, 1); }

int ArchivePatchLong(ArchiveWriter* w, uint32_t value) {
  unsigned char bytes[4];
  PutLe32(bytes, value);
  return PatchBytes(w, bytes, 4);
}

ArchiveWriter* ArchiveCreate(const char* setup_path, uint32_t stub_size, uint32_t volume_size) {
  if (setup_path == nullptr || volume_size == 0) return nullptr;
  ArchiveWriter* w = static_cast<ArchiveWriter*>(calloc(1, sizeof(ArchiveWriter)));
  if (w == nullptr) return nullptr;
  w->buffer = static_cast<unsigned char*>(malloc(kArchiveBufferSize));
  // Opened without emptying, because the stub already in the file must stay.
  w->file = OpenForWrite(setup_path, false);
  const off_t end = w->file >= 0 ? KernelSeek(w->file, 0, SEEK_END) : -1;
  if (w->buffer != nullptr && end >= 0 && static_cast<uint64_t>(end) <= kMaxStream) {
    CopyBounded(kPathSize, w->path, setup_path);
    w->header_position = static_cast<uint32_t>(end);
    w->position = static_cast<uint64_t>(end);
    w->cache_start = w->position;
    w->volume_size = volume_size;
    static const unsigned char kZeros[kArchiveHeaderSize] = {};
    bool ok = true;
    // The zeros take the normal path through Emit, so a boundary may fall inside the header and
    // ArchiveFinish will patch it across the same cut.
    for (uint32_t i = 0; i < kArchiveHeaderSize && ok; ++i) ok = ArchivePutByte(w, kZeros[i]) == 0;
    if (ok) ok = FlushCache(w) == 0;
    if (ok && static_cast<uint64_t>(stub_size) + kArchiveHeaderSize <= kMaxStream) {
      w->total = stub_size + kArchiveHeaderSize;
      return w;
    }
  }
  CloseFile(w->file);
  free(w->buffer);
  free(w);
  return nullptr;
}

int ArchiveBeginEntry(ArchiveWriter* w, const char* name, uint32_t time_stamp, uint32_t version_ms,
                      uint32_t version_ls) {
  if (w == nullptr) return -1;
  if (w->file < 0 || w->entry_open || w->failed) return Fail(w, ArchiveError::State);
  const size_t length = name != nullptr ? strlen(name) : 0;
  if (!ArchiveNameIsSafe(name, length)) return Fail(w, ArchiveError::Name);
  // Noted before anything is emitted, so ArchiveEndEntry can find the 16 zero bytes that stand for
  // magic, both sizes and CRC.
  w->patch_volume = w->volume_index;
  w->patch_position = static_cast<uint32_t>(w->position);
  w->time_stamp = time_stamp;
  w->version_ms = version_ms;
  w->version_ls = version_ls;
  // The header has one byte for the length, so the name check above has to keep it within 255.
  w->name_length = static_cast<uint8_t>(length);
  static const unsigned char kPlaces[16] = {};
  if (Emit(w, kPlaces, sizeof kPlaces) != 0 || ArchivePutLong(w, time_stamp) != 0 ||
      ArchivePutLong(w, version_ms) != 0 || ArchivePutLong(w, version_ls) != 0 ||
      ArchivePutByte(w, w->name_length) != 0 || ArchivePutName(w, name, w->name_length) != 0)
    return -1;
  w->crc = 0;
  w->uncompressed = 0;
  // One stream serves every entry; a reset gives the same bytes as a fresh one.
  if (!w->stream_ready) {
    // Negative window bits select raw deflate, without zlib's header and checksum; the entry
    // header carries the CRC instead.
    if (deflateInit2(&w->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
      return Fail(w, ArchiveError::Zlib);
    w->stream_ready = true;
  } else if (deflateReset(&w->stream) != Z_OK) {
    return Fail(w, ArchiveError::Zlib);
  }
  w->stream.next_in = nullptr;
  w->stream.avail_in = 0;
  ResetOutput(w);
  w->entry_open = true;
  return 0;
}

int ArchiveWrite(ArchiveWriter* w, const void* data, uint32_t length) {
  if (w == nullptr) return -1;
  if (!w->entry_open || w->failed || (data == nullptr && length > 0))
    return Fail(w, ArchiveError::State);
  w->uncompressed += length;
  if (w->uncompressed > kMaxStream) return Fail(w, ArchiveError::TooLarge);
  w->crc = static_cast<uint32_t>(crc32(w->crc, static_cast<const Bytef*>(data), length));
  w->stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  w->stream.avail_in = length;
  while (w->stream.avail_in > 0) {
    // Emptying a full buffer first gives deflate room on each call, so it can make progress and
    // return Z_OK. Output left in the buffer waits for a later call or for ArchiveEndEntry.
    if (w->stream.avail_out == 0 && ArchiveFlushBuffer(w) != 0) return -1;
    if (deflate(&w->stream, Z_NO_FLUSH) != Z_OK) return Fail(w, ArchiveError::Zlib);
    w->pending = kArchiveBufferSize - w->stream.avail_out;
  }
  return 0;
}

int ArchiveEndEntry(ArchiveWriter* w) {
  if (w == nullptr) return -1;
  if (!w->entry_open || w->failed) return Fail(w, ArchiveError::State);
  // A failure from here on leaves a half-written entry: nothing but the finish may follow.
  w->failed = true;
  int r = Z_OK;
  for (;;) {
    if (w->stream.avail_out == 0 && ArchiveFlushBuffer(w) != 0) return -1;
    r = deflate(&w->stream, Z_FINISH);
    w->pending = kArchiveBufferSize - w->stream.avail_out;
    // Z_OK means deflate still has output and needs more room; Z_STREAM_END is the only good way
    // out of the loop.
    if (r != Z_OK) break;
  }
  if (r != Z_STREAM_END) return Fail(w, ArchiveError::Zlib);
  if (ArchiveFlushBuffer(w) != 0) return -1;
  const uint64_t compressed = w->stream.total_out;
  // Summed in 64 bits before narrowing. A 10-byte name with 500 compressed bytes adds
  // kEntryHeaderSize + 510.
  const uint64_t total =
      static_cast<uint64_t>(w->total) + kEntryHeaderSize + w->name_length + compressed;
  if (compressed > kMaxStream || total > kMaxStream) return Fail(w, ArchiveError::TooLarge);
  unsigned char head[16];
  memcpy(head, kEntryMagic, 4);
  PutLe32(head + 4, static_cast<uint32_t>(w->uncompressed));
  PutLe32(head + 8, static_cast<uint32_t>(compressed));
  PutLe32(head + 12, w->crc);
  if (PatchBytes(w, head, sizeof head) != 0) return -1;
  // Total and count grow only after the patch succeeded, so the archive header never counts an
  // entry whose own header was not filled in.
  w->total = static_cast<uint32_t>(total);
  ++w->entry_count;
  w->entry_open = false;
  w->failed = false;
  return 0;
}

int ArchiveFinish(ArchiveWriter* w) {
  if (w == nullptr) return -1;
  int result = FlushCache(w);
  if (result == 0) {
    // The archive header begins in volume 0, whichever volume is current. The flush above emptied
    // the cache, so these patches go straight to disk.
    w->patch_volume = 0;
    w->patch_position = w->header_position;
    unsigned char head[kArchiveHeaderSize];
    memcpy(head, kArchiveMagic, 4);
    PutLe32(head + 4, w->total);
    PutLe32(head + 8, w->volume_size);
    // The index counts from 0: an archive whose last volume has index 2 stores 3.
    head[12] = static_cast<unsigned char>(w->volume_index + 1u);
    PutLe32(head + 13, static_cast<uint32_t>(w->entry_count));
    result = PatchBytes(w, head, sizeof head);
    if (result == 0) result = FlushCache(w);
  }
  // The result of close counts here because a delayed write error may show up only then.
  if (w->file >= 0 && close(w->file) != 0) result = -1;
  if (w->stream_ready) deflateEnd(&w->stream);
  free(w->buffer);
  free(w);
  return result;
}

}  // namespace velna::install
