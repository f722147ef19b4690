// Every runtime of a session holds a character for each player on its map, in the
// player's slot (0 to 7); walks and turns of that slot then move it on every runtime.
#include "runtime/session/player_characters.h"

#include <charconv>
#include <memory>
#include <utility>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/same_name.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/net_session.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

constexpr std::string_view kReportMark = "HERE";

std::optional<int32_t> SlotNumber(std::string_view text) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The last element of `text` (after its last ";"), cut off.
std::optional<std::string_view> PopLast(std::string_view& text) {
  const size_t at = text.rfind(';');
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view last = text.substr(at + 1);
  text = text.substr(0, at);
  return last;
}

// A peer names its map as its own data spells it: the same map file is the same map.
bool OnThisMap(const RuntimeContext& ctx, const std::string& map) {
  const std::string& here = ctx.Map.CurrentMapName;
  return !here.empty() && fs::SameGameName(map, here);
}

bool IsPlayer(const SessionState& s, uint8_t slot) {
  return slot < kNetPlayerCount && slot != s.MyPlayerSlot && s.NetPlayers[slot].Slot != kFreeNetSlot;
}

void Rebind(RuntimeContext& ctx) {
  auto& characters = ctx.Engine.Characters;
  if (clsLayer5* view = ctx.Map.MapLayer.get())
    view->SetBindingCharacters(static_cast<int32_t>(characters.size()), characters);
}

// A player's character is on this runtime's map while it is visible; the slot's object
// stays when it goes, as the game's resources made it.
bool Present(RuntimeContext& ctx, uint8_t slot) {
  const clsCharacters* c = CharacterInSlot(ctx, slot);
  return c && c->Visible();
}

// The player's character stands at (X, Y): a fresh one, with the first class's sheet and
// box and the player's name, when it is not on the map yet.
void Stand(RuntimeContext& ctx, uint8_t slot, int32_t x, int32_t y) {
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view) return;
  auto& characters = ctx.Engine.Characters;
  if (characters.size() < kNetPlayerCount) characters.resize(kNetPlayerCount);
  std::unique_ptr<clsCharacters>& c = characters[slot];
  if (c && c->Visible()) {
    c->ClearMyPos();
    c->X(x);
    c->Y(y);
    c->RemarkMyPos();
    c->ResetMyPos(false, false);
    return;
  }
  const PlayerRecord& cls = ctx.Game.PlayerClasses[0];
  auto fresh = std::make_unique<clsCharacters>(ctx.Engine);
  fresh->Initialize(ctx.Session.NetPlayers[slot].Name, "", view, x, y,
                    CharImageSurface(ctx, FindCharImage(ctx, cls.ImageFile)), true, cls.WidthArea, cls.HeightArea,
                    cls.CrashX, cls.CrashY, slot);
  fresh->Visible(true);
  fresh->ImageName(cls.ImageFile);
  fresh->RemarkMyPos();
  // The view lets go of the old object before it is released.
  const std::unique_ptr<clsCharacters> old = std::exchange(c, std::move(fresh));
  Rebind(ctx);
}

void TakeOff(RuntimeContext& ctx, uint8_t slot) {
  if (!Present(ctx, slot)) return;
  clsCharacters& c = *CharacterInSlot(ctx, slot);
  c.ClearMyPos();
  c.Visible(false);
}

}  // namespace

std::string EncodeMoveMap(const std::string& Map, int32_t X, int32_t Y, uint8_t Slot, bool Report) {
  std::string text = Map + ";" + std::to_string(X) + ";" + std::to_string(Y) + ";" + std::to_string(Slot);
  if (Report) text += ";" + std::string(kReportMark);
  return text;
}

std::optional<MoveMapWord> DecodeMoveMap(std::string_view Parameter) {
  MoveMapWord w;
  std::string_view rest = Parameter;
  w.Report = rest.ends_with(";" + std::string(kReportMark));
  if (w.Report) rest.remove_suffix(kReportMark.size() + 1);
  const auto slot = PopLast(rest);
  const auto y = PopLast(rest);
  const auto x = PopLast(rest);
  if (!slot || !y || !x || rest.empty()) return std::nullopt;
  const auto s = SlotNumber(*slot), yy = SlotNumber(*y), xx = SlotNumber(*x);
  if (!s || !yy || !xx || *s < 0 || *s >= static_cast<int32_t>(kNetPlayerCount)) return std::nullopt;
  w.Map = std::string(rest);
  w.X = *xx;
  w.Y = *yy;
  w.Slot = static_cast<uint8_t>(*s);
  return w;
}

void PlayerMoved(RuntimeContext& ctx, const MoveMapWord& Word) {
  SessionState& s = ctx.Session;
  if (!IsPlayer(s, Word.Slot)) return;
  s.PlayerPlaces[Word.Slot] = {Word.Map, Word.X, Word.Y};
  if (!OnThisMap(ctx, Word.Map)) return TakeOff(ctx, Word.Slot);
  Stand(ctx, Word.Slot, Word.X, Word.Y);
  if (Word.Report) return;
  if (const clsCharacters* me = CharacterInSlot(ctx, s.MyPlayerSlot))
    SendNetCommand(ctx, "MOVEMAP", EncodeMoveMap(ctx.Map.CurrentMapName, me->X(), me->Y(), s.MyPlayerSlot, true));
}

void ShowPlayersOnMap(RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  for (uint8_t slot = 0; slot < kNetPlayerCount; ++slot) {
    if (slot == s.MyPlayerSlot) continue;
    const PlayerPlace& p = s.PlayerPlaces[slot];
    if (!IsPlayer(s, slot) || !OnThisMap(ctx, p.Map)) {
      TakeOff(ctx, slot);
    } else if (!Present(ctx, slot)) {
      Stand(ctx, slot, p.X, p.Y);
    }
  }
}

void RemovePlayer(RuntimeContext& ctx, uint8_t Slot) {
  if (Slot >= kNetPlayerCount || Slot == ctx.Session.MyPlayerSlot) return;
  TakeOff(ctx, Slot);
  ctx.Session.PlayerPlaces[Slot] = {};
}

void RemoveOtherPlayers(RuntimeContext& ctx) {
  for (uint8_t slot = 0; slot < kNetPlayerCount; ++slot) RemovePlayer(ctx, slot);
}

}  // namespace velna::runtime
