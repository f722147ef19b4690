#include <utility>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/install_limits.h"
#include "install/common/shipped_names.h"
#include "install/packager/builder_paths.h"
#include "install/packager/folder_listing.h"
#include "install/packager/library_lines.h"
#include "install/packager/packager_texts.h"
#include "install/packager/packager_workers.h"
#include "platform/fs/same_name_list.h"

namespace velna::install {
namespace {

constexpr uint64_t kMaxFileSize = 0xFFFFFFFFull;
// The deflate data of an empty entry.
constexpr uint64_t kEmptyDeflate = 2;

// A name the archive can hold: "Src\..." of at most 255 bytes. Shows the box otherwise.
bool EntryNameFits(PackagerContext& ctx, const std::string& path, const std::string& name) {
  if (name.size() <= kMaxEntryName) return true;
  ErrorBox(ctx, texts::NameTooLong(ShownPath(path)));
  return false;
}

// Each entry of a folder is one game file: a name the game's rule refuses (one the setup could
// not install, one the game's own system could not hold: GameNameFault) and two that the game
// takes for one file ("arena.map" and "arena.map.", "notes.txt" and "NOTES.TXT") are refused
// here, by name, before anything is built: a setup with both would install the one the game
// opens over the other, or fail on the player's machine.
bool EachNameOneFile(PackagerContext& ctx, const std::string& folder, const std::vector<ListedEntry>& entries) {
  std::vector<std::string_view> names;
  names.reserve(entries.size());
  for (const ListedEntry& e : entries) {
    const NameFault fault = GameNameFault(e.SystemName);
    if (fault != NameFault::None) {
      ErrorBox(ctx, texts::NameNotStorable(ShownPath(folder) + "/" + e.SystemName, NameFaultReason(fault)));
      return false;
    }
    names.push_back(e.SystemName);
  }
  const auto same = fs::FindSameGameNames(names);
  if (!same) return true;
  ErrorBox(ctx, texts::SameGameFile(ShownPath(folder) + "/" + entries[same->first].SystemName,
                                    ShownPath(folder) + "/" + entries[same->second].SystemName));
  return false;
}

void CountEntry(PackagerContext& ctx, size_t name_length, uint64_t size) {
  ctx.SpaceTotal += size;
  ctx.ProgressTotal += size;
  ctx.EstimatedTotal += kEntryHeaderSize + name_length + size;
}

}  // namespace

int CountFolderTree(PackagerContext& ctx, const std::string& folder) {
  std::vector<ListedEntry> listed;
  if (!ListFolder(folder, listed)) {
    ErrorBox(ctx, texts::FolderNotListed(ShownPath(folder)));
    return 0;
  }
  const std::vector<ListedEntry>& entries = ctx.Listings[folder] = std::move(listed);
  if (!EachNameOneFile(ctx, folder, entries)) return 0;
  const std::string& source = ctx.Args.Source;
  if (entries.empty() && !Cp949EqualsNoCase(folder.c_str(), source.c_str())) {
    const std::string name = SourceEntryName(source, folder) + "\\";
    if (!EntryNameFits(ctx, folder, name)) return 0;
    ctx.EstimatedTotal += kEntryHeaderSize + name.size() + kEmptyDeflate;
  }
  for (const ListedEntry& e : entries) {
    if (Cancelled(ctx)) return 1;
    if (e.Name.empty()) {
      ErrorBox(ctx, texts::NameNotStorable(ShownPath(folder) + "/" + e.SystemName));
      return 0;
    }
    const std::string path = folder + "\\" + e.Name;
    if (path.size() >= kPathSize) {
      ErrorBox(ctx, texts::NameTooLong(ShownPath(path)));
      return 0;
    }
    if (e.Kind == FileKind::Folder) {
      if (!CountFolderTree(ctx, path)) return 0;
      continue;
    }
    if (e.Kind != FileKind::File) {
      ErrorBox(ctx, texts::NotARegularFile(ShownPath(path)));
      return 0;
    }
    const std::string name = SourceEntryName(source, path);
    if (!EntryNameFits(ctx, path, name)) return 0;
    if (e.Size > kMaxFileSize) {
      ErrorBox(ctx, texts::FileTooLarge(ShownPath(path)));
      return 0;
    }
    CountEntry(ctx, name.size(), e.Size);
  }
  return 1;
}

int CountDllFiles(PackagerContext& ctx) {
  LibraryLine line;
  for (int n = 1; ReadLibraryLine(ctx, n, line); ++n) {
    if (Cancelled(ctx)) return 1;
    // A library gone since it was checked ends the build without a word.
    if (!FileExists(line.Path.c_str())) return 0;
    const uint64_t size = GetFileFacts(line.Path.c_str(), true).size;
    if (size > kMaxFileSize) {
      ErrorBox(ctx, texts::FileTooLarge(ShownPath(line.Path)));
      return 0;
    }
    CountEntry(ctx, line.Key.size(), size);
  }
  return 1;
}

int CountThread(PackagerContext& ctx, const std::string& source) {
  ctx.EstimatedTotal = StubSize + kArchiveHeaderSize;
  ctx.Listings.clear();
  int result = 1;
  if (!Cancelled(ctx) && !CountFolderTree(ctx, source)) result = 0;
  if (result && !Cancelled(ctx) && !CountDllFiles(ctx)) result = 0;
  if (result && !ctx.Cancel.load() && ctx.SpaceTotal > kMaxFileSize) {
    ErrorBox(ctx, texts::kSetupTooLarge);
    result = 0;
  }
  if (result) {
    const std::string space = std::to_string(ctx.SpaceTotal);
    if (!IniWriteString("General", "SpaceNeeded", space.c_str(), ctx.InfoFile.c_str(),
                        IniSync::Scratch)) {
      ErrorBox(ctx, texts::kTempFileNotMade);
      result = 0;
    }
  }
  if (result) {
    IniFlush(ctx.InfoFile.c_str());
    const uint64_t info_size = GetFileFacts(ctx.InfoFile.c_str()).size;
    ctx.ProgressTotal += info_size;
    ctx.EstimatedTotal += kEntryHeaderSize + 4 + info_size;
    if (!ctx.Cancel.load() && ctx.EstimatedTotal > kMaxFileSize) {
      ErrorBox(ctx, texts::kSetupTooLarge);
      result = 0;
    }
  }
  return result;
}

}  // namespace velna::install
