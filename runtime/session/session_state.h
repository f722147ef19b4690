#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gamedata/settings/game_info_record.h"

namespace velna::runtime {

// The settings section the multiplayer choices (join address, character name) are kept in.
inline constexpr const char* kMultiplaySection = "Multiplay";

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

// The file transfer of a join, on the joiner (the master's sender keeps its own state).
struct NetTransferState {
  uint8_t State = 0;   // 255 waiting, 0 idle or done, 1 peer answered, 2 raw bytes arriving, 100 skipped
  uint8_t Reply = 0;   // the pump's next answer: 1 "%CON_READY_OK", 2 "%RECEIVEOK", 3 "%SENDCANCEL"
  uint32_t FileSize = 0;
  uint32_t Received = 0;
  std::string Path;      // relative to the runtime's folder, starting with "\"
  std::string FileName;  // its last element
  std::string Stamp;     // yyyymmddhhmmss, local time
  uint8_t Skipped = 0;
  uint8_t DownloadDone = 0;
  uint8_t PeerProgress2 = 0;
  uint8_t PeerProgress3 = 0;
};

// Where a player of a session was last said to be: the map (empty: not known) and its body
// box there.
struct PlayerPlace {
  std::string Map;
  int32_t X = 0;
  int32_t Y = 0;
};

struct SessionLink;  // the transport and what each peer's stream holds (session/session_link.h)

// The multiplayer session; all empty in single play.
struct SessionState {
  std::string NetRole;        // "" single player, "1" master, else the master's address
  bool NetConnected = false;  // true on the master only
  uint8_t MyPlayerSlot = 0;
  bool JoinInProgress = false;
  bool NetGameLoaded = false;  // PlayingRemoteGame: a downloaded game's data are in effect
  uint8_t MasterSlot = 0;      // the master's own index, never sent to
  uint8_t JoinClosed = 0;      // master: 1 = no new joiners
  uint16_t NetPort = 9286;     // the port the master listens on and a joiner connects to
  std::string NetListenHost;   // the address the master listens on; empty: every interface
  std::array<bool, kNetPlayerCount> PeerActive{};  // by player index; 0 never set
  NetTransferState Transfer;
  GameInfoRecord RemoteGameInfo;  // the master's game, from the first downloaded file
  std::shared_ptr<SessionLink> Link;  // null until a session opens
  std::array<NetPlayerRecord, kNetPlayerCount> NetPlayers{};
  std::array<PlayerActionRecord, kNetPlayerCount> PlayerActions{};
  PlayerActionRecord MyAction;
  std::array<PlayerPlace, kNetPlayerCount> PlayerPlaces{};  // by player index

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
