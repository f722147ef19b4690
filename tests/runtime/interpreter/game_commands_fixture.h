#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime::testing {

// The inventory fixture (items, two skills, the player on a 30 x 20 map) with what the
// combat, item and record commands act on: NPCs on the map, scripts run as map events, the
// command log, and a ShootSkill double that records its arguments.
struct GameCommandsFixture : InventoryFixture {
  GameCommandsFixture();

  // NPC n (slot n + 8, record n): a hostile 2 x 2 box at fine (x, y) with 40 HP, 10 money.
  clsCharacters& Npc(int32_t n, const std::string& name, int32_t x = 40, int32_t y = 40);
  NPCRecord& Record(int32_t n) { return ctx().Map.NPCs.at(static_cast<size_t>(n)); }
  clsCharacters& Slot(size_t slot) { return *ctx().Engine.Characters.at(slot); }

  // Adds an event of its own, "t" followed by a number, and runs it.
  bool RunLines(std::initializer_list<std::string_view> lines);
  // The lines of trgg_err.log.
  std::vector<std::string> LogLines() const;
  // A log line as the current event's line n writes it.
  std::string LogLine(int n, std::string_view message) const;
  // The fault box answered with Retry; its text.
  void ExpectFault() { h.boxes.Expect(ui::MsgAnswer::Retry); }
  void ExpectBoxes(int n) {
    for (int i = 0; i < n; ++i) h.boxes.Expect(ui::MsgAnswer::Ok);
  }
  std::string LastBox() const { return h.boxes.Shown().empty() ? "" : h.boxes.Shown().back().text; }

  std::string event;                // the name of the last event RunLines made
  std::vector<std::string> shots;   // ShootSkill: "skill caster level delay speed range kind ally die motion"
};

}  // namespace velna::runtime::testing
