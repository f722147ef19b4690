/*
 * Stores a table of screen components as bare records back to back, in memory or in a file.
 * Encoding and saving share WriteTable, so both give the same record bytes. Loading fetches the
 * bytes and leaves the verdict and the replacement of the caller's table to DecodeScreenLayout.
 */
#include "gamedata/settings/screen_layout_file.h"

#include <string>

#include "gamedata/database/database_io.h"

namespace velna {

namespace {

void WriteTable(records::RecordWriter& w, const ScreenComponentTable& table) {
  for (const ScreenComponentRecord& c : table) c.Write(w);
}

}  // namespace

std::vector<uint8_t> EncodeScreenLayout(const ScreenComponentTable& table) {
  records::RecordWriter w;
  WriteTable(w, table);
  return w.Bytes();
}

DataFileResult DecodeScreenLayout(std::span<const uint8_t> bytes, std::string_view name,
                                  ScreenComponentTable& table) {
  records::RecordReader r(bytes);
  ScreenComponentTable read{};
  for (ScreenComponentRecord& c : read) c.Read(r);
  // The read position is not compared with the size, unlike for game.inf, so a layout cut short
  // still loads with zeros and empty strings at its end.
  auto result = database::ReaderResult(r, name, false);
  if (!result) return result;
  table = std::move(read);
  return result;
}

DataFileResult LoadScreenLayout(const fs::GameFolder& datas, std::string_view name, ScreenComponentTable& table) {
  std::vector<uint8_t> bytes;
  // Serves only the parse callback; the table handed to the caller is decoded afresh from the
  // bytes below.
  ScreenComponentTable read{};
  const auto parse = [&](records::RecordReader& r) {
    for (ScreenComponentRecord& c : read) c.Read(r);
  };
  auto opened = database::ReadDataFile(datas, name, kScreenLayoutMaxBytes, bytes, parse);
  // Unlike a database file, a chosen layout that is not there is a failure.
  if (opened.status == DataFileResult::Status::Missing) {
    return DataFileResult::Fail(DataFileResult::Status::Unreadable, std::string(name) + ": the file does not exist");
  }
  // Missing passes this test, which is why it is handled first.
  if (!opened) return opened;
  return DecodeScreenLayout(bytes, name, table);
}

DataFileResult SaveScreenLayout(const fs::GameFolder& datas, std::string_view name,
                                const ScreenComponentTable& table) {
  records::RecordWriter w;
  WriteTable(w, table);
  return database::SaveDataFile(datas, name, w);
}

}  // namespace velna
