/*
 * Maps the palette bookmark table to a flat byte image and back, then moves that image to and from
 * disk. The file carries no tags or count, so the decoder and the encoder must visit the same
 * fields in the same order.
 */
#include "editor/shell/files/bookmark_file.h"

#include "platform/fs/bounded_read.h"
#include "records/record_limits.h"
#include "platform/fs/game_folder_writes.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

PaletteBookmarkTable DecodeBookmarks(std::span<const uint8_t> bytes) {
  records::RecordReader r(bytes);
  PaletteBookmarkTable out{};
  for (auto& b : out) {
    b.X = r.Int32();
    b.Y = r.Int32();
    for (auto& x : b.Reserved) x = r.Byte();
  }
  return out;
}

std::vector<uint8_t> EncodeBookmarks(const PaletteBookmarkTable& bookmarks) {
  records::RecordWriter w;
  for (const auto& b : bookmarks) {
    w.Int32(b.X);
    w.Int32(b.Y);
    // The reserved bytes go back as they were read, so loading and saving keeps them.
    for (auto x : b.Reserved) w.Byte(x);
  }
  return w.Bytes();
}

FileHold ReadBookmarkFile(const fs::Path& path, PaletteBookmarkTable& out, std::string* error) {
  // The five bookmarks are all the file holds; what follows them is never read.
  const fs::FileBytes read = fs::ReadFileHead(path, PaletteBookmarkTable{}.size() * kBookmarkRecordBytes);
  const FileHold hold = HoldOf(read.Status);
  if (!Owned(hold) && error) *error = std::string(kBookmarkFileName) + ": " + fs::ReadFailureText(read);
  // Without a good read an empty span is decoded, which zeroes the caller's table; the returned
  // hold tells a missing file from an unreadable one.
  out = DecodeBookmarks(read.Ok() ? std::span<const uint8_t>(read.Bytes) : std::span<const uint8_t>());
  return hold;
}

bool WriteBookmarkFile(const fs::GameFolder& game, std::string_view name, const PaletteBookmarkTable& bookmarks,
                       std::string* why) {
  return fs::Done(fs::WriteGameFile(game, name, EncodeBookmarks(bookmarks)), why);
}

}  // namespace velna::editor
