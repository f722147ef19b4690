/*
 * Keeps a table of stat sets addressed by player level and strength tier, and moves it to and from
 * delegate.dat. DelegateIndex alone fixes where a set lies, and both Find methods go through it.
 * The file has no count, so a set is known only by its position: LoadDelegates hands over exactly
 * 1,275 rows, and SaveDelegates refuses a table of another size.
 */
#include "gamedata/delegate/delegate_file.h"

#include <algorithm>
#include <string>

#include "gamedata/database/database_io.h"

namespace velna {

std::optional<size_t> DelegateIndex(int32_t level, int32_t tier) {
  if (level < 1 || level > kDelegateLevels || tier < 1 || tier > kDelegateTiers) return std::nullopt;
  // Levels run fastest: tier 3, level 10 gives 2 * 255 + 9 = 519, and tier 5, level 255 gives
  // 1,274, the last set.
  return static_cast<size_t>(tier - 1) * kDelegateLevels + static_cast<size_t>(level - 1);
}

const DelegateRecord* DelegateTable::Find(int32_t level, int32_t tier) const {
  auto i = DelegateIndex(level, tier);
  // Delegates is a public vector that may have been resized, so a valid index is still held
  // against its size. A load replaces the vector, which ends the life of pointers given out
  // before.
  return i && *i < Delegates.size() ? &Delegates[*i] : nullptr;
}

DelegateRecord* DelegateTable::Find(int32_t level, int32_t tier) {
  auto i = DelegateIndex(level, tier);
  return i && *i < Delegates.size() ? &Delegates[*i] : nullptr;
}

DataFileResult LoadDelegates(const fs::GameFolder& folder, DelegateTable& table, size_t* held) {
  std::vector<uint8_t> bytes;
  std::vector<DelegateRecord> rows(kDelegateRecordCount);
  const auto parse = [&](records::RecordReader& r) {
    for (DelegateRecord& row : rows) row.Read(r);
  };
  auto opened = database::ReadDataFile(folder, kDelegateFileName, kDelegateFileBytes, bytes, parse);
  if (!opened && opened.status != DataFileResult::Status::Missing) return opened;
  records::RecordReader r(bytes);
  parse(r);
  auto result = database::ReaderResult(r, kDelegateFileName,
                                       opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  table.Delegates = std::move(rows);
  // With 100 bytes held, 100 / 37 = 2 sets are whole and the third is only partly filled.
  const size_t whole = std::min(bytes.size(), kDelegateFileBytes);
  if (held) *held = whole;
  // A short file plays, the sets it lacks reading as zero (unused): it is said, not refused.
  if (whole > 0 && whole < kDelegateFileBytes)
    result.cut_short = "the file is cut short (" + std::to_string(whole) + " of " + std::to_string(kDelegateFileBytes) +
                       " bytes); only its first " + std::to_string(whole / DelegateRecord::kBytes) + " of the " +
                       std::to_string(kDelegateRecordCount) + " stat sets are whole, the rest read as zero";
  return result;
}

DataFileResult SaveDelegates(const fs::GameFolder& folder, const DelegateTable& table) {
  if (table.Delegates.size() != kDelegateRecordCount) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(kDelegateFileName) + " not saved: the table holds " +
                                    std::to_string(table.Delegates.size()) + " sets, not " +
                                    std::to_string(kDelegateRecordCount));
  }
  records::RecordWriter w;
  for (const DelegateRecord& row : table.Delegates) row.Write(w);
  // An existing file is written over, not cut: its bytes past the table stay, as far as
  // the table's own size again (no write of this table leaves a longer tail).
  std::vector<uint8_t> old;
  // Asks for one byte more than is left, so this parse never ends inside the bytes it is given,
  // however many there are.
  const auto whole_head = [](records::RecordReader& r) { r.BareString(r.Remaining() + 1); };
  auto opened = database::ReadDataFile(folder, kDelegateFileName, 2 * kDelegateFileBytes, old, whole_head);
  // A file that is there but cannot be read stops the save, since its tail could not be carried
  // over; a missing one has no tail.
  if (!opened && opened.status != DataFileResult::Status::Missing) {
    return DataFileResult::Fail(DataFileResult::Status::SaveFailed,
                                std::string(kDelegateFileName) + " not saved: " + opened.message);
  }
  // The table takes 1,275 * 37 = 47,175 bytes, so an old file of 47,200 has its last 25 appended.
  if (old.size() > kDelegateFileBytes) {
    w.Raw(std::span<const uint8_t>(old).subspan(kDelegateFileBytes));
  }
  return database::SaveDataFile(folder, kDelegateFileName, w);
}

}  // namespace velna
