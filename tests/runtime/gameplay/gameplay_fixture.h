#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/random/scripted_random.h"
#include "runtime/core/runtime_context.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime::testing {

// The widget fixture with what the game systems draw and run: painted panel skins (the
// status skin's gauge parts, cursor and marks each of a colour of their own), the inventory
// window's labels laid out, the lists filled empty, real event scripts, and helpers that
// add items, skills and hook events. The player starts at level 5 with 50/100 HP and
// 20/40 MP.
struct GameplayFixture : WidgetFixture {
  explicit GameplayFixture(int bits = 32);
  ~GameplayFixture();

  // Colours of the status skin's parts.
  static constexpr uint32_t kGaugeFrame = Rgb(200, 200, 200);
  static constexpr uint32_t kHpFill = Rgb(220, 0, 0);
  static constexpr uint32_t kMpFill = Rgb(0, 0, 220);
  static constexpr uint32_t kCursor = Rgb(255, 255, 0);
  static constexpr uint32_t kMarkFrame = Rgb(10, 10, 10);
  static constexpr uint32_t kMarkHp = Rgb(250, 60, 60);
  static constexpr uint32_t kMarkMp = Rgb(60, 60, 250);
  static constexpr uint32_t kMarkNpc = Rgb(250, 150, 0);
  static constexpr uint32_t kPanelBack = Rgb(30, 30, 90);
  static constexpr uint32_t kInventoryBack = Rgb(90, 70, 20);
  // Expression e of faceskin.bmp fills the middle 32 x 32 of its cell.
  static uint32_t ExpressionColour(int32_t e) { return Rgb(100 + 20 * e, 40, 200 - 20 * e); }

  PlayerRecord& P() { return ctx().Game.PlayerRecords[0]; }
  void PublicEvent(std::string name, std::string script);
  // Binds hook k to a new public event with the script.
  void Hook(size_t k, std::string script);
  int16_t AddItem(ItemRecord item);
  int16_t AddSkill(SkillRecord skill);
  // An item of the table added to the inventory without the get hook.
  void Give(const std::string& name, int times = 1);

  // The key of game action `binding` on the inventory, skills or game-menu page.
  void InventoryKey(size_t binding);
  void SkillsKey(size_t binding);
  void SystemMenuKey(size_t binding);
  // The inventory window's message line.
  std::string Message();
  // The inventory list's rows as "text|tip|tag".
  std::vector<std::string> Rows();
  std::vector<std::string> SkillRows();

  // FNV-1a over a surface's pixel values.
  static uint64_t Hash(const clsDirectDraw& s);
  // Writes a surface as name.bmp into the folder VELNA_FRAME_DUMP names, when it names one.
  void DumpSurface(const clsDirectDraw& s, const std::string& name);

  ScriptedRandom random{{0.0}};
  // Item pictures: tile n of 64 x 64 is ItemPictureColour(n).
  std::unique_ptr<clsDirectDraw> item_sheet;
  static uint32_t ItemPictureColour(int32_t n) { return Rgb(250 - 40 * n, 200, 40 * n); }
};

}  // namespace velna::runtime::testing
