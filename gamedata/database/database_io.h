#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "records/record_limits.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "platform/fs/game_folder.h"

namespace velna::database {

// Reads a record parse from the bytes of a file read so far.
using RecordParse = std::function<void(records::RecordReader&)>;

// Reads a database file of the game folder: only as much of its head as `parse` needs to
// read every value (readers stop after the last value of their format), and never more
// than max_bytes, the most the format can hold. A missing file gives no bytes and
// Status::Missing; the file is never created. A file that cannot be read or held, one its
// format cannot hold, and a name that a link takes out of the folder are refused
// (Unreadable), naming the file.
DataFileResult ReadDataFile(const fs::GameFolder& game, std::string_view name, uint64_t max_bytes,
                            std::vector<uint8_t>& bytes, const RecordParse& parse);

// The reader's verdict once every value is read.
DataFileResult ReaderResult(const records::RecordReader& r, std::string_view name,
                            bool missing);

// The words for a file of `file_size` bytes that ends inside `what` ("its player classes").
std::string CutShortText(size_t file_size, std::string_view what);
// The words for a file the reader read past the end of (reads past the end yield zeros but
// move on, so a cut file reads further than it is): CutShortText and that what is missing
// reads as empty; empty when the file held every value, and for an empty file (an empty
// table).
std::string CutShortWords(const records::RecordReader& r, size_t file_size, std::string_view what);

// Replaces the file with the writer's bytes (fs::WriteGameFile); the old file stays when the
// writer holds a fault or the write fails or is refused (a link leading out of the folder).
DataFileResult SaveDataFile(const fs::GameFolder& game, std::string_view name,
                            const records::RecordWriter& w);

// Fixed runs of values inside a record.
template <size_t N>
void ReadBytes(records::RecordReader& r, std::array<uint8_t, N>& out) {
  for (auto& b : out) b = r.Byte();
}
template <size_t N>
void WriteBytes(records::RecordWriter& w, const std::array<uint8_t, N>& in) {
  for (auto b : in) w.Byte(b);
}
template <size_t N>
void ReadInt16s(records::RecordReader& r, std::array<int16_t, N>& out) {
  for (auto& v : out) v = r.Int16();
}
template <size_t N>
void WriteInt16s(records::RecordWriter& w, const std::array<int16_t, N>& in) {
  for (auto v : in) w.Int16(v);
}
template <size_t N>
void ReadStrings(records::RecordReader& r, std::array<std::string, N>& out) {
  for (auto& s : out) s = r.String();
}
template <size_t N>
void WriteStrings(records::RecordWriter& w, const std::array<std::string, N>& in) {
  for (const auto& s : in) w.String(s);
}

// Counted tables: the count, then max(n, 1) records. A table shorter than that is padded with
// empty records so the count always matches what follows.
template <class Record>
bool WriteCountedTable(records::RecordWriter& w, int32_t count, const std::vector<Record>& table) {
  if (count < 0) return false;
  w.Int32(count);
  size_t stored = records::RecordWriter::StoredRecords(count);
  for (size_t i = 0; i < stored; ++i) {
    if (i < table.size()) {
      table[i].Write(w);
    } else {
      Record{}.Write(w);
    }
  }
  return true;
}

// A file that is one counted table. The table holds max(n, 1) records when the file's
// reader keeps the placeholder record behind a count of 0, else n records (and an empty
// file leaves the caller's table as it was). A damaged file changes nothing.
// A file cut before its last value is read as far as it goes and said (cut_short; `what`
// names the table: "its items").
template <class Record>
DataFileResult LoadCountedTable(const fs::GameFolder& game, std::string_view name, std::string_view what,
                                bool keep_placeholder, int32_t& count_out,
                                std::vector<Record>& table_out) {
  std::vector<uint8_t> bytes;
  int32_t count = 0;
  std::vector<Record> rows;
  const auto parse = [&](records::RecordReader& r) {
    count = r.Count(Record::kMinBytes);
    rows.clear();
    rows.resize(keep_placeholder ? records::RecordWriter::StoredRecords(count) : static_cast<size_t>(count));
    for (auto& row : rows) {
      row.Read(r);
      if (r.Damaged()) break;
    }
  };
  constexpr uint64_t kMaxBytes =
      records::MaxCountedTableBytes(records::MaxRecordBytes(Record::kPlainBytes, Record::kStrings));
  auto opened = ReadDataFile(game, name, kMaxBytes, bytes, parse);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  parse(r);
  auto result = ReaderResult(r, name, opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  result.cut_short = CutShortWords(r, bytes.size(), what);
  count_out = count;
  if (keep_placeholder || count > 0) table_out = std::move(rows);
  return result;
}

template <class Record>
DataFileResult SaveCountedTable(const fs::GameFolder& game, std::string_view name,
                                int32_t count, const std::vector<Record>& table) {
  records::RecordWriter w;
  if (!WriteCountedTable(w, count, table)) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(name) + " not saved: negative count");
  }
  return SaveDataFile(game, name, w);
}

}  // namespace velna::database
