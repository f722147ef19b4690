#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/palette.h"
#include "platform/ui/message_box.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/scroll_bar.h"
#include "tests/support/temp_dir.h"

namespace velna::testsupport {

// FNV-1a over the visible bytes of every row (the padding at a row's end is left out).
inline uint64_t FrameHash(const gfx::Surface& s) {
  uint64_t h = 1469598103934665603ull;
  const size_t row_bytes = static_cast<size_t>(s.Width()) * static_cast<size_t>(gfx::BytesPerPixel(s.Format()));
  for (int32_t y = 0; y < s.Height(); ++y) {
    const uint8_t* row = s.Row(y);
    for (size_t i = 0; i < row_bytes; ++i) {
      h ^= row[i];
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Everything a map view needs, built in code, for an 8-bit or a 32-bit display:
//  - tile sheet 256 x 128 (32 tiles of 32 pixels): tiles 1-8 opaque floors with a pattern,
//    tiles 9-32 objects: a coloured block on the colour key;
//  - interface sheet "intrface.bmp" in a temp program folder (marks at x 0, 16, 72 and the
//    8 x 8 layer marks at x 32-64);
//  - character sheet 1024 x 128: every 64 x 64 frame a figure on the colour key;
//  - skill-image view ("스킬 이미지", 64-pixel tiles) over a sheet of the same kind;
//  - shade sheet of two 192 x 160 blocks: dithered pieces;
//  - a 640 x 480 destination surface the map view copies to.
// Colours are ids turned into raw pixels by Raw(): palette indexes on 8 bits, RGB on 32.
struct Scene {
  explicit Scene(bool eight_bit, int16_t map_w = 30, int16_t map_h = 20) : eight(eight_bit) {
    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    dd.SetDisplayMode(640, 480, eight ? 8 : 32);
    Blank(dest, 640, 480);
    key = dest.GetMatchColor(0x00FF00);  // the colour nearest to pure green
    host.ColorKey = key;

    Blank(tiles, 256, 128, true);
    for (int k = 1; k <= 32; ++k) PaintTile(k);
    Blank(chars, 1024, 128, true);
    PaintFrames(chars, 100);
    Blank(skill_sheet, 1024, 256, true);
    PaintFrames(skill_sheet, 150);
    Blank(shade, 384, 160, true);
    PaintShade();
    WriteInterfaceSheet();

    skill_view = std::make_unique<clsLayer5>(host);
    skill_view->Initialize("", nullptr, nullptr, nullptr, nullptr, 64, "스킬 이미지", &skill_sheet);
    host.SkillImageLayer = skill_view.get();

    view = std::make_unique<clsLayer5>(host, dir.Path());
    view->Initialize("", nullptr, &dest, nullptr, nullptr, 32, "타일", &tiles, skill_view.get());
    host.MapLayer = view.get();
    view->MakeEmptyTiles(map_w, map_h, 1);
    view->SetRadius(&shade, 0);
  }

  uint32_t Raw(int id) const {
    if (eight) {
      uint32_t v = static_cast<uint32_t>(id * 37 + 11) & 0xFF;
      return v == key ? v ^ 1 : v;
    }
    uint32_t v = (static_cast<uint32_t>(id) * 2654435761u) & 0xFFFFFF;
    return v == key ? v ^ 1 : v;
  }

  // The raw pixel of an entry of the default palette (the interface sheet's colours).
  uint32_t PaletteRaw(uint8_t index) const {
    if (eight) return index;
    const gfx::PaletteEntry e = gfx::DefaultPaletteEntries()[index];
    return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
  }

  void Blank(clsDirectDraw& s, int32_t w, int32_t h, bool keyed = false) {
    InitializeSurfaceArgs a;
    a.Width = w;
    a.Height = h;
    a.TransparentColor = keyed ? key : 0;
    s.InitializeSurface(&dd, a);
  }

  void Fill(clsDirectDraw& s, int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t raw) {
    for (int32_t y = y0; y < y0 + h; ++y)
      for (int32_t x = x0; x < x0 + w; ++x) s.Surface()->SetPixel(x, y, raw);
  }

  void PaintTile(int k) {
    const int32_t x0 = ((k - 1) % 8) * 32, y0 = ((k - 1) / 8) * 32;
    if (k <= 8) {
      Fill(tiles, x0, y0, 32, 32, Raw(k * 7));
      Fill(tiles, x0, y0, 5, 4, Raw(k * 7 + 1));  // marks the tile's corner
      Fill(tiles, x0 + 31, y0, 1, 32, Raw(k * 7 + 2));
    } else {
      Fill(tiles, x0, y0, 32, 32, key);
      Fill(tiles, x0 + 6, y0 + 2, 20, 28, Raw(k * 7));
      Fill(tiles, x0 + 10, y0 + 6, 4, 4, Raw(k * 7 + 1));
    }
  }

  // Every frame: a body in the frame's colour, a head, feet in another colour.
  void PaintFrames(clsDirectDraw& sheet, int base) {
    Fill(sheet, 0, 0, sheet.Width(), sheet.Height(), key);
    for (int32_t fy = 0; fy < sheet.Height() / 64; ++fy)
      for (int32_t fx = 0; fx < 16; ++fx) {
        const int f = fy * 16 + fx;
        const int32_t x0 = fx * 64, y0 = fy * 64;
        Fill(sheet, x0 + 20, y0 + 4, 24, 16, Raw(base + f));
        Fill(sheet, x0 + 16, y0 + 20, 32, 32, Raw(base + 1 + f));
        Fill(sheet, x0 + 18 + (f % 4) * 4, y0 + 52, 12, 12, Raw(base + 2 + f));
      }
  }

  void PaintShade() {
    Fill(shade, 0, 0, 384, 160, key);
    for (int32_t b = 0; b < 2; ++b)
      for (int32_t row = 0; row < 5; ++row)
        for (int32_t col = 0; col < 6; ++col) {
          const uint32_t c = Raw(200 + b * 30 + row * 6 + col);
          for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
              // Darker columns cover more; corner pieces cover their corner triangle.
              const bool cover = row == 0 ? ((x + y) % 6) < 5 - col + 1
                                          : (row == 1 ? x + y < 32 : row == 2 ? x > y : row == 3 ? x < y : x + y > 31);
              if (cover) shade.Surface()->SetPixel(b * 192 + col * 32 + x, row * 32 + y, c);
            }
        }
  }

  void WriteInterfaceSheet() {
    // 8-bit picture with the matching palette, so both displays decode the same marks.
    const gfx::PaletteEntries pal = gfx::DefaultPaletteEntries();
    const int32_t w = 88, h = 16;
    std::vector<uint8_t> top_down(static_cast<size_t>(w * h), 28);  // 28: pure green
    auto put = [&](int32_t x0, int32_t y0, int32_t pw, int32_t ph, uint8_t idx) {
      for (int32_t y = y0; y < y0 + ph; ++y)
        for (int32_t x = x0; x < x0 + pw; ++x) top_down[static_cast<size_t>(y * w + x)] = idx;
    };
    put(2, 2, 12, 12, 224);   // layer 5 = 1: red block
    put(18, 4, 12, 8, 3);     // tile tag: blue bar
    put(74, 2, 12, 12, 252);  // layer 5 = 2: yellow block
    const uint8_t layer_marks[5] = {255, 227, 31, 131, 146};
    for (int i = 0; i < 5; ++i) put(32 + 8 * i + 1, 1, 6, 6, layer_marks[i]);
    std::vector<uint8_t> bottom_up(top_down.size());
    for (int32_t y = 0; y < h; ++y)
      std::copy_n(&top_down[static_cast<size_t>(y * w)], w, &bottom_up[static_cast<size_t>((h - 1 - y) * w)]);
    dir.Write("intrface.bmp", gfx::WriteBmp8(w, h, bottom_up, pal));
  }

  // A 640 x 480 background picture with stripes in both directions.
  std::string WriteBackground() {
    const gfx::PaletteEntries pal = gfx::DefaultPaletteEntries();
    std::vector<uint8_t> bottom_up(640 * 480);
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x)
        bottom_up[static_cast<size_t>((479 - y) * 640 + x)] = static_cast<uint8_t>(((x / 40) * 5 + (y / 60) * 64 + 1) & 0xFF);
    dir.Write("back.bmp", gfx::WriteBmp8(640, 480, bottom_up, pal));
    return (dir / "back.bmp").string();
  }

  // A visible character bound to the map view with its body box at fine (x, y).
  clsCharacters& AddCharacter(int32_t x, int32_t y, uint8_t direction = 1, uint8_t w = 4, uint8_t h = 2,
                              uint8_t crash_x = 2, uint8_t crash_y = 6) {
    const auto index = static_cast<int16_t>(host.Characters.size());
    host.Characters.push_back(std::make_unique<clsCharacters>(host));
    clsCharacters& c = *host.Characters.back();
    c.Initialize("npc", "", view.get(), x, y, &chars, true, w, h, crash_x, crash_y, index);
    c.Direction(direction);
    c.StandAreaColor(0);
    view->SetBindingCharacters(static_cast<int32_t>(host.Characters.size()), host.Characters);
    return c;
  }

  uint64_t Compose() {
    view->Refresh(false);
    return FrameHash(*dest.Surface());
  }
  uint32_t DestPixel(int32_t x, int32_t y) const { return dest.Surface()->GetPixel(x, y); }
  uint32_t VisiblePixel(int32_t x, int32_t y) { return view->GetVisibleSurface().Surface()->GetPixel(x, y); }

  bool eight;
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  TempDir dir;
  Host host;
  uint32_t key = 0;
  clsDirectDraw dest;
  clsDirectDraw tiles;
  clsDirectDraw chars;
  clsDirectDraw skill_sheet;
  clsDirectDraw shade;
  std::unique_ptr<clsLayer5> skill_view;
  std::unique_ptr<clsLayer5> view;
};

}  // namespace velna::testsupport
