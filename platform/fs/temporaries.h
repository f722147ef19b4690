#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velna::fs {

using Path = std::filesystem::path;

// The kit's mark on every file it writes only to remove or rename later: its temporaries
// (".NAME" + "." + mark + "." + six letters or digits) and an unfinished setup's parts. Nothing
// without it is ever taken for the kit's own.
inline constexpr std::string_view kKitMark = "velnatmp";

// A scratch name of the kit's in a temp folder, as an mkstemp or mkdtemp template: the mark,
// what it is for (`stem`), then the six letters or digits chosen; and whether `name` is one.
std::string ScratchTemplate(std::string_view stem);
bool IsScratchName(std::string_view name, std::string_view stem);

// The name a write gives its temporary beside `target`, as an mkstemp template: the target's
// name hidden, the kit's mark, then the letters and digits mkstemp chooses. Only names with
// that mark are ever swept, so a player's own hidden files are never taken for one. A name
// too long for the folder's file system is cut (at a character's start) so that the
// temporary's name fits; the mark and the random part stay whole.
std::string TemporaryTemplateFor(const Path& target);

// The same with `part` (six letters or digits) in place of mkstemp's, beside `target_name` in
// the open folder `dir`: the one temporary a writer keeps for a target, made anew over what a
// killed run of it left. Whether `name` is such a temporary.
std::string TemporaryNameAt(int dir, std::string_view target_name, std::string_view part);
bool IsTemporaryWithPart(std::string_view name, std::string_view part);

// What a sweep removed, for the caller to log.
using SweptFiles = std::vector<Path>;

// Names removed in one folder that a sweep hands on together, and that a log line holds at
// most: memory and lines stay small whatever a folder holds.
inline constexpr size_t kSweptNamesABatch = 32;

// Called with each entry a sweep is about to remove or enter, after it was looked at.
using SweepStep = std::function<void(const Path& entry)>;

// Removes what writes of `target` killed midway left beside it: its marked temporaries that
// are regular files of this user with no other name, last written more than ten minutes
// before `now` (younger ones may belong to a write still running). No entry that is a link is
// followed. A file is named only when it is gone.
SweptFiles RemoveStaleTemporaries(const Path& target, std::filesystem::file_time_type now);

// How a sweep of a whole folder goes.
struct SweepWalk {
  // Folder levels below the start that are entered (0: the start's own files only). One
  // folder of each level is open at a time, so the walk holds at most this many descriptors
  // and one.
  int max_depth = 0;
  // Asked before each entry; true ends the walk there (a termination signal came).
  std::function<bool()> stop;
  // Called with the names removed in one folder (the folder as reached from the start), as
  // soon as the folder is done or the names reach a batch's bound: each removed file is named
  // once, and the walk keeps no list of its own.
  std::function<void(const Path& folder, std::span<const std::string> names)> removed;
  // Called with each entry the walk is about to remove or enter.
  SweepStep between;
  // True for the names of marked temporaries that go however young: a writer that knows none
  // of its kind runs now (it holds the instance lock) takes what its killed runs left at once.
  std::function<bool(std::string_view name)> any_age;
};

// The same for every marked temporary under `folder`, to `walk.max_depth` levels down. Only
// folders of the start's own file system are entered, and subfolders are entered and files
// removed only through the folder already opened, never through a link, so a folder swapped
// for a link or a mount during the walk leads nowhere outside. False when `walk.stop` ended it.
bool RemoveStaleTemporariesUnder(const Path& folder, std::filesystem::file_time_type now,
                                 const SweepWalk& walk);

// Removes the folder `name` of the open folder `parent` with everything in it, whatever its
// age or name, walking as the sweep above does: to `walk.max_depth` levels below it, on its
// own file system only, never entering or removing through a link (a link itself goes), and
// asking `walk.stop` before each entry. What lies deeper or cannot be removed stays, with the
// folders that hold it. True when the folder is gone; false when something stayed or
// `walk.stop` ended the walk.
bool RemoveFolderAt(int parent, const std::string& name, const SweepWalk& walk);

}  // namespace velna::fs
