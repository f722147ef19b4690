#include "gamedata/database/database_io.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"

namespace velna::database {

DataFileResult ReadDataFile(const fs::GameFolder& game, std::string_view name, uint64_t max_bytes,
                            std::vector<uint8_t>& bytes, const RecordParse& parse) {
  using Status = DataFileResult::Status;
  bytes.clear();
  const auto path = game.Resolve(name);
  if (!path) {
    // Taking a file that a link leads to outside the folder for a missing one would run the
    // game without it, unsaid.
    const auto link = game.LinkLeadingOut(name);
    return DataFileResult::Fail(Status::Unreadable, std::string(name) + ": " +
                                                        (link ? LinkOutText(*link) : "not a file of the game folder"));
  }
  // A head decides once the parse read every value inside it.
  const fs::HeadDecides decides = [&](std::span<const uint8_t> head, uint64_t) {
    records::RecordReader r(head);
    parse(r);
    return !r.Damaged() && r.Pos() <= head.size();
  };
  fs::FileBytes read = fs::ReadFileUntil(*path, max_bytes, decides);
  if (read.Status == fs::ReadStatus::Missing) return DataFileResult::Fail(Status::Missing, {});
  if (!read.Ok()) {
    auto failed = DataFileResult::Fail(Status::Unreadable, path->string() + ": " + fs::ReadFailureText(read));
    failed.out_of_memory = read.Status == fs::ReadStatus::OutOfMemory;
    return failed;
  }
  bytes = std::move(read.Bytes);
  return DataFileResult::Ok();
}

std::string LinkOutText(const fs::Path& link) {
  std::error_code ec;
  const fs::Path target = std::filesystem::read_symlink(link, ec);
  return "the link " + link.string() + (ec ? std::string() : " -> " + target.string()) +
         (fs::LinksGoRound(link) ? " goes round in a loop" : " leads out of the game folder");
}

DataFileResult ReaderResult(const records::RecordReader& r, std::string_view name, bool missing) {
  if (r.Damaged()) {
    return DataFileResult::Fail(DataFileResult::Status::Damaged,
                                std::string(name) + " is damaged: " + r.Error());
  }
  if (missing) return DataFileResult::Fail(DataFileResult::Status::Missing, {});
  return DataFileResult::Ok();
}

DataFileResult SaveDataFile(const fs::GameFolder& game, std::string_view name,
                            const records::RecordWriter& w) {
  if (!w.Ok()) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(name) + " not saved: " + w.Error());
  }
  auto path = game.Resolve(name);
  if (!path || !w.SaveTo(*path)) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(name) + " could not be written");
  }
  return DataFileResult::Ok();
}

}  // namespace velna::database
