#include "tools/demo/folder_writer.h"

#include <filesystem>
#include <system_error>

#include "tools/demo/canvas.h"

namespace velna::demo {

FolderWriter::FolderWriter(fs::Path root) : game_(std::move(root)) {}

void FolderWriter::Put(std::string_view name, std::span<const uint8_t> bytes) {
  auto path = game_.Resolve(name);
  if (!path) {
    Fail(std::string(name) + ": not a name inside the game folder");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  if (ec || !fs::WriteFileAtomic(*path, bytes)) {
    Fail(path->string() + ": cannot be written");
    return;
  }
  ++written_;
}

void FolderWriter::Put(std::string_view name, const Canvas& picture) { Put(name, picture.BmpBytes()); }

void FolderWriter::Folder(std::string_view name) {
  auto path = game_.Resolve(name);
  std::error_code ec;
  if (!path || (std::filesystem::create_directories(*path, ec), ec)) {
    Fail(std::string(name) + ": the folder cannot be made");
  }
}

}  // namespace velna::demo
