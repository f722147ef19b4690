#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velna::fs {

using Path = std::filesystem::path;

// The kit's mark on every file it writes only to remove or rename later: its temporaries
// (".NAME" + "." + mark + "." + six letters or digits) and an unfinished setup's parts. Nothing
// without it is ever taken for the kit's own.
inline constexpr std::string_view kKitMark = "velnatmp";

// The name a write gives its temporary beside `target`, as an mkstemp template: the target's
// name hidden, the kit's mark, then the letters and digits mkstemp chooses. Only names with
// that mark are ever swept, so a player's own hidden files are never taken for one.
std::string TemporaryTemplateFor(const Path& target);

// What a sweep removed, for the caller to log.
using SweptFiles = std::vector<Path>;

// Called with each entry a sweep is about to remove or enter, after it was looked at.
using SweepStep = std::function<void(const Path& entry)>;

// Removes what writes of `target` killed midway left beside it: its marked temporaries that
// are regular files of this user with no other name, last written more than ten minutes
// before `now` (younger ones may belong to a write still running). No entry that is a link is
// followed.
SweptFiles RemoveStaleTemporaries(const Path& target, std::filesystem::file_time_type now);

// The same for every marked temporary anywhere under `folder`. Subfolders are entered and
// files removed only through the folder already opened, never through a link, so a folder
// swapped for a link during the walk leads nowhere outside.
SweptFiles RemoveStaleTemporariesUnder(const Path& folder, std::filesystem::file_time_type now,
                                       const SweepStep& between = {});

}  // namespace velna::fs
