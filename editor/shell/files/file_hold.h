#pragma once
#include "platform/fs/checked_open.h"

namespace velna::editor {

// What the editor's read of a file of its own that it writes again found: a file it read, or
// one that was not there, is its own to replace; one that was there but could not be read (no
// permission, a FIFO, a folder, a failed read) is not, and is left as it is.
enum class FileHold { Missing, Read, Unread };

constexpr FileHold HoldOf(fs::ReadStatus status) {
  return status == fs::ReadStatus::Ok        ? FileHold::Read
         : status == fs::ReadStatus::Missing ? FileHold::Missing
                                             : FileHold::Unread;
}

constexpr bool Owned(FileHold hold) { return hold != FileHold::Unread; }

}  // namespace velna::editor
