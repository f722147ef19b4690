/*
 * Loads and saves the counter names as a bare run of strings. Loading parses twice: ReadDataFile
 * runs the parse to learn how much of the file is needed, then it runs again over the bytes
 * returned. Names gather in a local table that replaces the caller's only after the damage check.
 */
#include "gamedata/database/counter_names_file.h"

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"

namespace velna {

std::string DefaultCounterName(size_t counter) {
  return std::to_string(counter) + "번 카운터";
}

DataFileResult LoadCounterNames(const fs::GameFolder& game,
                                CounterNameTable& GlobalCounterNames) {
  std::vector<uint8_t> bytes;
  CounterNameTable names;
  const auto parse = [&](records::RecordReader& r) { database::ReadStrings(r, names); };
  constexpr uint64_t kMaxBytes = kGlobalCounterCount * records::kMaxStringBytes;
  auto opened = database::ReadDataFile(game, kCounterNamesFileName, kMaxBytes, bytes, parse);
  if (!opened) return opened;
  records::RecordReader r(bytes);
  parse(r);
  auto result = database::ReaderResult(r, kCounterNamesFileName,
                                       opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  result.cut_short = database::CutShortWords(r, bytes.size(), "its counter names");
  // Reads past the end yield empty strings, so a missing file comes through here too and gets all
  // 512 defaults.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) names[i] = DefaultCounterName(i);
  }
  GlobalCounterNames = std::move(names);
  return result;
}

DataFileResult SaveCounterNames(const fs::GameFolder& game,
                                const CounterNameTable& GlobalCounterNames) {
  records::RecordWriter w;
  database::WriteStrings(w, GlobalCounterNames);
  return database::SaveDataFile(game, kCounterNamesFileName, w);
}

}  // namespace velna
