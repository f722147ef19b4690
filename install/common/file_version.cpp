#include "install/common/file_version.h"

#include <string.h>

#include "install/common/pe_image.h"

namespace velna::install {
namespace {

constexpr uint32_t kVersionResourceType = 16;
constexpr uint32_t kSubdirectory = 0x80000000u;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
// VS_VERSIONINFO: three 16-bit words, the key "VS_VERSION_INFO" in UTF-16 with its
// terminator, padding to 32 bits, then the fixed information.
constexpr uint32_t kFixedInfoAt = 40;
constexpr uint32_t kFixedInfoSize = 52;

// The resource directory entry at `dir` (offset in the resource data) whose id is `id`, or
// its first entry when `id` is 0. 0 when there is none.
int FindEntry(const PeImage* image, uint64_t base, uint32_t base_size, uint32_t dir, uint32_t id,
              uint32_t* target) {
  unsigned char header[16];
  if (dir > base_size || base_size - dir < sizeof header) return 0;
  if (!BinaryReadAt(&image->file, base + dir, header, sizeof header)) return 0;
  const uint32_t named = Le16(header + 12);
  const uint32_t ids = Le16(header + 14);
  const uint64_t count = static_cast<uint64_t>(named) + ids;
  if (count * 8 > base_size - dir - sizeof header) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    unsigned char entry[8];
    if (!BinaryReadAt(&image->file, base + dir + 16 + 8ull * i, entry, 8)) return 0;
    const uint32_t name = Le32(entry);
    if (id == 0 || (i >= named && (name & kSubdirectory) == 0 && name == id)) {
      *target = Le32(entry + 4);
      return 1;
    }
  }
  return 0;
}

int ReadPeVersion(const PeImage* image, FileVersion* version) {
  uint32_t rva = 0, size = 0;
  uint64_t base = 0;
  if (!PeDirectory(image, kPeResourceDirectory, &rva, &size)) return 0;
  if (!PeRvaToOffset(image, rva, size, &base)) return 0;
  uint32_t type = 0, name = 0, language = 0;
  // Type, name and language levels: the first two lead to directories, the last to data.
  if (!FindEntry(image, base, size, 0, kVersionResourceType, &type) || (type & kSubdirectory) == 0)
    return 0;
  if (!FindEntry(image, base, size, type & ~kSubdirectory, 0, &name) || (name & kSubdirectory) == 0)
    return 0;
  if (!FindEntry(image, base, size, name & ~kSubdirectory, 0, &language) ||
      (language & kSubdirectory) != 0 || language > size || size - language < 16)
    return 0;
  unsigned char data_entry[16];
  if (!BinaryReadAt(&image->file, base + language, data_entry, sizeof data_entry)) return 0;
  const uint32_t data_rva = Le32(data_entry);
  const uint32_t data_size = Le32(data_entry + 4);
  if (data_size < kFixedInfoAt + kFixedInfoSize) return 0;
  uint64_t data = 0;
  unsigned char info[kFixedInfoAt + kFixedInfoSize];
  if (!PeRvaToOffset(image, data_rva, sizeof info, &data)) return 0;
  if (!BinaryReadAt(&image->file, data, info, sizeof info)) return 0;
  static constexpr char kKey[] = "VS_VERSION_INFO";
  for (size_t i = 0; i < sizeof kKey; ++i) {
    if (Le16(info + 6 + 2 * i) != static_cast<unsigned char>(kKey[i])) return 0;
  }
  const unsigned char* fixed = info + kFixedInfoAt;
  if (Le16(info + 2) < kFixedInfoSize || Le32(fixed) != kFixedInfoSignature) return 0;
  version->ms = Le32(fixed + 8);
  version->ls = Le32(fixed + 12);
  return 1;
}

// The version of an image whose headers were read; the pair of none when it has no version.
int ReadImageVersion(const PeImage* image, FileVersion* version) {
  const int found = ReadPeVersion(image, version);
  if (!found) {
    version->ms = kNoVersion;
    version->ls = kNoVersion;
  }
  return found;
}

}  // namespace

int ReadFileVersion(const char* path, FileVersion* version) {
  version->ms = kNoVersion;
  version->ls = kNoVersion;
  PeImage image;
  if (!PeOpen(path, &image)) return 0;
  const int found = ReadImageVersion(&image, version);
  PeClose(&image);
  return found;
}

int ReadOpenFileVersion(int fd, uint64_t size, FileVersion* version) {
  version->ms = kNoVersion;
  version->ls = kNoVersion;
  PeImage image;
  image.file = {fd, size};
  return PeReadHeaders(&image) ? ReadImageVersion(&image, version) : 0;
}

}  // namespace velna::install
