#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/random/scripted_random.h"
#include "gamedata/map/npc_record.h"
#include "records/location_record.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime::testing {

// A runtime for the world step: the harness's doubles, a small map drawn in text, characters
// on it, NPC records and locations, the keyboard reader on the fake window's key table with
// the default key bindings, and doubles for RunEvent and every game system the world step
// calls. Each double writes one line into `calls` ("DamageNPC 1 4 2"), RunEvent lines begin
// with "RunEvent".
//
// Maps are drawn in half-tile cells (2 x 2 fine cells each), one text row per half-tile row:
// '.' free, '#' wall, '1'-'9' the cell of location n - 1. The map has one free tile more on
// the right and at the bottom.
struct WorldFixture {
  WorldFixture();
  ~WorldFixture();

  RuntimeContext& Ctx() { return *h.ctx; }

  void Map(const std::vector<std::string>& rows);
  // A visible character in `slot` with its body box (w x h fine cells) at (x, y), bound to
  // the map and marked on it.
  clsCharacters& Add(int32_t slot, int32_t x, int32_t y, uint8_t w = 2, uint8_t h = 2);
  // The record of NPC n (the table grows as needed).
  NPCRecord& Npc(int32_t n);
  // Appends location (index = tile tag - 1).
  LocationRecord& Location(std::string directions, std::string crash_event);
  // The characters drawn in the last frame.
  void Drawn(std::vector<int16_t> slots);
  // Holds or releases the key bound to a game action.
  void Hold(size_t binding, bool down = true);
  void ReleaseAll();

  // Skills and items of the game (counts set).
  SkillRecord& Skill(size_t k);
  ItemRecord& Item(size_t i);
  PlayerRecord& Player();

  struct EventCall {
    std::string event;
    std::vector<std::string> params;
    std::string me, him;
  };
  std::vector<EventCall> events;
  // What RunEvent answers and does; the default answers true.
  std::function<bool(RuntimeContext&, const std::string&)> on_event;
  std::vector<std::string> calls;
  // The inventory list's tags by row (GetListTag of a row not here answers -1).
  std::map<int16_t, int16_t> tags;
  // NPC numbers whose damage ends in a map change.
  std::vector<int16_t> deadly;
  int16_t found_skill = 0;  // FindSkill's answer
  int16_t found_item = -1;  // FindItemIndex's answer

  RuntimeHarness h{false};
  ScriptedRandom random{{0.0}};
  std::unique_ptr<clsDirectDraw> sheet;
};

// The lines of `calls` that begin with `prefix`.
std::vector<std::string> CallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix);

}  // namespace velna::runtime::testing
