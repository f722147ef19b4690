/*
 * Sets up scripts that act on NPCs, items and skills, and reads back what they did. The
 * constructor starts with no NPC records and replaces ShootSkill with a recorder. Npc then adds a
 * record together with its character, and RunLines stores a script as a map event and runs it
 * through the context's call table. The name RunLines leaves in event is what LogLine uses, so
 * expected log lines are built after the run they describe.
 */
#include "tests/runtime/interpreter/game_commands_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/text/cp949.h"
#include "runtime/interpreter/event_log.h"

namespace velna::runtime::testing {

GameCommandsFixture::GameCommandsFixture() {
  RuntimeContext& c = ctx();
  c.Map.NPCs.clear();
  c.Map.NPCCount = 0;
  // Far from a level: a kill's experience raises none.
  P().ExpRemaining = 100000;
  // Records a shot as text, for example "1 8 2 0 5 6 0 1 live 4" for skill 1, caster 8, level 2
  // and so on, ending in motion 4. The lambda holds this, so the fixture must stay where it was
  // built.
  c.Systems.ShootSkill = [this](RuntimeContext&, int16_t skill, int16_t caster, uint8_t level, int16_t delay,
                                int16_t speed, int16_t range, int16_t kind, uint8_t ally, bool die, int16_t motion) {
    std::string s;
    for (int32_t v : {int32_t{skill}, int32_t{caster}, int32_t{level}, int32_t{delay}, int32_t{speed},
                      int32_t{range}, int32_t{kind}, int32_t{ally}})
      s += std::to_string(v) + " ";
    shots.push_back(s + (die ? "die " : "live ") + std::to_string(motion));
  };
}

clsCharacters& GameCommandsFixture::Npc(int32_t n, const std::string& name, int32_t x, int32_t y) {
  RuntimeContext& c = ctx();
  auto& npcs = c.Map.NPCs;
  // Skipped numbers get default records and are counted too: Npc(2) on an empty map gives three
  // records, a count of 3 and a character in slot 10. Growing the table can invalidate NPCRecord
  // references taken earlier.
  if (npcs.size() <= static_cast<size_t>(n)) npcs.resize(static_cast<size_t>(n) + 1);
  NPCRecord& r = npcs[static_cast<size_t>(n)];
  r.Name = name;
  r.Hostile = true;
  r.Vital = r.CurrentVital = 40;
  r.Money = 10;
  c.Map.NPCCount = static_cast<int32_t>(npcs.size());
  auto& chars = c.Engine.Characters;
  const auto slot = static_cast<size_t>(n) + 8;
  if (chars.size() <= slot) chars.resize(slot + 1);
  // Slots hold pointers, so a returned character stays valid while the table grows, but a second
  // call with the same n destroys it.
  chars[slot] = std::make_unique<clsCharacters>(c.Engine);
  chars[slot]->Initialize(name, "", c.Map.MapLayer.get(), x, y, char_sheet.get(), true, 2, 2, 0, 0,
                          static_cast<int16_t>(slot));
  c.Map.MapLayer->SetBindingCharacters(static_cast<int32_t>(chars.size()), chars);
  return *chars[slot];
}

bool GameCommandsFixture::RunLines(std::initializer_list<std::string_view> lines) {
  std::string script;
  for (std::string_view l : lines) {
    if (!script.empty()) script += "\r\n";
    script += l;
  }
  auto& m = ctx().Map;
  // The table's size makes the name unique: "t0" on an empty table, then "t1", so each run finds
  // its own script.
  event = "t" + std::to_string(m.BackupLocalEvents.size());
  m.BackupLocalEvents.push_back({event, "", script});
  m.BackupLocalEventCount = static_cast<int32_t>(m.BackupLocalEvents.size());
  return ctx().Calls.RunEvent(ctx(), event, RunEventArgs{});
}

std::vector<std::string> GameCommandsFixture::LogLines() const {
  std::vector<std::string> lines;
  const auto path = h.game.Path() / std::string(kCommandLogFile);
  if (!std::filesystem::exists(path)) return lines;
  const auto bytes = h.game.Read(std::string(kCommandLogFile));
  const std::string text =
      text::FromCp949(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    // A last line without CR LF is kept whole, and the step of two then ends the loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The time is the harness's fixed 14 May 15:07, written in the log's 12-hour form.
std::string GameCommandsFixture::LogLine(int n, std::string_view message) const {
  return "[" + event + "," + std::to_string(n) + "] " + std::string(message) + " (05-14,오후 03:07)";
}

}  // namespace velna::runtime::testing
