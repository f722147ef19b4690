#include "engine/layer5/map_file_stream.h"

#include <algorithm>

#include "engine/layer5/map_file_format.h"
#include "platform/fs/bounded_read.h"

namespace velna {

void MapFileIn::Open(const fs::Path& path) {
  path_ = path;
  // The header decides: it refuses the file, or says how long the layer part is.
  const fs::HeadDecides decides = [](std::span<const uint8_t> head, uint64_t) {
    records::RecordReader r(head);
    LayerPartHeader header;
    return ReadLayerPartHeader(r, header) != LayerPartCheck::Truncated;
  };
  fs::FileBytes read = fs::ReadFileUntil(path, LayerPartBytes(kMaxMapSide, kMaxMapSide), decides);
  if (!read.Ok()) read.Bytes.clear();
  bytes_ = std::move(read.Bytes);
  file_size_ = read.Ok() ? read.FileSize : 0;
  reader_ = records::RecordReader(bytes_);
  MapWidth = 0;
  MapHeight = 0;
  open_ = true;
}

bool MapFileIn::ReadOn() {
  if (Whole()) return false;
  const size_t pos = reader_.Pos();
  const size_t held = bytes_.size();
  const uint64_t want = std::max<uint64_t>(2 * held, 64 * 1024);
  // Only the bytes after those held are read; the buffer may move, so the reader is made anew.
  const fs::FileBytes read = fs::ReadFileOn(path_, bytes_, want);
  reader_ = records::RecordReader(bytes_, pos);
  if (!read.Ok() || bytes_.size() <= held) {
    file_size_ = bytes_.size();  // it shrank or went away: what is held is all there is
    return false;
  }
  file_size_ = read.FileSize;
  return true;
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
