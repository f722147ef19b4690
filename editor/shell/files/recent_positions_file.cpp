/*
 * Keeps the last view position for each map name, in memory as a growing table and on disk behind
 * a 16-bit last index. Decoding returns at least one record, a default one when there is nothing
 * usable, because that index cannot express an empty table. Lookup and store compare map names
 * exactly, letter case included.
 */
#include "editor/shell/files/recent_positions_file.h"

#include <algorithm>

#include "platform/fs/bounded_read.h"
#include "records/record_limits.h"
#include "platform/fs/game_folder_writes.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

namespace {

// X, Y and an empty name.
constexpr size_t kMinRecordBytes = 4 + 4 + 2;

std::vector<RecentPositionRecord> Refused(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return {RecentPositionRecord{}};
}

}  // namespace

std::vector<RecentPositionRecord> DecodeRecentPositions(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.empty()) return {RecentPositionRecord{}};
  records::RecordReader r(bytes);
  const int16_t last = r.Int16();
  if (last < 0) return Refused(error, "recentxy.dat: negative last index " + std::to_string(last));
  // The file holds the last index, not the count: 2 means three records, which need at least 30
  // more bytes to pass the check below.
  const size_t count = static_cast<size_t>(last) + 1;
  if (count * kMinRecordBytes > r.Remaining())
    return Refused(error, "recentxy.dat: " + std::to_string(count) + " records do not fit the file");
  std::vector<RecentPositionRecord> table(count);
  for (auto& rec : table) {
    rec.X = r.Int32();
    rec.Y = r.Int32();
    rec.MapFileName = r.String();
  }
  // One damaged name discards the whole table, including the records read before it.
  if (r.Damaged()) return Refused(error, "recentxy.dat: " + r.Error());
  return table;
}

bool EncodeRecentPositions(std::span<const RecentPositionRecord> table, std::vector<uint8_t>& out) {
  // 32768 records are the most that fit, since their last index is then 32767.
  if (table.empty() || table.size() > static_cast<size_t>(INT16_MAX) + 1) return false;
  records::RecordWriter w;
  w.Int16(static_cast<int16_t>(table.size() - 1));
  for (const auto& rec : table) {
    w.Int32(rec.X);
    w.Int32(rec.Y);
    w.String(rec.MapFileName);
  }
  if (!w.Ok()) return false;
  out = w.Bytes();
  return true;
}

FileHold ReadRecentPositionsFile(const fs::Path& path, std::vector<RecentPositionRecord>& out, std::string* error) {
  // A 16-bit upper bound, then that many positions and map names.
  constexpr uint64_t kMaxBytes = 2 + (uint64_t{INT16_MAX} + 1) * (8 + records::kMaxStringBytes);
  const fs::FileBytes read = fs::ReadFileAtMost(path, kMaxBytes);
  const FileHold hold = HoldOf(read.Status);
  if (!Owned(hold) && error) *error = std::string(kRecentPositionsFileName) + ": " + fs::ReadFailureText(read);
  // A refused decode fills error and gives the one default record, but the hold stays Read, so
  // Owned remains true.
  out = read.Ok() ? DecodeRecentPositions(read.Bytes, error) : std::vector<RecentPositionRecord>{RecentPositionRecord{}};
  return hold;
}

bool WriteRecentPositionsFile(const fs::GameFolder& game, std::string_view name, std::span<const RecentPositionRecord> table,
                              std::string* why) {
  std::vector<uint8_t> bytes;
  if (!EncodeRecentPositions(table, bytes)) return fs::Done(fs::GameChange{{}, "the table is empty or too long, or a map name has no CP949 form"}, why);
  return fs::Done(fs::WriteGameFile(game, name, std::span<const uint8_t>(bytes)), why);
}

// The first match wins, and an unknown map gives 0, 0. Stored coordinates are 32-bit and are
// clamped before narrowing, so 40000 becomes 32767 and -5 becomes 0 instead of wrapping.
void FindRecentPosition(std::span<const RecentPositionRecord> table, std::string_view MapName, int16_t& X,
                        int16_t& Y) {
  X = 0;
  Y = 0;
  for (const auto& rec : table) {
    if (rec.MapFileName != MapName) continue;
    X = static_cast<int16_t>(std::clamp<int32_t>(rec.X, 0, INT16_MAX));
    Y = static_cast<int16_t>(std::clamp<int32_t>(rec.Y, 0, INT16_MAX));
    return;
  }
}

// Updates every record of that name, so duplicates from a file cannot disagree afterwards. A new
// name is appended while the table holds 32767 records or fewer, which keeps it within what
// EncodeRecentPositions accepts; once full, a new map's position is dropped silently.
void StoreRecentPosition(std::vector<RecentPositionRecord>& table, std::string_view MapName, int32_t X, int32_t Y) {
  bool found = false;
  for (auto& rec : table) {
    if (rec.MapFileName != MapName) continue;
    rec.X = X;
    rec.Y = Y;
    found = true;
  }
  // The file's 16-bit index bounds the table.
  if (!found && table.size() <= static_cast<size_t>(INT16_MAX)) table.push_back({X, Y, std::string(MapName)});
}

}  // namespace velna::editor
