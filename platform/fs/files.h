#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velna::fs {

using Path = std::filesystem::path;

// Whole-file read, read-only; never creates the file. nullopt when missing or unreadable.
// A termination signal ends the program during the read, as the bounded reads do.
std::optional<std::vector<uint8_t>> ReadWholeFile(const Path& path);

// Where a path really leads: every link followed, also one whose target does not exist
// (a write through it would create that target), "." and ".." folded. nullopt for a link
// that cannot be read or a chain of links too long (a loop).
std::optional<Path> RealPath(const Path& path);

// True when following the links on the way to `path` never ends: they go round in a loop.
bool LinksGoRound(const Path& path);

// Writes the bytes to a temporary file in the target's folder and renames it over the
// target, so a failed write keeps the old file; the new file keeps the old one's permissions
// (a new target gets the usual ones). Stale temporaries of the same target are
// removed first (RemoveStaleTemporaries). False on any failure.
bool WriteFileAtomic(const Path& path, std::span<const uint8_t> bytes);
bool WriteFileAtomic(const Path& path, std::string_view bytes);

// Removes what writes of `target` killed midway left beside it: its temporary files
// (".name.XXXXXX") last written more than ten minutes before `now`. Younger ones may
// belong to a write still running.
void RemoveStaleTemporaries(const Path& target, std::filesystem::file_time_type now);

// Removes, anywhere under `folder` (not through links), the temporaries that writes killed
// midway left there and that are surely their own: named ".name.XXXXXX", a regular file of
// this user that no other name links to, still private as it was made (the write shares it
// only just before it takes its place), and last written more than ten minutes before `now`.
void RemoveStaleTemporariesUnder(const Path& folder, std::filesystem::file_time_type now);

}  // namespace velna::fs
