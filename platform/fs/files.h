#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fs/temporaries.h"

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

// Whether both paths lead to one file or folder that exists; false when either cannot be looked at.
bool SameFile(const Path& a, const Path& b);

// Writes the bytes to a temporary file in the target's folder and renames it over the
// target, so a failed write keeps the old file; the new file keeps the old one's permissions
// and, where the writer may give it, its group (a new target gets the usual ones). Stale temporaries of the same target are removed
// first (RemoveStaleTemporaries), and named in `swept` when given. False on any failure.
bool WriteFileAtomic(const Path& path, std::span<const uint8_t> bytes, SweptFiles* swept = nullptr);
bool WriteFileAtomic(const Path& path, std::string_view bytes, SweptFiles* swept = nullptr);

}  // namespace velna::fs
