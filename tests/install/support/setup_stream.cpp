/*
 * Decodes a setup file independently of the code that writes it, and makes test data. DecodeSetup
 * joins the setup file and its volumes into one byte stream, checks the archive header against the
 * lengths found, then walks the entries, inflating each one, until the stream must end exactly.
 * The first disagreement stops it with a reason. Deflate gives the expected compressed bytes, and
 * the two generators give repeatable input from a seed.
 */
#include "tests/install/support/setup_stream.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace velna::install::testing {
namespace {

namespace stdfs = std::filesystem;

uint32_t Le32(const std::vector<uint8_t>& s, uint64_t at) {
  return static_cast<uint32_t>(s[at]) | static_cast<uint32_t>(s[at + 1]) << 8 |
         static_cast<uint32_t>(s[at + 2]) << 16 | static_cast<uint32_t>(s[at + 3]) << 24;
}

std::vector<uint8_t> ReadFile(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::nullopt_t Fail(std::string& why, std::string text) {
  why = std::move(text);
  return std::nullopt;
}

// Negative window bits mean raw deflate, without zlib's header and checksum. Succeeds only when
// the stream ends, uses up its input and yields exactly out_size bytes.
bool Inflate(const uint8_t* in, size_t in_size, size_t out_size, std::vector<uint8_t>& out) {
  out.assign(out_size, 0);
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(in_size);
  uint8_t spare = 0;
  // An empty vector may have a null data pointer, which zlib refuses, so an empty entry points at
  // a spare byte with no room given.
  z.next_out = out_size > 0 ? out.data() : &spare;
  z.avail_out = out_size > 0 ? static_cast<uInt>(out_size) : 0;
  int r = inflate(&z, Z_FINISH);
  // An empty entry: its stream must still end, producing nothing.
  if (out_size == 0 && r == Z_BUF_ERROR) {
    // One byte of room lets the stream reach its end; if that byte gets filled, the entry was not
    // empty after all.
    z.next_out = &spare;
    z.avail_out = 1;
    r = inflate(&z, Z_FINISH);
    if (z.avail_out == 0) r = Z_DATA_ERROR;
  }
  const bool ok = r == Z_STREAM_END && z.avail_in == 0 && z.total_out == out_size;
  inflateEnd(&z);
  return ok;
}

}  // namespace

std::vector<stdfs::path> VolumeFiles(const stdfs::path& setup) {
  std::vector<stdfs::path> found;
  for (int k = 1; k <= 255; ++k) {
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03d", k);
    stdfs::path v = setup;
    // Replaces the extension, so "Quest.exe" leads to "Quest.001". The first gap ends the search:
    // with .001 and .003 present, only .001 is returned.
    v.replace_extension(ext);
    if (!stdfs::exists(v)) break;
    found.push_back(v);
  }
  return found;
}

std::optional<DecodedSetup> DecodeSetup(const stdfs::path& setup, uint32_t offset,
                                        std::string& why) {
  DecodedSetup d;
  std::vector<uint8_t> stream = ReadFile(setup);
  d.volume_lengths.push_back(stream.size());
  for (const stdfs::path& v : VolumeFiles(setup)) {
    std::vector<uint8_t> bytes = ReadFile(v);
    d.volume_lengths.push_back(bytes.size());
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  }
  // The header is 17 bytes: the mark, three 32-bit fields and the one-byte volume count. The
  // 64-bit constant keeps a large offset from wrapping.
  if (stream.size() < offset + 17ull) return Fail(why, "no room for the header");
  d.stub.assign(stream.begin(), stream.begin() + offset);
  if (std::memcmp(&stream[offset], "QBAH", 4) != 0) return Fail(why, "no QBAH");
  d.total = Le32(stream, offset + 4);
  d.volume_size = Le32(stream, offset + 8);
  d.volume_count = stream[offset + 12];
  d.entry_count = Le32(stream, offset + 13);
  if (d.total != stream.size()) return Fail(why, "total is not the stream's length");
  // The count includes the setup file itself: Quest.exe with .001 and .002 makes 3.
  if (d.volume_count != d.volume_lengths.size()) return Fail(why, "volume count differs");
  // Each file but the last must be filled exactly; the last may be shorter but not empty.
  for (size_t k = 0; k + 1 < d.volume_lengths.size(); ++k) {
    if (d.volume_lengths[k] != d.volume_size) return Fail(why, "a volume is not V bytes");
  }
  if (d.volume_lengths.back() == 0) return Fail(why, "an empty last volume");
  if (d.volume_size != 0xFFFFFFFF && d.volume_lengths.back() > d.volume_size)
    return Fail(why, "the last volume is over V");
  uint64_t at = offset + 17ull;
  for (uint32_t i = 0; i < d.entry_count; ++i) {
    // An entry's fixed part is 29 bytes: the mark, six 32-bit fields and the name's length. The
    // name and the compressed data follow.
    if (at + 29 > stream.size()) return Fail(why, "entry header past the end");
    DecodedEntry e;
    e.header_at = at;
    if (std::memcmp(&stream[at], "QBFH", 4) != 0) return Fail(why, "no QBFH");
    e.size = Le32(stream, at + 4);
    e.compressed = Le32(stream, at + 8);
    e.crc = Le32(stream, at + 12);
    e.time_stamp = Le32(stream, at + 16);
    e.version_ms = Le32(stream, at + 20);
    e.version_ls = Le32(stream, at + 24);
    const uint8_t n = stream[at + 28];
    // Added up in 64 bits, so a huge compressed size cannot wrap round and pass.
    if (at + 29 + n + e.compressed > stream.size()) return Fail(why, "entry data past the end");
    e.name.assign(reinterpret_cast<const char*>(&stream[at + 29]), n);
    if (!Inflate(&stream[at + 29 + n], e.compressed, e.size, e.data))
      return Fail(why, "entry " + std::to_string(i) + " does not inflate to its size");
    // A wrong CRC is recorded rather than refused, so the caller must look at crc_matches.
    e.crc_matches = crc32(0, e.data.data(), static_cast<uInt>(e.data.size())) == e.crc;
    at += 29 + n + e.compressed;
    d.entries.push_back(std::move(e));
  }
  if (at != stream.size()) return Fail(why, "bytes after the last entry");
  return d;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case, so that a single Z_FINISH call completes the stream.
  std::vector<uint8_t> out(deflateBound(&z, data.size()) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Appends blocks picked at random: a run of one byte, a copy of the latest bytes, or 64 bytes of
// noise.
std::vector<uint8_t> GameLikeData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out;
  out.reserve(size);
  while (out.size() < size) {
    switch (rng() % 3) {
      case 0:
        out.insert(out.end(), 16 + rng() % 200, static_cast<uint8_t>(rng()));
        break;
      case 1: {
        // Nothing can be copied while the output is empty; that round adds nothing and the loop
        // draws again.
        const size_t n = std::min<size_t>(out.size(), 32 + rng() % 480);
        if (n > 0) {
          const size_t from = out.size() - n;
          // Indexes afresh for each byte, since push_back may move the buffer.
          for (size_t i = 0; i < n; ++i) out.push_back(out[from + i]);
        }
        break;
      }
      default:
        for (int i = 0; i < 64; ++i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
  // The last block may overshoot, so it is cut to the size asked for.
  out.resize(size);
  return out;
}

// Takes the low byte of each draw; the standard fixes this generator's sequence, so a seed gives
// the same bytes everywhere.
std::vector<uint8_t> RandomData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

}  // namespace velna::install::testing
