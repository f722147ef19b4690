#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace velna::runtime {

inline constexpr size_t kNetPlayerCount = 8;
inline constexpr uint8_t kFreeNetSlot = 255;

// One player of a session, by player index.
struct NetPlayerRecord {
  std::string Name;              // empty = none yet
  uint8_t Slot = kFreeNetSlot;   // 255 = free; else the index of the player's action
  std::string Extra;             // kept in the table and its file; nothing reads it
  std::array<int16_t, 4> Values{};
};

// The action one player takes in the coming frame. Action: 0 none, 1 walk, 2 fire a skill,
// 3 turn; P1 to P7 as the action needs them.
struct PlayerActionRecord {
  uint8_t Action = 0;
  uint8_t PlayerSlot = 0;
  int16_t Queued = 0;  // -1 when an action is queued
  std::array<int16_t, 7> P{};
};

// The multiplayer session; all empty in single play.
struct SessionState {
  std::string NetRole;        // "" single player, "1" master, else the master's address
  bool NetConnected = false;  // true on the master only
  uint8_t MyPlayerSlot = 0;
  bool JoinInProgress = false;
  bool NetGameLoaded = false;  // a downloaded game's data are in effect
  std::array<NetPlayerRecord, kNetPlayerCount> NetPlayers{};
  std::array<PlayerActionRecord, kNetPlayerCount> PlayerActions{};
  PlayerActionRecord MyAction;

  // Every entry free, then entry 0 is this machine's player.
  void ResetNetPlayers() {
    for (auto& p : NetPlayers) {
      p.Name.clear();
      p.Slot = kFreeNetSlot;
    }
    NetPlayers[0].Slot = 0;
  }
};

}  // namespace velna::runtime
