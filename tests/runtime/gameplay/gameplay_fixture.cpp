/*
 * Builds the state that tests of the game systems start from: empty tables, painted skins, a
 * wounded player and freshly filled lists, all in the context of the widget fixture. Tests then
 * add events, items and skills through helpers that append to the tables and keep the separate
 * counts in step. The key helpers send a bound key to a page, and the row, message and hash
 * helpers read back the result.
 */
#include "tests/runtime/gameplay/gameplay_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fs/files.h"
#include "platform/gfx/bmp24.h"

#include "engine/layer5/cls_layer5.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/system_menu_keys.h"
#include "runtime/widgets/menu_page_lists.h"

namespace velna::runtime::testing {

GameplayFixture::GameplayFixture(int bits) : WidgetFixture(bits) {
  RuntimeContext& c = ctx();
  c.Engine.Random = &random;
  // Every table has a count beside it, so both are reset together. From here the first AddItem or
  // AddSkill returns 0.
  c.Map.BackupLocalEvents.clear();
  c.Map.BackupLocalEventCount = 0;
  c.Game.BackupPublicEvents.clear();
  c.Game.BackupPublicEventCount = 0;
  c.Game.Items.clear();
  c.Game.ItemCount = 0;
  c.Game.Skills.clear();
  c.Game.SkillCount = 0;
  c.Game.PlayerClasses[0].Name = "검사";

  ResourceState& r = c.Resources;
  r.CharInfoSkin = Picture(220, 480, [](int32_t x, int32_t y) { return (x / 8 + y / 8) % 2 ? kPanelBack : Rgb(40, 40, 100); });
  r.InfoPanelSurface = Solid(220, 480, kPanelBack);
  r.StatusSkin = Picture(424, 32, [](int32_t x, int32_t y) {
    // Only the edge of the 80 x 8 frame is painted; its inside stays kKey. The two fills are 76 x
    // 6, from x = 80 and x = 236, in rows 2 to 7.
    if (x < 80 && y < 8) return y == 0 || y == 7 || x == 0 || x == 79 ? kGaugeFrame : kKey;
    if (x >= 80 && x < 156 && y >= 2 && y < 8) return kHpFill;
    if (x >= 236 && x < 312 && y >= 2 && y < 8) return kMpFill;
    // The mark frames lie over the cursor's last columns.
    if (x >= 359 && x < 391 && y < 14) return y == 0 || y == 6 || y == 7 || y == 13 ? kMarkFrame : kKey;
    // The cursor spans x 312 to 361, so the mark test has to come first: pixel (360, 0) is
    // kMarkFrame, and would be kCursor with the two tests swapped.
    if (x >= 312 && x < 362 && y < 25) return x == 312 || y == 0 || y == 24 ? kCursor : kKey;
    if (x >= 391 && y >= 1 && y < 3) return kMarkHp;
    if (x >= 391 && y >= 4 && y < 6) return kMarkMp;
    if (x >= 391 && y >= 8 && y < 10) return kMarkNpc;
    return kKey;
  });
  r.FaceSkin = Picture(7 * 64, 64, [](int32_t x, int32_t y) {
    const int32_t fx = x % 64;
    return fx >= 16 && fx < 48 && y >= 16 && y < 48 ? ExpressionColour(x / 64) : kKey;
  });
  for (size_t i = 0; i < r.StatusPanelOffsets.size(); ++i) r.StatusPanelOffsets[i] = static_cast<int16_t>(64 * i);
  r.InventorySkin = Solid(206, 480, kInventoryBack);
  r.InventoryWindowSurface = Solid(206, 480, kInventoryBack);
  r.ItemInfoSkin = Picture(400, 200, [](int32_t x, int32_t) { return x < 200 ? Rgb(20, 100, 120) : Rgb(20, 80, 100); });
  r.ItemInfoSurface = Solid(400, 200, Rgb(0, 0, 0));
  // Each 16 x 16 icon gets its own colour: column 2, row 1 is Rgb(80, 40, 128).
  r.ItemIcons = Picture(96, 64, [](int32_t x, int32_t y) { return Rgb(40 * (x / 16), 40 * (y / 16), 128); });
  r.InventoryPromptA = c.Game.SystemCaptions[1];
  // Tiles count from 1: x = 0 to 63 gives ItemPictureColour(1), the last of the four
  // ItemPictureColour(4). The layer below takes a raw pointer to this sheet, so the sheet must
  // exist first and stay alive as long as the layer.
  item_sheet = Picture(4 * 64, 64, [](int32_t x, int32_t) { return ItemPictureColour(1 + x / 64); });
  r.ItemImageLayer = std::make_unique<clsLayer5>(c.Engine);
  r.ItemImageLayer->Initialize("", nullptr, nullptr, nullptr, nullptr, 64, "아이템 이미지", item_sheet.get());
  r.ItemImageLayer->MakeMapchip();

  PlayerRecord& p = P();
  p.Level = 5;
  p.MaxVital = 100;
  p.Vital = 50;
  p.MaxMana = 40;
  p.Mana = 20;
  p.FaceIndex = 1;
  p.WeaponSkill = p.ReadySkillIndex = p.WeaponSlot = p.WeaponItem = -1;
  p.Sight = 3;

  InitializeInventoryLabels(c);
  FillInventoryList(c);
  FillSkillList(c, true);
  // Drops whatever the set-up logged, so that a test sees only the audio of its own actions.
  h.audio.ClearLog();
}

// The context is reached through the base fixture and outlasts this class's members. Without the
// reset the layer would still hold its pointer after item_sheet is freed.
GameplayFixture::~GameplayFixture() { ctx().Resources.ItemImageLayer.reset(); }

void GameplayFixture::PublicEvent(std::string name, std::string script) {
  auto& g = ctx().Game;
  g.BackupPublicEvents.push_back({std::move(name), "", std::move(script)});
  g.BackupPublicEventCount = static_cast<int32_t>(g.BackupPublicEvents.size());
}

void GameplayFixture::Hook(size_t k, std::string script) {
  PublicEvent("hook" + std::to_string(k), std::move(script));
  // The event just added is the last one, so its index is the count less one. Hooking k again
  // appends another event and points k at the newer one; k must be a valid index of
  // HookEventIndexes.
  ctx().Game.HookEventIndexes[k] = static_cast<int16_t>(ctx().Game.BackupPublicEventCount - 1);
}

int16_t GameplayFixture::AddItem(ItemRecord item) {
  auto& g = ctx().Game;
  g.Items.push_back(std::move(item));
  g.ItemCount = static_cast<int32_t>(g.Items.size());
  return static_cast<int16_t>(g.ItemCount - 1);
}

int16_t GameplayFixture::AddSkill(SkillRecord skill) {
  auto& g = ctx().Game;
  g.Skills.push_back(std::move(skill));
  g.SkillCount = static_cast<int32_t>(g.Skills.size());
  return static_cast<int16_t>(g.SkillCount - 1);
}

void GameplayFixture::Give(const std::string& name, int times) {
  // ASSERT_TRUE leaves only this helper: after the first refused item no more are added, but the
  // calling test runs on with the failure recorded.
  for (int i = 0; i < times; ++i) ASSERT_TRUE(AddItemToInventory(ctx(), name, "", nullptr, false, true)) << name;
}

void GameplayFixture::InventoryKey(size_t binding) {
  InventoryPageKeyDown(ctx(), ctx().Resources.KeyCodes[binding]);
}

void GameplayFixture::SkillsKey(size_t binding) { SkillsPageKeyDown(ctx(), ctx().Resources.KeyCodes[binding]); }

void GameplayFixture::SystemMenuKey(size_t binding) {
  SystemMenuKeyDown(ctx(), ctx().Resources.KeyCodes[binding]);
}

std::string GameplayFixture::Message() { return ctx().Gameplay.ItemWindowLabel.Caption(); }

namespace {

std::vector<std::string> RowsOf(const clsLists& list) {
  std::vector<std::string> rows;
  for (int16_t i = 0; i < list.GetListsNumber(); ++i)
    rows.push_back(list.GetList(i) + "|" + list.GetListTip(i) + "|" + std::to_string(list.GetListTag(i)));
  return rows;
}

}  // namespace

std::vector<std::string> GameplayFixture::Rows() { return RowsOf(ctx().Widgets.InventoryList); }
std::vector<std::string> GameplayFixture::SkillRows() { return RowsOf(ctx().Widgets.SkillList); }

uint64_t GameplayFixture::Hash(const clsDirectDraw& s) {
  const gfx::Surface& surface = *s.Surface();
  uint64_t hash = 1469598103934665603ull;
  // Pixels are mixed in row by row, one whole value per step, so moving a pixel changes the
  // sequence. The size is not mixed in: surfaces of different shape but equal pixel sequence hash
  // alike.
  for (int32_t y = 0; y < surface.Height(); ++y)
    for (int32_t x = 0; x < surface.Width(); ++x) hash = (hash ^ surface.GetPixel(x, y)) * 1099511628211ull;
  return hash;
}

void GameplayFixture::DumpSurface(const clsDirectDraw& s, const std::string& name) {
  const char* folder = std::getenv("VELNA_FRAME_DUMP");
  // An unset or empty variable turns dumping off, so tests can call this unconditionally.
  if (!folder || !*folder) return;
  const auto& palette = ctx().DirectDraw.DisplayPalette();
  fs::WriteFileAtomic(std::filesystem::path(folder) / (name + ".bmp"),
                      gfx::WriteBmp24(*s.Surface(), palette ? palette->Entries() : gfx::DefaultPaletteEntries()));
}

}  // namespace velna::runtime::testing
