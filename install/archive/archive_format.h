#pragma once
#include <stddef.h>
#include <stdint.h>

// The install archive: a 17-byte header ("QBAH", total, volume size, volume count, entry count)
// behind the installer stub, then entries of 29 bytes ("QBFH", sizes, CRC-32, time stamp,
// version pair, name length), the name and the raw deflate data, all numbers little-endian.
// The setup file and its volumes "<name>.001" … form one stream cut every V bytes.
namespace velna::install {

// The installer stub's size: the archive header starts at this offset of the setup file.
constexpr uint32_t StubSize = 51200;
// V for a setup that is never split.
constexpr uint32_t kSingleFile = 0xFFFFFFFF;
constexpr uint32_t kArchiveHeaderSize = 17;
constexpr uint32_t kEntryHeaderSize = 29;
constexpr uint32_t kArchiveBufferSize = 16384;
// Volumes after the setup file; the volume index is one byte.
constexpr uint32_t kMaxVolumes = 255;
constexpr size_t kMaxEntryName = 255;

constexpr char kArchiveMagic[4] = {'Q', 'B', 'A', 'H'};
constexpr char kEntryMagic[4] = {'Q', 'B', 'F', 'H'};

// 1 when an entry name may be written or extracted: not empty, no NUL, "/" or ":" (so no drive),
// not starting with "\" (absolute), no component "." or "..". A trailing "\" (a folder entry)
// is allowed.
int ArchiveNameIsSafe(const char* name, size_t length);

// The name of volume `number` (1..255): the setup path with its extension replaced by ".%03d".
// `out` holds kPathSize; 0 when the number is out of range or the setup path has no extension
// to replace.
int ArchiveVolumePath(const char* setup_path, uint32_t number, char* out);

}  // namespace velna::install
