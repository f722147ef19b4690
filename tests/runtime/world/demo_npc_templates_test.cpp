// The demo's NPC templates as an author uses them: each placed on a map of its own (the
// placement copies the template and sets its position), and that map entered in the game.
// The map loads without a box: a template carries what its NPC needs, a hostile one its skill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/templates/npc_templete_file.h"
#include "platform/fs/files.h"
#include "runtime/world/map_entry.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/folder_writer.h"
#include "tools/demo/map_painter.h"
#include "tools/demo/tile_art.h"

namespace velna::runtime {
namespace {

TEST(DemoNpcTemplates, EachPlacedOnAMapLoadsWithoutABox) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  const std::vector<std::string> templates = {"마을 사람", "슬라임"};
  for (const std::string& name : templates) {
    const auto bytes = fs::ReadWholeFile(h.game.Path() / "npc" / "마을" / (name + ".npc"));
    ASSERT_TRUE(bytes) << name;
    const auto npc = editor::DecodeNPCTemplete(*bytes);
    ASSERT_TRUE(npc) << name;
    demo::MapPainter m(12, 10, demo::tile::kGrass);
    NPCRecord& placed = m.Npc("자리", "hero.bmp", 6, 5, 0);
    placed = *npc;
    placed.X = 24;
    placed.Y = 22;
    m.Objects().MapChipFile = "mapchips.bmp";
    demo::FolderWriter out(h.game.Path());
    ASSERT_TRUE(m.Save(out, name + ".map", "놓아 본 맵")) << name;
  }
  RuntimeContext& c = *h.ctx;
  int frames = 0;
  std::vector<std::string> entered;  // map, NPCs, boxes shown so far
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    if (++frames != 3) return;
    for (const std::string& name : templates) {
      EnterMap(x, name + ".map", false, false, false, false);
      entered.push_back(x.Map.CurrentMapName + " " + std::to_string(x.Map.NPCCount) + " " +
                        std::to_string(h.boxes.Shown().size()));
    }
    x.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(entered, (std::vector<std::string>{"마을 사람.map 1 0", "슬라임.map 1 0"}));
}

}  // namespace
}  // namespace velna::runtime
