/*
 * Writes two map templates and two NPC files for the map editor. Each record is built in memory
 * from a common base, Blank for templates and Npc for characters, then encoded and handed to the
 * writer. Errors are collected on the writer, which the caller has to check.
 */
#include "tools/demo/demo_templates.h"

#include <string>

#include "gamedata/templates/npc_templete_file.h"
#include "gamedata/templates/templete_file.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/folder_writer.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {

namespace {

using namespace tile;

// Gives every layer its size, so callers can set cells straight away. Layer5 has two cells per
// tile each way: a 3 x 3 template gets a 6 x 6 grid.
editor::TempleteRecord Blank(int32_t w, int32_t h, const char* description) {
  editor::TempleteRecord t;
  t.Kind = std::string(editor::kNormalTempleteKind);
  t.Description = description;
  t.Author = "Velna";
  t.LastModified = "2026년 12월 01일 오전 10시 00분 00초";
  t.Width = w;
  t.Height = h;
  for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(w, h);
  t.Layer5.Dim(2 * w, 2 * h);
  return t;
}

// A grass yard with a well in the middle, cobbles around it.
editor::TempleteRecord WellYard() {
  editor::TempleteRecord t = Blank(3, 3, "우물 마당");
  // The middle row and column become cobble, which leaves grass only in the four corners.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) t.Layer1.Set(x, y, x == 1 || y == 1 ? kCobble : tile::kGrass);
  t.Layer2B.Set(1, 1, kWell);
  t.Layer2A.Set(0, 0, kFlowers);
  // Tile (1, 1) covers cells 2 and 3 of Layer5 in both directions.
  for (int32_t b = 0; b < 2; ++b)
    for (int32_t c = 0; c < 2; ++c) t.Layer5.Set(2 + c, 2 + b, 1);  // the well blocks walking
  return t;
}

// A cottage front: roof over a wall with a door.
editor::TempleteRecord Cottage() {
  editor::TempleteRecord t = Blank(3, 2, "작은 집");
  const int16_t roof[3] = {kRoofLeft, kRoofMiddle, kRoofRight};
  for (int32_t x = 0; x < 3; ++x) {
    t.Layer1.Set(x, 0, tile::kGrass);
    t.Layer1.Set(x, 1, kPath);
    t.Layer3.Set(x, 0, roof[x]);
    t.Layer2B.Set(x, 1, x == 1 ? kDoor : kWindowWall);
    // Only the upper half of the wall row is blocked: cells 0, 1, 4 and 5 of row 2. Cells 2 and 3
    // stay open for the door.
    if (x != 1)
      for (int32_t c = 0; c < 2; ++c) t.Layer5.Set(2 * x + c, 2, 1);
  }
  return t;
}

// The common base of both NPCs; `hostile` picks the movement type, skill, strength, rewards and
// image line. Vital and CurrentVital get the same value, so an NPC starts at full strength.
NPCRecord Npc(const char* name, const char* sheet, bool hostile) {
  NPCRecord n;
  n.Name = name;
  n.ImageFile = sheet;
  n.CrashX = 2;
  n.CrashY = 6;
  n.WidthArea = 4;
  n.HeightArea = 2;
  n.NPCIndex = -1;
  n.X = n.Y = 10;
  n.InitDirection = 1;
  n.Visible = true;
  n.MoveType = hostile ? 3 : 2;
  n.MovementPattern = {std::string()};
  n.Hostile = hostile;
  // A hostile NPC's skill is looked up when its map loads: the demo's basic attack.
  if (hostile) n.SkillName = names::kBasicSkill;
  n.Level = 1;
  n.Vital = n.CurrentVital = hostile ? 20 : 30;
  n.Offense = hostile ? 4 : 3;
  n.Defense = 2;
  n.Experience = hostile ? 15 : 10;
  n.Money = 10;
  n.ImageLine = hostile ? 1 : 0;
  n.AttackInterval = 3;
  n.AutoAttention = 1;
  return n;
}

}  // namespace

void WriteDemoTemplates(FolderWriter& out) {
  out.Folder("templete");
  out.Folder("templete\\마을");
  const std::pair<const char*, editor::TempleteRecord> templates[] = {{"templete\\마을\\우물 마당.tmp", WellYard()},
                                                                     {"templete\\마을\\작은 집.tmp", Cottage()}};
  for (const auto& [path, t] : templates) {
    // A record that cannot be encoded ends the whole function, so the remaining template and the
    // npc folders are not made. A failed Put only records its error, and the loop goes on.
    const auto bytes = editor::EncodeTempleteFile(t);
    if (!bytes) return out.Fail(std::string(path) + ": the template cannot be written");
    out.Put(path, *bytes);
  }
  out.Folder("npc");
  out.Folder("npc\\마을");
  const std::pair<const char*, NPCRecord> npcs[] = {{"npc\\마을\\마을 사람.npc", Npc("마을 사람", "villager.bmp", false)},
                                                    {"npc\\마을\\슬라임.npc", Npc("슬라임", "slime.bmp", true)}};
  for (const auto& [path, n] : npcs) {
    const auto bytes = editor::EncodeNPCTemplete(n);
    if (!bytes) return out.Fail(std::string(path) + ": the NPC cannot be written");
    out.Put(path, *bytes);
  }
}

}  // namespace velna::demo
