#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "gamedata/delegate/delegate_record.h"
#include "platform/fs/game_folder.h"

namespace velna {

inline constexpr std::string_view kDelegateFileName = "delegate.dat";
inline constexpr int32_t kDelegateTiers = 5;     // 1 very weak .. 5 very strong
inline constexpr int32_t kDelegateLevels = 255;  // player levels 1 .. 255
inline constexpr size_t kDelegateRecordCount = kDelegateTiers * kDelegateLevels;
inline constexpr size_t kDelegateFileBytes = kDelegateRecordCount * DelegateRecord::kBytes;

// The record of tier 1 .. 5 and level 1 .. 255: (tier - 1) * 255 + (level - 1); nullopt
// for a tier or level outside the table.
std::optional<size_t> DelegateIndex(int32_t level, int32_t tier);

// delegate.dat: 1,275 stat sets, five tiers of 255 levels, no header and no count.
struct DelegateTable {
  std::vector<DelegateRecord> Delegates = std::vector<DelegateRecord>(kDelegateRecordCount);

  // The set of a level and tier, or null outside the table.
  const DelegateRecord* Find(int32_t level, int32_t tier) const;
  DelegateRecord* Find(int32_t level, int32_t tier);
};

// Reads the whole table from `folder`. Bytes missing at the end (a short or missing file)
// read as zero sets; a missing file gives Status::Missing and is not created. An
// unreadable file leaves the table as it was. `held`, when given, is set to the bytes of the
// table the file holds: kDelegateFileBytes for a whole one, fewer for a short one, which is
// also said (cut_short) unless it is empty.
DataFileResult LoadDelegates(const fs::GameFolder& folder, DelegateTable& table, size_t* held = nullptr);

// Writes the 1,275 sets over the start of the file; whatever an existing file holds past
// them is kept. The file is replaced whole (temporary file + rename), so a failed save
// keeps the old one.
DataFileResult SaveDelegates(const fs::GameFolder& folder, const DelegateTable& table);

}  // namespace velna
