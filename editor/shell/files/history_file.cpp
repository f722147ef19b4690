/*
 * Reads and writes the recent lists and keeps their newest-first order in memory. The file holds
 * no count, so the length of the caller's span decides how many records are decoded, and reader
 * and writer must agree on it.
 */
#include "editor/shell/files/history_file.h"

#include "platform/fs/bounded_read.h"
#include "records/record_limits.h"
#include "platform/fs/game_folder_writes.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

void DecodeHistory(std::span<const uint8_t> bytes, std::span<HistoryRecord> list, std::string* error) {
  records::RecordReader r(bytes);
  for (auto& h : list) {
    // Both strings are read into a temporary, so a good label followed by a damaged map name is
    // dropped as a whole.
    HistoryRecord rec;
    rec.Label = r.String();
    rec.MapFileName = r.String();
    // Nothing from a damaged string on is trusted.
    h = r.Damaged() ? HistoryRecord{} : std::move(rec);
  }
  if (r.Damaged() && error) *error = r.Error();
}

bool EncodeHistory(std::span<const HistoryRecord> list, std::vector<uint8_t>& out) {
  records::RecordWriter w;
  for (const auto& h : list) {
    w.String(h.Label);
    w.String(h.MapFileName);
  }
  if (!w.Ok()) return false;
  out = w.Bytes();
  return true;
}

FileHold ReadHistoryFile(const fs::Path& path, std::span<HistoryRecord> list, std::string* error) {
  // A label and a map name for each entry of the list; what follows them is never read.
  const fs::FileBytes read = fs::ReadFileHead(path, list.size() * 2 * records::kMaxStringBytes);
  const FileHold hold = HoldOf(read.Status);
  // A damaged string also fills error through DecodeHistory, but the hold then stays Read and the
  // file may still be replaced.
  if (!Owned(hold) && error) *error = fs::ReadFailureText(read);
  DecodeHistory(read.Ok() ? std::span<const uint8_t>(read.Bytes) : std::span<const uint8_t>(), list, error);
  return hold;
}

bool WriteHistoryFile(const fs::GameFolder& game, std::string_view name, std::span<const HistoryRecord> list,
                      std::string* why) {
  std::vector<uint8_t> bytes;
  if (!EncodeHistory(list, bytes)) return fs::Done(fs::GameChange{{}, "a name has no CP949 form"}, why);
  return fs::Done(fs::WriteGameFile(game, name, std::span<const uint8_t>(bytes)), why);
}

void PutFirstInRecentList(std::span<HistoryRecord> list, std::string_view MapFileName, std::string_view Label) {
  if (list.empty()) return;
  // The list is overwritten in place, so the shifting reads from a copy. With A, B, C, putting B
  // gives B, A, C; putting D gives D, A, B.
  const std::vector<HistoryRecord> old(list.begin(), list.end());
  const HistoryRecord entry{std::string(Label), std::string(MapFileName)};
  list[0] = entry;
  size_t k = 1;
  for (const auto& h : old) {
    if (k >= list.size()) break;
    if (!(h == entry)) list[k++] = h;
  }
}

}  // namespace velna::editor
