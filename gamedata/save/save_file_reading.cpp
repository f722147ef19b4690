#include "gamedata/save/save_file_reading.h"

#include <limits>
#include <memory>

#include "platform/fs/bounded_read.h"

namespace velna {

bool ReadSaveFileAt(const fs::Path& path, SaveFile& file, std::string* Why) {
  auto parsed = std::make_unique<SaveFile>();
  std::string why;
  bool ok = false;
  uint64_t trailing = 0;
  // A head decides once the parse succeeds, or finds the session ended inside it.
  const fs::HeadDecides decides = [&](std::span<const uint8_t> head, uint64_t file_size) {
    size_t end = SIZE_MAX;
    why.clear();
    ok = ReadSaveFile(head, *parsed, &why, &end);
    if (end > head.size()) return false;
    trailing = file_size - end;
    return true;
  };
  // The format's own limits (16- and 32-bit counts of records of 64 KiB strings) lie beyond
  // what memory holds; the parse, which reads no value the file does not hold, bounds the read.
  const fs::FileBytes read = fs::ReadFileUntil(path, std::numeric_limits<uint64_t>::max(), decides);
  if (!read.Ok()) why = fs::ReadFailureText(read);
  else if (trailing > 0) why = std::to_string(trailing) + " bytes after the session";
  else if (ok) {
    file = std::move(*parsed);
    return true;
  }
  if (Why) *Why = why;
  return false;
}

}  // namespace velna
