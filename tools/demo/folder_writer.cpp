/*
 * Turns data names into paths inside the game folder and writes there, collecting failures as text
 * instead of returning them. The picture and text versions both end in the byte version of Put, so
 * the name check, the parent folders and the file count are handled in one place.
 */
#include "tools/demo/folder_writer.h"

#include <filesystem>
#include <system_error>

#include "platform/text/cp949.h"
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

void FolderWriter::PutText(std::string_view name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // The whole text is converted before anything is written, so a bad line leaves no partial
    // file.
    const auto bytes = text::ToCp949(line);
    if (!bytes) {
      Fail(std::string(name) + ": a line is not CP949: " + line);
      return;
    }
    text += *bytes + "\r\n";
  }
  Put(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void FolderWriter::Folder(std::string_view name) {
  auto path = game_.Resolve(name);
  std::error_code ec;
  // The comma runs the creation first and then tests `ec`; the `||` keeps an unresolved path from
  // being dereferenced.
  if (!path || (std::filesystem::create_directories(*path, ec), ec)) {
    Fail(std::string(name) + ": the folder cannot be made");
  }
}

}  // namespace velna::demo
