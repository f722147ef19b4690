#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_object_part.h"
#include "platform/ui/message_box.h"
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// Paints one map of the demo on a map view of its own and writes it as a map file: the
// layer part through the view, the object part through the map writer. Positions are
// tile cells unless a name says otherwise.
class MapPainter {
 public:
  MapPainter(int16_t width, int16_t height, int16_t floor);

  clsLayer5& View() { return view_; }
  MapObjectPart& Objects() { return objects_; }

  void Floor(int32_t x, int32_t y, int32_t w, int32_t h, int16_t tile);
  void Flat(int32_t x, int32_t y, int16_t tile);  // layer 2A, walkable
  // Layer 2B (standing object, sorted with the characters) with its cell walled off.
  void Stand(int32_t x, int32_t y, int16_t tile);
  void Ceiling(int32_t x, int32_t y, int16_t tile);  // layer 3, over the characters
  void Block(int32_t x, int32_t y);                  // walls the tile's four half cells
  void Tree(int32_t x, int32_t y);                   // trunk at (x, y), crown above it
  // A house: two rows of roof over a row of walls, `w` tiles wide with its door at
  // x + door; only the wall row blocks.
  void House(int32_t x, int32_t y, int32_t w, int32_t door);
  // Water or cliff that cannot be walked over.
  void Barrier(int32_t x, int32_t y, int32_t w, int32_t h, int16_t tile);

  // An NPC whose body box (4 x 2 fine cells) stands on tile (tx, ty).
  NPCRecord& Npc(const std::string& name, const std::string& sheet, int32_t tx, int32_t ty,
                 uint8_t move_type, uint8_t facing = 1);
  // A location on half-tile cell (hx, hy).
  void Location(int32_t hx, int32_t hy, const std::string& crash_event,
                const std::string& survey_event, const std::string& ignored_facings = "");
  // A way off the map across a road whose half-tile rows run from `top` to `bottom`, at
  // column hx. A player's figure stands six fine rows above its body box, so one that looks
  // on the road may have its box a half tile below it, or a half tile above with its feet on
  // the road: the location covers the road and one half-tile row on each side.
  void RoadExit(int32_t hx, int32_t top, int32_t bottom, const std::string& crash_event);
  void AddEvent(const std::string& name, const std::string& description, const std::string& script);

  // Writes maps\<name>; false (with the reason in `out`) when it could not be written.
  bool Save(FolderWriter& out, const std::string& name, const std::string& description);

 private:
  ui::ScriptedMessageBoxes boxes_;
  gfx::FontSystem fonts_;
  DirectDrawObject dd_{boxes_, fonts_};
  Host host_;
  clsDirectDraw sheet_;
  clsLayer5 view_{host_};
  MapObjectPart objects_;
};

// Joins script lines with CR LF, as the event store keeps them.
std::string Script(std::initializer_list<std::string> lines);

}  // namespace velna::demo
