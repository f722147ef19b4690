/*
 * Turns player actions into ACTION frame text and back. ShareLocalAction encodes the local
 * player's action and sends it; QueueActionFrame decodes an arriving one and stores it in
 * PlayerActions under the slot the text names. DecodeActionFrame checks every value it uses as an
 * index, so a bad frame is logged and dropped before it touches the session.
 */
#include "runtime/session/player_action_frames.h"

#include <charconv>
#include <vector>

#include "runtime/core/runtime_context.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/world/player_actions.h"

namespace velna::runtime {
namespace {

constexpr size_t kFields = 9;
// More steps or turns than one frame's input ever queues is no action of a player.
constexpr int16_t kMaxRepeat = 16;

std::optional<int16_t> Number(const std::string& text) {
  int16_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one int16_t: "12x" stops early and "40000" is out of range, so both
  // give nullopt.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string EncodeActionFrame(uint8_t Slot, const PlayerActionRecord& Record) {
  std::string text = std::to_string(Slot) + ";" + std::to_string(Record.Action) + ";";
  for (int16_t p : Record.P) text += std::to_string(p) + ";";
  return text;
}

std::optional<ActionFrame> DecodeActionFrame(const RuntimeContext& ctx, const std::string& Parameter) {
  std::vector<std::string> pieces;
  SplitList(Parameter, pieces);
  if (pieces.size() != kFields) return std::nullopt;
  std::array<int16_t, kFields> v{};
  for (size_t i = 0; i < kFields; ++i) {
    const auto n = Number(pieces[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  if (v[0] < 0 || v[0] >= static_cast<int16_t>(kNetPlayerCount)) return std::nullopt;
  ActionFrame f;
  f.Slot = static_cast<uint8_t>(v[0]);
  f.Record.Action = static_cast<uint8_t>(v[1]);
  f.Record.PlayerSlot = f.Slot;
  f.Record.Queued = -1;
  for (size_t i = 0; i < f.Record.P.size(); ++i) f.Record.P[i] = v[i + 2];
  const auto& p = f.Record.P;
  // Switches on the full number, not the uint8_t stored above: 257 would be cut to 1 there but is
  // refused here.
  switch (v[1]) {
    case kWalkAction:
    case kTurnAction:
      if (p[0] < 1 || p[0] > 8 || p[1] < 0 || p[1] > kMaxRepeat) return std::nullopt;
      break;
    case kFireAction:
      if (p[0] < 0 || static_cast<size_t>(p[0]) >= ctx.Game.Skills.size() || p[1] < 0 || p[1] > 255)
        return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  return f;
}

void QueueActionFrame(RuntimeContext& ctx, const std::string& Parameter) {
  const std::optional<ActionFrame> f = DecodeActionFrame(ctx, Parameter);
  if (!f) {
    ctx.Log("frame dropped (action): " + LogSafe(Parameter));
    return;
  }
  // Replaces whatever action the slot still held.
  ctx.Session.PlayerActions[f->Slot] = f->Record;
}

void ShareLocalAction(RuntimeContext& ctx, uint8_t Slot, const PlayerActionRecord& Record) {
  const SessionState& s = ctx.Session;
  // Only the local slot passes, so another player's action is not sent out again from here.
  if (s.NetRole.empty() || !s.Link || Slot != s.MyPlayerSlot || Record.Action == kNoAction) return;
  const std::string parameter = EncodeActionFrame(Slot, Record);
  // SendNetCommand would also dispatch the frame on the master, which already has this action.
  if (s.NetConnected)
    BroadcastNet(ctx, kActionWord, parameter, kFreeNetSlot);
  else
    SendNet(ctx, 0, kActionWord, parameter);
}

}  // namespace velna::runtime
