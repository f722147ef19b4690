#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/scripted_random.h"
#include "platform/ui/message_box.h"

namespace velna::testsupport {

// A host with software surfaces, one map view and characters on it. Maps are drawn in
// half-tile cells (2 x 2 fine cells each), one text row per half-tile row:
//   '.' free, '#' wall (layer 5 = 1), 'o' open wall (2), '1'-'9' tile tag of location n - 1.
// Rows are padded with '.' to whole tiles, plus one free tile on the right and bottom for
// the margin the characters keep.
struct CharFixture {
  CharFixture() {
    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    host.Random = &random;
    InitializeSurfaceArgs tiles;
    tiles.Width = 256;
    tiles.Height = 128;
    tile_sheet.InitializeSurface(&dd, tiles);
    InitializeSurfaceArgs chars;
    chars.Width = 1024;
    chars.Height = 256;
    char_sheet.InitializeSurface(&dd, chars);
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", &tile_sheet);
    view.ClipWidth(640);
    view.ClipHeight(480);
    host.MapLayer = &view;
  }

  void Map(const std::vector<std::string>& rows) {
    size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    const auto tiles_w = static_cast<int16_t>((w + 1) / 2 + 1);
    const auto tiles_h = static_cast<int16_t>((rows.size() + 1) / 2 + 1);
    view.MakeEmptyTiles(tiles_w, tiles_h);
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) {
        const char c = rows[y][x];
        const auto hx = static_cast<int32_t>(x), hy = static_cast<int32_t>(y);
        if (c == '#') view.SetLayer5(hx, hy, 1);
        if (c == 'o') view.SetLayer5(hx, hy, 2);
        if (c >= '1' && c <= '9') view.SetTileTag(hx, hy, static_cast<int16_t>(c - '0'));
      }
  }

  // A visible character with its body box at fine (x, y); it is bound and marked.
  clsCharacters& Add(int32_t x, int32_t y, uint8_t w = 2, uint8_t h = 2, uint8_t crash_x = 0,
                     uint8_t crash_y = 0) {
    const auto index = static_cast<int16_t>(host.Characters.size());
    host.Characters.push_back(std::make_unique<clsCharacters>(host));
    clsCharacters& c = *host.Characters.back();
    c.Initialize("npc" + std::to_string(index), "", &view, x, y, &char_sheet, true, w, h, crash_x,
                 crash_y, index);
    Bind();
    return c;
  }
  void Bind() { view.SetBindingCharacters(static_cast<int32_t>(host.Characters.size()), host.Characters); }
  clsCharacters& C(size_t i) { return *host.Characters[i]; }

  void Location(std::string directions) {
    LocationRecord l;
    l.Directions = std::move(directions);
    host.Locations.push_back(l);
  }

  // The occupants of the fine rows y0 .. y1 and columns x0 .. x1: '.' free, else the
  // character's index.
  std::vector<std::string> Marks(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    std::vector<std::string> out;
    for (int32_t y = y0; y <= y1; ++y) {
      std::string row;
      for (int32_t x = x0; x <= x1; ++x) {
        const int16_t c = view.GetChar(x, y);
        row += c < 0 ? '.' : static_cast<char>('0' + c);
      }
      out.push_back(row);
    }
    return out;
  }
  // Every fine cell marked with character i.
  int CountMarks(int16_t i) const {
    int n = 0;
    for (int32_t y = 0; y < view.FineGridHeight(); ++y)
      for (int32_t x = 0; x < view.FineGridWidth(); ++x) n += view.GetChar(x, y) == i;
    return n;
  }

  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  ScriptedRandom random{{0.0}};
  Host host;
  clsDirectDraw tile_sheet;
  clsDirectDraw char_sheet;
  clsLayer5 view{host};
};

// An open field of 10 rows of 14 tiles.
inline const std::vector<std::string> kOpen10x14(10, std::string(14, '.'));

}  // namespace velna::testsupport
