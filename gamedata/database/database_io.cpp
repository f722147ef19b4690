/*
 * Carries bytes between a database file and its record parser. ReadDataFile fetches them, the
 * caller parses them, and ReaderResult and CutShortWords then judge the reader. Saving runs the
 * other way, from a filled RecordWriter through SaveDataFile. Faults come back as a DataFileResult
 * whose message says what went wrong.
 */
#include "gamedata/database/database_io.h"

#include <span>
#include <string>

#include "platform/fs/bounded_read.h"
#include "platform/fs/game_folder_writes.h"

namespace velna::database {

DataFileResult ReadDataFile(const fs::GameFolder& game, std::string_view name, uint64_t max_bytes,
                            std::vector<uint8_t>& bytes, const RecordParse& parse) {
  using Status = DataFileResult::Status;
  // Emptied first, so a missing file leaves no stale bytes: its loader goes on to parse an empty
  // buffer and reads zeros.
  bytes.clear();
  // Taking a file that a link leads to outside the folder for a missing one would run the
  // game without it, unsaid.
  const fs::GameChange entry = fs::GameEntry(game, name);
  if (!entry) return DataFileResult::Fail(Status::Unreadable, entry.Why);
  // A head decides once the parse read every value inside it.
  const fs::HeadDecides decides = [&](std::span<const uint8_t> head, uint64_t) {
    // Each head is parsed afresh from its first byte, so `parse` may run several times and has to
    // reset whatever it fills.
    records::RecordReader r(head);
    parse(r);
    // A short head shows as a position past its end: with 4,096 bytes read, a position of 4,100
    // means more is needed.
    return !r.Damaged() && r.Pos() <= head.size();
  };
  fs::FileBytes read = fs::ReadFileUntil(entry.Where, max_bytes, decides);
  if (read.Status == fs::ReadStatus::Missing) return DataFileResult::Fail(Status::Missing, {});
  if (!read.Ok()) {
    auto failed = DataFileResult::Fail(Status::Unreadable, entry.Where.string() + ": " + fs::ReadFailureText(read));
    failed.out_of_memory = read.Status == fs::ReadStatus::OutOfMemory;
    return failed;
  }
  bytes = std::move(read.Bytes);
  return DataFileResult::Ok();
}

DataFileResult ReaderResult(const records::RecordReader& r, std::string_view name, bool missing) {
  if (r.Damaged()) {
    return DataFileResult::Fail(DataFileResult::Status::Damaged,
                                std::string(name) + " is damaged: " + r.Error());
  }
  // Missing still converts to true, so a loader goes on past its failure check.
  if (missing) return DataFileResult::Fail(DataFileResult::Status::Missing, {});
  return DataFileResult::Ok();
}

std::string CutShortText(size_t file_size, std::string_view what) {
  return "the file is cut short (" + std::to_string(file_size) + " bytes) and ends inside " + std::string(what);
}

std::string CutShortWords(const records::RecordReader& r, size_t file_size, std::string_view what) {
  // With 100 bytes, position 100 means a whole file and 104 a cut one.
  if (file_size == 0 || r.Pos() <= file_size) return {};
  return CutShortText(file_size, what) + "; what is missing reads as empty";
}

DataFileResult SaveDataFile(const fs::GameFolder& game, std::string_view name,
                            const records::RecordWriter& w) {
  // A writer fault returns before WriteGameFile is reached, so the old file is untouched.
  if (!w.Ok()) {
    DataFileResult refused =
        DataFileResult::Fail(DataFileResult::Status::SaveFailed, std::string(name) + " not saved: " + w.Error());
    refused.text_without_cp949 = w.TextWithoutCp949();
    return refused;
  }
  const fs::GameChange written = fs::WriteGameFile(game, name, std::span<const uint8_t>(w.Bytes()));
  if (!written) return DataFileResult::Fail(DataFileResult::Status::SaveFailed, "not saved: " + written.Why);
  return DataFileResult::Ok();
}

}  // namespace velna::database
