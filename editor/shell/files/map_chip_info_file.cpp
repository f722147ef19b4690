/*
 * Loads, saves and resizes the editor's information about palette tiles. The file stores whole
 * tables one after another, not entry by entry, so decoder and encoder must keep the same table
 * order. In memory, index 0 is a filler, which is why tables are one longer than the count.
 * Decoding and encoding both build a local result and hand it over at the end, so a failure leaves
 * the caller's data alone.
 */
#include "editor/shell/files/map_chip_info_file.h"

#include "platform/fs/bounded_read.h"
#include "records/record_limits.h"
#include "platform/fs/game_folder_writes.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

namespace {

// Tables may end early, but every entry's layer byte is in the file.
constexpr size_t kMinEntryBytes = 1;

}  // namespace

MapChipInfoRead DecodeMapChipInfo(std::span<const uint8_t> bytes, MapChipInfo& out, std::string* error) {
  // An empty file counts as a valid one with no entries, before a count is looked for.
  if (bytes.empty()) {
    out = MapChipInfo{};
    return MapChipInfoRead::Ok;
  }
  records::RecordReader r(bytes);
  const int32_t n = r.Int32();
  auto refuse = [&](std::string why) {
    if (error) *error = "mapchips.inf: " + why;
    return MapChipInfoRead::Refused;
  };
  if (n < 0) return refuse("negative count " + std::to_string(n));
  // Checked before the tables are allocated, so a damaged count cannot ask for huge memory: 1000
  // entries with 10 bytes left is refused. The 64-bit product cannot overflow.
  if (static_cast<uint64_t>(n) * kMinEntryBytes > r.Remaining())
    return refuse(std::to_string(n) + " entries do not fit the file");
  MapChipInfo info;
  info.Count = n;
  const size_t size = static_cast<size_t>(n) + 1;
  info.PrimaryLayer.assign(size, 0);
  info.Names.assign(size, std::string());
  info.EachX.assign(size, 0);
  info.EachY.assign(size, 0);
  for (size_t i = 1; i < size; ++i) info.PrimaryLayer[i] = r.Byte();
  for (size_t i = 1; i < size; ++i) info.Names[i] = r.String();
  for (size_t i = 1; i < size; ++i) info.EachX[i] = r.Int16();
  for (size_t i = 1; i < size; ++i) info.EachY[i] = r.Int16();
  if (r.Damaged()) return refuse(r.Error());
  out = std::move(info);
  return MapChipInfoRead::Ok;
}

bool EncodeMapChipInfo(const MapChipInfo& info, std::vector<uint8_t>& out) {
  const size_t n = info.Count > 0 ? static_cast<size_t>(info.Count) : 0;
  // The loops below index up to n without further checks, so all four tables need n + 1 elements.
  if (info.PrimaryLayer.size() < n + 1 || info.Names.size() < n + 1 || info.EachX.size() < n + 1 ||
      info.EachY.size() < n + 1)
    return false;
  records::RecordWriter w;
  w.Int32(static_cast<int32_t>(n));
  for (size_t i = 1; i <= n; ++i) w.Byte(info.PrimaryLayer[i]);
  for (size_t i = 1; i <= n; ++i) w.String(info.Names[i]);
  for (size_t i = 1; i <= n; ++i) w.Int16(info.EachX[i]);
  for (size_t i = 1; i <= n; ++i) w.Int16(info.EachY[i]);
  if (!w.Ok()) return false;
  out = w.Bytes();
  return true;
}

// Resizes the tables alone; Count is left to the caller, and EncodeMapChipInfo refuses a Count
// larger than the tables hold.
void FitMapChipInfo(MapChipInfo& info, int32_t tiles) {
  const size_t size = static_cast<size_t>(tiles > 0 ? tiles : 0) + 1;
  info.PrimaryLayer.resize(size, 0);
  info.Names.resize(size);
  info.EachX.resize(size, 0);
  info.EachY.resize(size, 0);
}

FileHold ReadMapChipInfoFile(const fs::Path& path, MapChipInfo& out, std::string* error) {
  // A count of chips (a map cell holds 0 .. 32767), then for each a layer byte, a name and
  // two 16-bit offsets.
  constexpr uint64_t kMaxBytes = 4 + (uint64_t{INT16_MAX} + 1) * (1 + records::kMaxStringBytes + 4);
  const fs::FileBytes read = fs::ReadFileAtMost(path, kMaxBytes);
  if (read.Status == fs::ReadStatus::Missing) {
    out = MapChipInfo{};
    return FileHold::Missing;
  }
  if (!read.Ok()) {
    if (error) *error = "mapchips.inf: " + fs::ReadFailureText(read);
    return FileHold::Unread;
  }
  // Refused content is reported as Unread, so Owned is false for a damaged file just as for one
  // that could not be opened.
  return DecodeMapChipInfo(read.Bytes, out, error) == MapChipInfoRead::Ok ? FileHold::Read : FileHold::Unread;
}

bool WriteMapChipInfoFile(const fs::GameFolder& game, std::string_view name, const MapChipInfo& info, std::string* why) {
  std::vector<uint8_t> bytes;
  if (!EncodeMapChipInfo(info, bytes)) return fs::Done(fs::GameChange{{}, "its tables are shorter than its count, or a name has no CP949 form"}, why);
  return fs::Done(fs::WriteGameFile(game, name, std::span<const uint8_t>(bytes)), why);
}

}  // namespace velna::editor
