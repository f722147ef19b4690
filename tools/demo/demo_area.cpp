/*
 * Builds a small pond area in memory, encodes it and puts the result in the demo folder. The
 * layers are sized before any cell is set, and the encoding is finished before the folder is asked
 * for, so a record that can't be encoded reports an error and adds nothing here.
 */
#include "tools/demo/demo_area.h"

#include "gamedata/templates/area_file.h"
#include "tools/demo/folder_writer.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {

using namespace tile;

void WriteDemoAreaFile(FolderWriter& out) {
  editor::AreaRecord a;
  a.Width = 4;
  a.Height = 3;
  for (auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3}) g->Dim(a.Width, a.Height);
  // This layer has four cells to a tile, 8 by 6 in all. The water tile (1, 1) therefore marks
  // cells (2, 2) to (3, 3).
  a.Layer5.Dim(2 * a.Width, 2 * a.Height);
  for (int32_t y = 0; y < a.Height; ++y)
    for (int32_t x = 0; x < a.Width; ++x) {
      const bool water = x >= 1 && x <= 2 && y >= 1;
      a.Layer1.Set(x, y, water ? tile::kWater : tile::kGrass);
      // Water blocks walking: its half-tile cells are walls.
      if (water)
        for (int32_t b = 0; b < 2; ++b)
          for (int32_t c = 0; c < 2; ++c) a.Layer5.Set(2 * x + c, 2 * y + b, 1);
    }
  a.Layer2A.Set(0, 0, kFlowers);
  a.Layer2B.Set(3, 0, kRock);

  NPCRecord fisher;
  fisher.Name = "낚시꾼";
  fisher.ImageFile = "villager.bmp";
  fisher.NPCIndex = 1;
  fisher.X = 1;  // fine cells from the area's top-left corner
  fisher.Y = 4;
  fisher.WidthArea = 2;
  fisher.HeightArea = 2;
  fisher.InitDirection = 1;
  fisher.Visible = true;
  a.AreaNPCs = {fisher};
  a.AreaLocations = {{2, 1, "N", "", "연못 조사"}};

  const auto bytes = editor::EncodeAreaFile(a);
  if (!bytes) {
    out.Fail("datas\\pond.ara: the area cannot be written");
    return;
  }
  out.Folder("datas");
  out.Put("datas\\pond.ara", *bytes);
}

}  // namespace velna::demo
