#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/game_file_limit.h"

namespace velna::runtime {

class RuntimeContext;

// Caps of one download (a file at most fs::kMaxGameFileBytes).
inline constexpr uint64_t kMaxReceivedTotal = 1ull << 30;
inline constexpr uint32_t kMaxReceivedFiles = 10000;
// Folders below a data folder that a download holds, on both sides.
inline constexpr int kMaxSentFolderDepth = 8;
// The elements of the deepest path a download holds: "remotes", the title, a data folder,
// its folders and the file.
inline constexpr size_t kMaxReceivedPathElements = 3 + kMaxSentFolderDepth + 1;

// What stands in a received file's temporary in place of a random part: the kit's mark
// before it, so sweeps know it for the kit's, and one name for each file, made anew over what
// a joiner killed amid it left.
inline constexpr std::string_view kReceivePart = "joiner";

// The name of the folder under "remotes" that a game's title gives: one component that
// cannot leave its folder or name a device (forbidden and control characters become "_",
// blanks and dots are cut from the ends, a device name or an empty result gets a "_").
std::string RemoteTitleFolder(std::string_view Title);
// One element of a received path that stays where it is written: not empty, not "." or
// "..", no separator, ":", control or wildcard character, no device name.
bool IsSafeComponent(std::string_view Component);

// The part of a sent path under the game's folder: "maps\arena.map" of
// "\remotes\<title>\maps\arena.map"; the path itself when it has no such part.
std::string ShownGamePath(std::string_view Path);

// The elements of a header's path when it is "\remotes\<title>\...\name" with safe
// elements, no deeper than a download holds (Title empty: any safe title, as for the
// first file); nullopt otherwise.
std::optional<std::vector<std::string>> CheckReceivedPath(std::string_view Path, std::string_view Title);

// A "%" header: stamp (14 digits) + path, and the size text. Checks both, then either
// skips the file (answer "%SENDCANCEL") or opens it for the raw bytes that follow
// (answer "%RECEIVEOK"). A refusal is kept in the session's Receive.Refusal and ends the
// join. True when raw bytes are to follow.
bool BeginFileReceive(RuntimeContext& ctx, std::string_view SizeText, std::string_view Header);
// Raw bytes of the current file (never more than it has left).
void ReceiveFileBytes(RuntimeContext& ctx, std::span<const uint8_t> Bytes);
// Drops the file being received: its temporary file is removed, the target untouched.
void AbandonFileReceive(RuntimeContext& ctx);
// Ends the join with a refusal.
void RefuseDownload(RuntimeContext& ctx, const std::string& Why);
// The master ended the join in `Words` (kJoinRefusedPrefix and its reason): it ends as a
// refusal does, and the log gives the master's reason, not a refusal of what it sent.
void EndedByMaster(RuntimeContext& ctx, const std::string& Words);

}  // namespace velna::runtime
