/*
 * Prepares a RuntimeContext and puts logging lambdas in place of its event runner and system
 * calls, so a test drives the world code and then reads what it asked for. The constructor
 * installs the lambdas once; they capture the fixture and look at `on_event`, `found_skill`,
 * `found_item`, `tags` and `deadly` when called, so a test may change these between steps. Add
 * uses the layer and the sheet that Map creates, so Map comes first. Npc, Skill, Item and Location
 * hand back references into tables that a later call may grow, so fetch a record again after
 * growing its table.
 */
#include "tests/runtime/world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::runtime::testing {
namespace {

// The space depends on the text so far, not on the part: an empty first part leaves no leading
// space, but an empty last one leaves a trailing space, as in "ReadySkill quiet " for an empty
// name.
std::string Join(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts) {
    if (!s.empty()) s += ' ';
    s += p;
  }
  return s;
}

std::string N(int32_t v) { return std::to_string(v); }

}  // namespace

WorldFixture::WorldFixture() {
  RuntimeContext& ctx = Ctx();
  ctx.Run.GamePath = h.game.Path();
  ctx.Engine.Random = &random;
  ctx.Session.ResetNetPlayers();
  ctx.Map.CurrentMapName = "field.map";
  ctx.Map.BackupLocalEvents.clear();
  ctx.Game.BackupPublicEvents.clear();
  for (size_t i = 0; i < ctx.Resources.KeyCodes.size(); ++i)
    ctx.Resources.KeyCodes[i] = DefaultKeyCode(static_cast<uint8_t>(i));
  ctx.Input.DIKey.Initialze(h.window.keys);
  FillEmptySysCaptions(ctx.Game.SystemCaptions);  // as loading the game leaves them

  PlayerRecord& p = Player();
  p.Level = 1;
  p.WeaponSkill = p.ReadySkillIndex = p.WeaponSlot = -1;
  p.WeaponItem = -1;

  // Logged before the hook runs, so events the hook starts itself appear after the one that
  // started them.
  ctx.Calls.RunEvent = [this](RuntimeContext& c, const std::string& event, const RunEventArgs& args) {
    events.push_back({event, args.Params, args.Me, args.Him});
    calls.push_back("RunEvent " + event);
    return on_event ? on_event(c, event) : true;
  };

  GameSystemCalls& s = ctx.Systems;
  s.DecideNPCAttack = [this](RuntimeContext&, int32_t n) { calls.push_back(Join({"DecideNPCAttack", N(n)})); };
  s.ShootSkill = [this](RuntimeContext&, int16_t skill, int16_t caster, uint8_t level, int16_t delay, int16_t speed,
                        int16_t range, int16_t kind, uint8_t ignore_ally, bool die, int16_t motion) {
    calls.push_back(Join({"ShootSkill", N(skill), N(caster), N(level), N(delay), N(speed), N(range), N(kind),
                          N(ignore_ally), die ? "die" : "live", N(motion)}));
  };
  // Takes no health from any record: the hit is only logged, and the answer is true when `deadly`
  // lists the number.
  s.DamageNPC = [this](RuntimeContext&, int16_t n, int16_t skill, int16_t kind, bool flag) {
    calls.push_back(Join({"DamageNPC", N(n), N(skill), N(kind), flag ? "1" : "0"}));
    return std::count(deadly.begin(), deadly.end(), n) > 0;
  };
  s.DamagePlayer = [this](RuntimeContext&, int16_t n, int16_t skill) {
    calls.push_back(Join({"DamagePlayer", N(n), N(skill)}));
  };
  // Stat 3 is also written into the player's Mana, so code that reads it back later in the test
  // sees the new value; the other stats are only logged.
  s.ChangeStat = [this](RuntimeContext& c, int16_t stat, int32_t value) {
    calls.push_back(Join({"ChangeStat", N(stat), N(value)}));
    if (stat == 3) c.Game.PlayerRecords[0].Mana = value;
  };
  s.DrawStatusPanel = [this](RuntimeContext&) { calls.push_back("DrawStatusPanel"); };
  s.ShowBalloonMessage = [this](RuntimeContext&, const std::string& text, int16_t seconds, uint8_t hm, uint8_t vm,
                                bool silent) {
    calls.push_back(Join({"Balloon", text, N(seconds), N(hm), N(vm), silent ? "silent" : "sound"}));
  };
  // Readies `found_skill` whatever the name is, so a test sets that field first.
  s.ReadySkill = [this](RuntimeContext& c, bool quiet, const std::string& name) {
    calls.push_back(Join({"ReadySkill", quiet ? "quiet" : "loud", name}));
    c.Game.PlayerRecords[0].ReadySkillIndex = found_skill;
  };
  s.FindSkill = [this](RuntimeContext&, std::string_view name) {
    calls.push_back("FindSkill " + std::string(name));
    return found_skill;
  };
  s.FindItemIndex = [this](RuntimeContext&, std::string_view name) {
    calls.push_back("FindItemIndex " + std::string(name));
    return found_item;
  };
  s.ScrollChat = [this](RuntimeContext&) { calls.push_back("ScrollChat"); };
  // Reading leaves no line in `calls`. A list other than the inventory marks the test failed, but
  // the call still answers from `tags` and the test goes on.
  s.GetListTag = [this](RuntimeContext&, MenuList list, int16_t row) -> int16_t {
    if (list != MenuList::Inventory) ADD_FAILURE() << "a tag of another list";
    auto it = tags.find(row);
    return it == tags.end() ? int16_t{-1} : it->second;
  };
  s.SetListTag = [this](RuntimeContext&, MenuList, int16_t row, int16_t tag) {
    calls.push_back(Join({"SetListTag", N(row), N(tag)}));
    tags[row] = tag;
  };
  s.ListKeyStroke = [this](RuntimeContext&, MenuList list, int16_t key) {
    const char* name = list == MenuList::Skills ? "skills" : list == MenuList::Inventory ? "inventory" : "shop";
    calls.push_back(Join({"ListKeyStroke", name, N(key)}));
  };
  s.PlaySound = [this](RuntimeContext&, const std::string& name) { calls.push_back("PlaySound " + name); };
}

WorldFixture::~WorldFixture() {
  // Characters refer to the map view; let them go first.
  Ctx().Engine.Characters.clear();
  // This plain pointer looks at the layer the next line frees, so it is cleared first.
  Ctx().Engine.MapLayer = nullptr;
  Ctx().Map.MapLayer.reset();
}

void WorldFixture::Map(const std::vector<std::string>& rows) {
  RuntimeContext& ctx = Ctx();
  sheet = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs a;
  a.Width = 1024;
  a.Height = 256;
  sheet->InitializeSurface(&ctx.DirectDraw, a);
  // Frees the layer of an earlier call, to which characters already added still refer; draw the
  // map before adding them.
  ctx.Map.MapLayer = std::make_unique<clsLayer5>(ctx.Engine);
  clsLayer5& view = *ctx.Map.MapLayer;
  view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", sheet.get());
  view.ClipWidth(640);
  view.ClipHeight(480);
  size_t w = 0;
  for (const auto& r : rows) w = std::max(w, r.size());
  // Two half-tile cells make a tile, so the size is halved, rounding up, plus the spare tile. Two
  // rows of "...." give 4 / 2 + 1 = 3 tiles across and 2 / 2 + 1 = 2 down.
  view.MakeEmptyTiles(static_cast<int16_t>((w + 1) / 2 + 1), static_cast<int16_t>((rows.size() + 1) / 2 + 1));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const auto hx = static_cast<int32_t>(x), hy = static_cast<int32_t>(y);
      if (c == '#') view.SetLayer5(hx, hy, 1);
      if (c >= '1' && c <= '9') view.SetTileTag(hx, hy, static_cast<int16_t>(c - '0'));
    }
  }
  ctx.Engine.MapLayer = &view;
}

clsCharacters& WorldFixture::Add(int32_t slot, int32_t x, int32_t y, uint8_t w, uint8_t hgt) {
  RuntimeContext& ctx = Ctx();
  auto& chars = ctx.Engine.Characters;
  const auto index = static_cast<size_t>(slot);
  // Only grows. Add(9, ...) on an empty list makes ten slots, of which 0 to 8 hold null.
  if (chars.size() <= index) chars.resize(index + 1);
  chars[index] = std::make_unique<clsCharacters>(ctx.Engine);
  chars[index]->Initialize("c" + std::to_string(slot), "", ctx.Map.MapLayer.get(), x, y, sheet.get(), true, w, hgt,
                           0, 0, static_cast<int16_t>(slot));
  // Repeated after every Add, because the resize may have moved the characters and changed their
  // number.
  ctx.Map.MapLayer->SetBindingCharacters(static_cast<int32_t>(chars.size()), chars);
  return *chars[index];
}

NPCRecord& WorldFixture::Npc(int32_t n) {
  CurrentMapState& m = Ctx().Map;
  // With a count of 0, whatever the table holds is not in use, so it is dropped and the records
  // start fresh.
  if (m.NPCCount == 0) m.NPCs.clear();
  if (m.NPCs.size() <= static_cast<size_t>(n)) m.NPCs.resize(static_cast<size_t>(n) + 1);
  m.NPCCount = static_cast<int32_t>(m.NPCs.size());
  return m.NPCs[static_cast<size_t>(n)];
}

LocationRecord& WorldFixture::Location(std::string directions, std::string crash_event) {
  RuntimeContext& ctx = Ctx();
  LocationRecord l;
  l.Directions = std::move(directions);
  l.CrashEvent = std::move(crash_event);
  ctx.Engine.Locations.push_back(l);
  ctx.Entry.LocationCount = static_cast<int32_t>(ctx.Engine.Locations.size());
  return ctx.Engine.Locations.back();
}

void WorldFixture::Drawn(std::vector<int16_t> slots) { Ctx().Map.BltedCharacters = std::move(slots); }

void WorldFixture::Hold(size_t binding, bool down) { h.window.keys.SetKey(Ctx().Resources.KeyCodes[binding], down); }

void WorldFixture::ReleaseAll() { h.window.keys.ReleaseAll(); }

SkillRecord& WorldFixture::Skill(size_t k) {
  GameState& g = Ctx().Game;
  if (g.SkillCount == 0) g.Skills.clear();
  const size_t old = g.Skills.size();
  if (old <= k) g.Skills.resize(k + 1);
  // Touches only records made by this call: after Skill(0), Skill(2) sets 1 and 2 and leaves 0 as
  // the test filled it.
  for (size_t i = old; i < g.Skills.size(); ++i) g.Skills[i].EventIndex = -1;  // no event of its own
  g.SkillCount = static_cast<int32_t>(g.Skills.size());
  return g.Skills[k];
}

ItemRecord& WorldFixture::Item(size_t i) {
  GameState& g = Ctx().Game;
  if (g.ItemCount == 0) g.Items.clear();
  if (g.Items.size() <= i) g.Items.resize(i + 1);
  g.ItemCount = static_cast<int32_t>(g.Items.size());
  return g.Items[i];
}

PlayerRecord& WorldFixture::Player() { return Ctx().Game.PlayerRecords[0]; }

std::vector<std::string> CallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> out;
  // rfind from position 0 can match only at the start. The prefix "DamageNPC 1" also finds
  // "DamageNPC 12 ...", so end it with a space to mean one number.
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

}  // namespace velna::runtime::testing
