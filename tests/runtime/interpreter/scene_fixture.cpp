/*
 * Builds a context for scripted scenes and gives tests the means to fill it and play it. The
 * constructor empties the event and NPC tables, then replaces the frame and game-system hooks with
 * ones that count frames or note each call as text. Npc and Event add to the map, and Run starts
 * an event by its name. What a run did is then read from the frame count, the call list and the
 * view's centre.
 */
#include "tests/runtime/interpreter/scene_fixture.h"

#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/gameplay/view_scroll.h"

namespace velna::runtime::testing {

SceneFixture::SceneFixture(int bits) : ScreenFixture(bits) {
  RuntimeContext& c = ctx();
  c.Map.BackupLocalEvents.clear();
  c.Map.BackupLocalEventCount = 0;
  c.Game.BackupPublicEvents.clear();
  c.Game.BackupPublicEventCount = 0;
  c.Map.NPCs.clear();
  c.Map.NPCCount = 0;
  // The capture copies the hook before the assignment replaces it, so the wrapper ends in the
  // earlier renderer and not in itself. The count rises first, so on_frame sees 1 at the first
  // frame.
  c.Calls.RenderFrame = [this, real = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    ++frames;
    if (on_frame) on_frame(x, frames);
    real(x, skip);
  };
  GameSystemCalls& s = c.Systems;
  s.DamageNPC = [this](RuntimeContext&, int16_t n, int16_t k, int16_t kind, bool flag) {
    calls.push_back("DamageNPC " + std::to_string(n) + " " + std::to_string(k) + " " + std::to_string(kind) +
                    (flag ? " 1" : " 0"));
    return false;
  };
  s.DamagePlayer = [this](RuntimeContext&, int16_t n, int16_t k) {
    calls.push_back("DamagePlayer " + std::to_string(n) + " " + std::to_string(k));
  };
  s.PlaySound = [this](RuntimeContext&, const std::string& name) { calls.push_back("PlaySound " + name); };
  ScrollViewTo(c, 320, 240, 0);
}

clsCharacters& SceneFixture::Npc(int32_t n, const std::string& name, int32_t x, int32_t y) {
  RuntimeContext& c = ctx();
  auto& npcs = c.Map.NPCs;
  // The table only grows: adding NPC 3 to an empty one leaves records 0 to 2 blank and makes
  // NPCCount 4.
  if (npcs.size() <= static_cast<size_t>(n)) npcs.resize(static_cast<size_t>(n) + 1);
  npcs[static_cast<size_t>(n)].Name = name;
  c.Map.NPCCount = static_cast<int32_t>(npcs.size());
  auto& chars = c.Engine.Characters;
  const auto slot = static_cast<size_t>(n) + 8;
  if (chars.size() <= slot) chars.resize(slot + 1);
  chars[slot] = std::make_unique<clsCharacters>(c.Engine);
  chars[slot]->Initialize(name, "", c.Map.MapLayer.get(), x, y, char_sheet.get(), true, 2, 2, 0, 0,
                          static_cast<int16_t>(slot));
  // Bound again after each NPC, since the resize may have lengthened or moved the vector.
  c.Map.MapLayer->SetBindingCharacters(static_cast<int32_t>(chars.size()), chars);
  return *chars[slot];
}

void SceneFixture::Event(const std::string& name, std::initializer_list<std::string_view> lines) {
  std::string script;
  for (std::string_view l : lines) {
    // Breaks go between lines, with none at the end. An empty first line adds no break, as the
    // script is still empty then.
    if (!script.empty()) script += "\r\n";
    script += l;
  }
  auto& m = ctx().Map;
  m.BackupLocalEvents.push_back({name, "", script});
  m.BackupLocalEventCount = static_cast<int32_t>(m.BackupLocalEvents.size());
}

bool SceneFixture::Run(const std::string& name) { return ctx().Calls.RunEvent(ctx(), name, RunEventArgs{}); }

bool SceneFixture::RunLines(std::initializer_list<std::string_view> lines) {
  // Event adds one entry per call, so successive calls get new names: scene0, then scene1.
  const std::string name = "scene" + std::to_string(ctx().Map.BackupLocalEvents.size());
  Event(name, lines);
  return Run(name);
}

void SceneFixture::HoldSkip(bool down) { h.window.keys.SetKey(ctx().Resources.KeyCodes[14], down); }

std::pair<int32_t, int32_t> SceneFixture::Centre() {
  int32_t x = 0, y = 0;
  ctx().Map.MapLayer->GetCurrentCenterXY(x, y);
  return {x, y};
}

}  // namespace velna::runtime::testing
