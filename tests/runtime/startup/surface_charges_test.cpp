// The surfaces a game's files size, made by the runtime's own parts, are charged to its picture
// budget when they are made: the pages of a list as wide as game.inf's layout makes it, and the
// mark every character carries. Past the budget each kind is named in the log once and the game
// goes on without those surfaces. Caught before: they were made uncharged, past any bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/world/map_entry.h"
#include "tests/runtime/startup/game_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;

constexpr int32_t kWide = 16384;

TEST(SurfaceCharges, AWideInventoryListsPagesAreChargedAndNamedPastTheBudget) {
  GameFixture f;
  GameInfoRecord info = f.DefaultSettings();
  info.Components[10].InUse = -1;  // as written: not replaced by the defaults
  info.Components[10].Width = kWide;
  f.Settings(info);
  ItemRecord sword;
  sword.Name = "검";
  sword.Kind = 1;  // does not stack
  f.Items({sword});
  f.Load();
  RuntimeContext& ctx = f.ctx();
  gfx::PictureBudget& budget = ctx.DirectDraw.Pictures();
  // Room for a page of 32 rows and a little more, not for the rows asked for.
  const uint64_t page = gfx::SurfaceBytes(kWide, 32 * 20, ctx.DirectDraw.DisplayFormat());
  budget.SetBound(budget.InUse() + page + page / 2);
  for (int i = 0; i < 200; ++i) AddItemToInventory(ctx, "0", "", nullptr, false, true);
  EXPECT_GE(budget.InUse(), budget.Bound() - page) << "the pages that were made are charged";
  EXPECT_LE(budget.InUse(), budget.Bound());
  EXPECT_EQ(testing::CountLog(f.h, "a list's page of rows: " +
                                       std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))),
            1)
      << f.h.log.str();
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  ctx.Calls.RenderFrame(ctx, false);
}

TEST(SurfaceCharges, EveryCharactersMarkIsChargedAndNamedPastTheBudget) {
  GameFixture f;
  MapObjectPart crowd;
  crowd.NPCs.clear();
  for (int32_t i = 0; i < 300; ++i) crowd.NPCs.push_back(GameFixture::Npc("군중", "Hero.bmp", i % 30, i / 30));
  crowd.NPCCount = static_cast<int32_t>(crowd.NPCs.size());
  f.Map("crowd.map", 30, 10, crowd);
  f.Load();
  RuntimeContext& ctx = f.ctx();
  gfx::PictureBudget& budget = ctx.DirectDraw.Pictures();
  const uint64_t mark = gfx::SurfaceBytes(100, 32, ctx.DirectDraw.DisplayFormat());
  budget.SetBound(budget.InUse() + 100 * mark);
  EnterMap(ctx, "crowd.map", true, false, false, false);
  size_t marked = 0;
  for (const auto& c : ctx.Engine.Characters) {
    if (!c || !c->CharMarkSurface().Surface()) continue;
    ++marked;
    EXPECT_EQ(c->CharMarkSurface().Surface()->ChargedBytes(), mark);
  }
  EXPECT_GT(marked, 0u);
  EXPECT_LT(marked, 300u);
  EXPECT_LE(budget.InUse(), budget.Bound());
  EXPECT_EQ(testing::CountLog(f.h, "a character's mark: " + std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))),
            1)
      << f.h.log.str();
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  ctx.Calls.RenderFrame(ctx, false);
}

}  // namespace
}  // namespace velna::runtime
