#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "gamedata/records/record_reader.h"
#include "gamedata/records/record_writer.h"
#include "platform/fs/game_folder.h"

namespace velna::database {

// Reads a database file of the game folder whole. A missing file gives no bytes and
// Status::Missing; the file is never created.
DataFileResult ReadDataFile(const fs::GameFolder& game, std::string_view name,
                            std::vector<uint8_t>& bytes);

// The reader's verdict once every value is read.
DataFileResult ReaderResult(const records::RecordReader& r, std::string_view name,
                            bool missing);

// Replaces the file with the writer's bytes (temporary file + rename); the old file stays
// when the writer holds a fault or the write fails.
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

}  // namespace velna::database
