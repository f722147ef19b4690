#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::demo {

class Canvas;

// Writes the files of the demo game into its folder, each through the game-folder resolver
// and replaced whole. Remembers what failed, so the maker can report every fault at once.
class FolderWriter {
 public:
  explicit FolderWriter(fs::Path root);

  const fs::GameFolder& Game() const { return game_; }

  // `name` is a data name ("skins\main.bmp"); its folders are created when missing.
  void Put(std::string_view name, std::span<const uint8_t> bytes);
  void Put(std::string_view name, const Canvas& picture);
  // Lines of CP949 text, each ended by CR LF; a line CP949 cannot hold fails the file.
  void PutText(std::string_view name, const std::vector<std::string>& lines);
  // Creates an (empty) sub-folder of the game.
  void Folder(std::string_view name);

  void Fail(std::string why) { errors_.push_back(std::move(why)); }
  const std::vector<std::string>& Errors() const { return errors_; }
  size_t FilesWritten() const { return written_; }

 private:
  fs::GameFolder game_;
  std::vector<std::string> errors_;
  size_t written_ = 0;
};

}  // namespace velna::demo
