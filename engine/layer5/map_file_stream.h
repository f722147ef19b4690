#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "platform/fs/game_folder.h"

namespace velna {

// A map file held open between its two halves: LoadMap reads the layer part from Reader()
// and leaves it at the object part, whose reader reads on and closes the file.
class MapFileIn {
 public:
  MapFileIn() = default;
  MapFileIn(const MapFileIn&) = delete;
  MapFileIn& operator=(const MapFileIn&) = delete;

  // Reads the file, read-only, as far as its layer part goes (a file that is no map, no
  // further than its header): a missing file reads as empty and is never created. What
  // follows is read on demand (ReadOn), so bytes after the map are never read.
  void Open(const fs::Path& path);
  void Close();
  bool IsOpen() const { return open_; }

  // Reads more of the file (at least twice as much, up to all of it), keeping the reader's
  // position. False when the whole file is already held.
  bool ReadOn();
  bool Whole() const { return bytes_.size() >= file_size_; }

  records::RecordReader& Reader() { return reader_; }
  const fs::Path& Path() const { return path_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  // Moves the reader to an offset from the start of the file.
  void Seek(size_t offset) { reader_ = records::RecordReader(bytes_, offset); }

  // The map size of the layer part, once it is read: the object part checks positions
  // against it.
  int16_t MapWidth = 0;
  int16_t MapHeight = 0;

 private:
  fs::Path path_;
  std::vector<uint8_t> bytes_;
  uint64_t file_size_ = 0;
  records::RecordReader reader_{std::span<const uint8_t>{}};
  bool open_ = false;
};

// A map file being written: SaveMap lays the layer part into Writer() and leaves it open,
// the object part is appended, and Close() puts the whole file in place at once, so a
// failed save never leaves a half-written map or loses the old one.
class MapFileOut {
 public:
  MapFileOut() = default;
  MapFileOut(const MapFileOut&) = delete;
  MapFileOut& operator=(const MapFileOut&) = delete;

  void Open(const fs::Path& path);
  bool IsOpen() const { return open_; }
  records::RecordWriter& Writer() { return writer_; }
  const fs::Path& Path() const { return path_; }

  // Writes a temporary file beside the target and renames it over the target. False when
  // a value could not be encoded or the file could not be written; Error() says which.
  bool Close();
  const std::string& Error() const { return error_; }

 private:
  fs::Path path_;
  records::RecordWriter writer_;
  std::string error_;
  bool open_ = false;
};

}  // namespace velna
