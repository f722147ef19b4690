// The demo's NPC templates as an author uses them: each placed on a map of its own (the
// placement copies the template and sets its position), and that map entered in the game.
// The map loads without a box: a template carries what its NPC needs, a hostile one its skill.
#include <gtest/gtest.h>

#include <string>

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
  for (const char* name : {"마을 사람", "슬라임"}) {
    SCOPED_TRACE(name);
    testing::DemoHarness h(1);
    ASSERT_TRUE(h.made);
    const auto bytes = fs::ReadWholeFile(h.game.Path() / "npc" / "마을" / (std::string(name) + ".npc"));
    ASSERT_TRUE(bytes);
    const auto npc = editor::DecodeNPCTemplete(*bytes);
    ASSERT_TRUE(npc);
    demo::MapPainter m(12, 10, demo::tile::kGrass);
    NPCRecord& placed = m.Npc("자리", "hero.bmp", 6, 5, 0);
    placed = *npc;
    placed.X = 24;
    placed.Y = 22;
    m.Objects().MapChipFile = "mapchips.bmp";
    demo::FolderWriter out(h.game.Path());
    ASSERT_TRUE(m.Save(out, "placed.map", "놓아 본 맵"));
    RuntimeContext& c = *h.ctx;
    int frames = 0;
    int32_t npcs = -1;
    c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
      render(x, skip);
      if (++frames != 3) return;
      EnterMap(x, "placed.map", false, false, false, false);
      npcs = x.Map.NPCCount;
      x.Run.QuitRequested = true;
    };
    EXPECT_EQ(h.Run("/W"), 0);
    EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
    EXPECT_EQ(c.Map.CurrentMapName, "placed.map");
    EXPECT_EQ(npcs, 1);
  }
}

}  // namespace
}  // namespace velna::runtime
