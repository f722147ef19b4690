#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/record_limits.h"
#include "runtime/session/session_state.h"

namespace velna::runtime {

// The current-users file the master puts into the game it sends: the players' table and
// the index the joiner takes.
inline constexpr std::string_view kCurrentUsersFile = "현재 접속자";

struct CurrentUsers {
  std::array<NetPlayerRecord, kNetPlayerCount> Players{};
  uint8_t MyPlayerSlot = 0;
};

std::vector<uint8_t> EncodeCurrentUsers(const CurrentUsers& Users);
// nullopt when the file is damaged, has bytes after its end, gives a slot outside 0..7
// (255 free), or a joiner's index outside 1..7 or already held (its entry named, or holding
// another player's slot). Names lose control characters.
std::optional<CurrentUsers> DecodeCurrentUsers(std::span<const uint8_t> Bytes);

// The most the file holds: eight players of two strings, a slot byte and four 16-bit
// values, then the joiner's slot.
inline constexpr uint64_t kCurrentUsersMaxBytes = kNetPlayerCount * (2 * records::kMaxStringBytes + 1 + 8) + 1;

}  // namespace velna::runtime
