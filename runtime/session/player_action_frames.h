#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/session/session_state.h"

namespace velna::runtime {

class RuntimeContext;

// A queued action as the ACTION frame's parameter: slot, action, P1 to P7, each ended by ";".
std::string EncodeActionFrame(uint8_t Slot, const PlayerActionRecord& Record);
struct ActionFrame {
  uint8_t Slot = 0;
  PlayerActionRecord Record;
};
// nullopt unless the text holds a slot 0..7, a known action (walk, fire, turn) with its
// direction and a small count, and for a fire a skill inside the skill table.
std::optional<ActionFrame> DecodeActionFrame(const RuntimeContext& ctx, const std::string& Parameter);

// Queues a checked action that arrived (the master has checked who sent it).
void QueueActionFrame(RuntimeContext& ctx, const std::string& Parameter);
// In a session the local player's queued action goes to the others: a joiner's to the
// master, the master's to every joiner.
void ShareLocalAction(RuntimeContext& ctx, uint8_t Slot, const PlayerActionRecord& Record);

}  // namespace velna::runtime
