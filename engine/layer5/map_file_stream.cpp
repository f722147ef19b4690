#include "engine/layer5/map_file_stream.h"

namespace velna {

void MapFileIn::Open(const fs::Path& path) {
  path_ = path;
  bytes_ = fs::ReadWholeFile(path).value_or(std::vector<uint8_t>{});
  reader_ = records::RecordReader(bytes_);
  MapWidth = 0;
  MapHeight = 0;
  open_ = true;
}

void MapFileIn::Close() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  reader_ = records::RecordReader(std::span<const uint8_t>{});
  open_ = false;
}

void MapFileOut::Open(const fs::Path& path) {
  path_ = path;
  writer_ = records::RecordWriter{};
  error_.clear();
  open_ = true;
}

bool MapFileOut::Close() {
  if (!open_) {
    error_ = "map file not open";
    return false;
  }
  open_ = false;
  bool ok = false;
  if (!writer_.Ok()) {
    error_ = writer_.Error();
  } else if (!fs::WriteFileAtomic(path_, std::span<const uint8_t>(writer_.Bytes()))) {
    error_ = "could not write " + path_.string();
  } else {
    ok = true;
  }
  writer_ = records::RecordWriter{};
  return ok;
}

}  // namespace velna
