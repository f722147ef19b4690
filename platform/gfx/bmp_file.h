#pragma once
#include <filesystem>

#include "platform/fs/bounded_read.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// The most a picture file the kit can take holds: the largest surface it makes (at most
// four bytes a pixel, so no more pixel data than that) after the file header, the largest
// info header (124 bytes) and a full colour table.
inline constexpr uint64_t kMaxBmpFileBytes = kMaxSurfaceBytes + 14 + 124 + 256 * 4;

// Reads a BMP file as far as its headers say it reaches: the headers decide, so a file
// padded past its pixel data is not read whole, and one whose headers are refused is read
// no further than them. A run-length stream reaches as far as its size field says, or to
// the file's end when that is 0; a stream cut short is read as it is, for the decoder to
// refuse.
fs::FileBytes ReadBmpFile(const std::filesystem::path& path);

}  // namespace velna::gfx
