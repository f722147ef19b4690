/*
 * Sets up a drawable game screen out of painted pictures, so that tests can render a frame and
 * read its pixels back. The constructor works in a fixed order: display mode, back buffer, colour
 * key, pictures, map, then the character bound to that map, each step using what the earlier ones
 * made. Draw renders into the back buffer, which ShownAt, FrameHash and Dump then read. The
 * weather pictures are the exception: they are files in the game folder, written when a test calls
 * WriteWeatherPictures.
 */
#include "tests/runtime/screen/screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/settings/game_info_record.h"
#include "gamedata/settings/system_captions.h"
#include "platform/fs/files.h"
#include "platform/gfx/bmp24.h"
#include "runtime/screen/render_frame.h"
#include "runtime/startup/new_game.h"

namespace velna::runtime::testing {
namespace {

constexpr uint32_t kGrass = Rgb(60, 140, 60);
constexpr uint32_t kGrassDot = Rgb(40, 110, 40);
constexpr uint32_t kPath = Rgb(170, 140, 90);
constexpr uint32_t kGold = Rgb(255, 200, 40);
constexpr uint32_t kHero = Rgb(220, 40, 40);

// An 8-bit picture file of `w` x `h` in the display's default palette, for the loaders that
// read files (the weather).
std::vector<uint8_t> PictureFile(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& paint) {
  const gfx::PaletteEntries colours = gfx::DefaultPaletteEntries();
  std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::unordered_map<uint32_t, uint8_t> index;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t rgb = paint(x, y);
      auto it = index.find(rgb);
      // The palette search runs once a distinct colour; later pixels of that colour reuse the
      // index.
      if (it == index.end())
        it = index.emplace(rgb, gfx::NearestIndex(colours, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF)).first;
      // Rows are stored bottom-up: for a height of 480, y = 0 goes to row 479 of the buffer.
      rows[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = it->second;
    }
  }
  return gfx::WriteBmp8(w, h, rows, colours);
}

}  // namespace

ScreenFixture::ScreenFixture(int bits) {
  RuntimeContext& c = ctx();
  c.Run.GamePath = h.game.Path();
  c.Run.FullScreen = bits == 8;
  c.DirectDraw.SetDisplayMode(640, 480, bits);
  h.MakeBackBuffer();
  // The key is kept as the back buffer's raw pixel value. Solid and Picture read it for their
  // transparent colour, so it has to be set before the first of them runs.
  c.Engine.ColorKey = Back().GetMatchColor(kKey);
  Back().SettingFont(c.Resources.WindowFont);
  FillDefaultComponents(c.Game.GameInfo.Components);
  FillEmptySysCaptions(c.Game.SystemCaptions);
  ApplyDefaultKeys(c);
  c.Input.DIKey.Initialze(h.window.KeyState());
  ResourceState& r = c.Resources;

  // The frame picture: a gold edge 6 pixels wide.
  r.MainSkin = Solid(640, 480, kKey);
  // BltColorFill takes a raw pixel value, not an RGB long, so the gold is matched to the surface
  // first.
  const uint32_t gold = r.MainSkin->GetMatchColor(kGold);
  r.MainSkin->BltColorFill(0, 0, 640, 6, gold);
  r.MainSkin->BltColorFill(0, 474, 640, 6, gold);
  r.MainSkin->BltColorFill(0, 0, 6, 480, gold);
  r.MainSkin->BltColorFill(634, 0, 6, 480, gold);
  r.MaskSkin = Picture(640, 48, [](int32_t x, int32_t y) { return (x + y) % 2 ? Rgb(0, 0, 0) : kKey; });
  r.ChatSurface = Solid(640, 480, kKey);
  r.ChatSurface->SettingFont(r.WindowFont);
  // Three cells of 32 x 32, with only the middle one painted: a white triangle 20 rows high with a
  // black edge. At x = 35, y = 10 the cell is 1 and cx is 3, inside the triangle, so the pixel is
  // white.
  r.CursorSurface = Picture(96, 32, [](int32_t x, int32_t y) {
    const int32_t cell = x / 32, cx = x % 32;
    if (cell == 1 && cx <= y && y < 20) return cx == 0 || cx == y || y == 19 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    return kKey;
  });
  r.InfoPanelSurface = Solid(220, 480, kKey);
  // The fill stops at 200 of the 220 columns; the last 20 keep the key colour.
  r.InfoPanelSurface->BltColorFill(0, 0, 200, 480, r.InfoPanelSurface->GetMatchColor(Rgb(30, 30, 120)));
  r.SkillsSkin = Picture(206, 480, [](int32_t, int32_t y) { return y % 40 < 2 ? kGold : Rgb(100, 20, 100); });
  r.InventoryWindowSurface = Solid(206, 480, Rgb(120, 100, 20));
  r.ItemInfoSurface = Solid(400, 200, Rgb(20, 100, 120));
  r.DescriptSkin = Solid(400, 100, Rgb(0, 0, 100));
  r.ConvMsgSkin = Solid(600, 120, Rgb(0, 0, 140));
  r.RadiusSurface = Picture(192, 160, [](int32_t x, int32_t y) { return (x + y) % 2 ? Rgb(0, 0, 40) : kKey; });

  // Two tiles of 32 x 32 side by side, dotted grass and plain path. The dots follow a formula, not
  // chance, so each run paints the same sheet: (0, 0) gives 0 and is a dot, (1, 0) gives 7 and is
  // grass.
  tile_sheet = Picture(64, 32, [](int32_t x, int32_t y) {
    if (x < 32) return (x * 7 + y * 3) % 11 == 0 ? kGrassDot : kGrass;
    return kPath;
  });
  // Set up as the runtime sets up its map view.
  auto map = std::make_unique<clsLayer5>(c.Engine);
  map->VisibleOnCursor(false);
  map->VisibleLayerMark(false);
  map->Initialize("", nullptr, &Back(), nullptr, nullptr, 32, "타일", tile_sheet.get());
  map->VisibleCharLayer(true);
  map->SkipMouseCheck(true);
  map->ClipWidth(640);
  map->ClipHeight(480);
  map->MakeEmptyTiles(30, 20, 1);
  // The path is a cross: all of row 7 and all of column 12, meeting at (12, 7).
  for (int32_t x = 0; x < 30; ++x) map->SetLayer1(x, 7, 2);
  for (int32_t y = 0; y < 20; ++y) map->SetLayer1(12, y, 2);
  map->VisibleCharacters(true);
  map->RefreshPrintXY();
  map->ResizeVisibleSurface();
  map->SetRadius(r.RadiusSurface.get(), 0);
  c.Map.MapLayer = std::move(map);
  // The context owns the map and the engine holds a plain pointer. It is taken from the context
  // because the local pointer is empty after the move.
  c.Engine.MapLayer = c.Map.MapLayer.get();

  // The same 20 x 46 box repeats every 64 pixels, sixteen times, so the cell chosen for a frame
  // makes no difference to the picture.
  char_sheet = Picture(1024, 64, [](int32_t x, int32_t y) {
    const int32_t fx = x % 64;
    return fx >= 22 && fx < 42 && y >= 14 && y < 60 ? kHero : kKey;
  });
  auto& characters = c.Engine.Characters;
  characters.resize(1);
  characters[0] = std::make_unique<clsCharacters>(c.Engine);
  characters[0]->Initialize("용사", "", c.Map.MapLayer.get(), 40, 24, char_sheet.get(), true, 4, 4, 2, 6, 0);
  characters[0]->Radius(3);
  characters[0]->StandAreaColor(0);
  c.Map.MapLayer->SetBindingCharacters(1, characters);
}

ScreenFixture::~ScreenFixture() {
  // Characters refer to the map view; let them go first.
  ctx().Engine.Characters.clear();
  // The engine's plain pointer is cleared before its map goes. The tile and character sheets are
  // members, destroyed after this body, so they outlive the map and the character that were given
  // pointers to them.
  ctx().Engine.MapLayer = nullptr;
  ctx().Map.MapLayer.reset();
}

uint32_t ScreenFixture::Raw(uint32_t rgb) { return Back().GetMatchColor(rgb); }

uint32_t ScreenFixture::ShownAt(int32_t x, int32_t y) {
  const gfx::Surface& s = *Back().Surface();
  const auto& palette = ctx().DirectDraw.DisplayPalette();
  return gfx::RawToRgb(s.Format(), palette ? palette->Entries() : gfx::DefaultPaletteEntries(), s.GetPixel(x, y));
}

std::unique_ptr<clsDirectDraw> ScreenFixture::Solid(int32_t w, int32_t h, uint32_t rgb) {
  auto surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.Width = w;
  args.Height = h;
  args.TransparentColor = ctx().Engine.ColorKey;
  // An ASSERT needs a function returning void, so a failure here is recorded and the code runs on.
  EXPECT_TRUE(surface->InitializeSurface(&ctx().DirectDraw, args));
  surface->BltColorFill(0, 0, w, h, surface->GetMatchColor(rgb));
  return surface;
}

// Goes to the raw value and back, so at 8 bits the result is the palette colour that was matched.
// Compare ShownAt with this, not with the RGB long itself.
uint32_t ScreenFixture::AsShown(uint32_t rgb) {
  const gfx::Surface& s = *Back().Surface();
  const auto& palette = ctx().DirectDraw.DisplayPalette();
  return gfx::RawToRgb(s.Format(), palette ? palette->Entries() : gfx::DefaultPaletteEntries(), Raw(rgb));
}

std::unique_ptr<clsDirectDraw> ScreenFixture::Picture(int32_t w, int32_t h,
                                                       const std::function<uint32_t(int32_t, int32_t)>& paint) {
  auto surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.Width = w;
  args.Height = h;
  args.TransparentColor = ctx().Engine.ColorKey;
  EXPECT_TRUE(surface->InitializeSurface(&ctx().DirectDraw, args));
  gfx::Surface& s = *surface->Surface();
  // Matching a colour to an 8-bit palette searches it: once a colour.
  std::unordered_map<uint32_t, uint32_t> raw;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t rgb = paint(x, y);
      auto it = raw.find(rgb);
      if (it == raw.end()) it = raw.emplace(rgb, surface->GetMatchColor(rgb)).first;
      s.SetPixel(x, y, it->second);
    }
  }
  return surface;
}

void ScreenFixture::Draw() { RenderFrame(ctx(), true); }

uint64_t ScreenFixture::FrameHash() {
  const gfx::Surface& s = *Back().Surface();
  uint64_t hash = 1469598103934665603ull;
  // Raw pixel values go in row by row, so hashes are comparable only between frames of the same
  // size and depth.
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) hash = (hash ^ s.GetPixel(x, y)) * 1099511628211ull;
  return hash;
}

void ScreenFixture::Dump(const std::string& name) {
  const char* folder = std::getenv("VELNA_FRAME_DUMP");
  // An empty value is turned away like an unset one; otherwise the path would be relative and the
  // picture would land in the working directory.
  if (!folder || !*folder) return;
  const auto& palette = ctx().DirectDraw.DisplayPalette();
  fs::WriteFileAtomic(std::filesystem::path(folder) / (name + ".bmp"),
                      gfx::WriteBmp24(*Back().Surface(), palette ? palette->Entries() : gfx::DefaultPaletteEntries()));
}

uint32_t ScreenFixture::RainColour() {
  const gfx::PaletteEntries p = gfx::DefaultPaletteEntries();
  // These are the numbers of kRain written out. PictureFile puts kRain through the same search, so
  // both must change together.
  const gfx::PaletteEntry& e = p[gfx::NearestIndex(p, 200, 220, 255)];
  return Rgb(e.red, e.green, e.blue);
}

void ScreenFixture::WriteWeatherPictures() {
  std::filesystem::create_directories(h.game.Path() / "vscenes");
  h.game.Write("vscenes/rain.bmp",
               PictureFile(640, 480, [](int32_t x, int32_t y) { return IsRain(x, y) ? kRain : kKey; }));
  for (const char* n : {"00", "01", "03"}) {
    // The last digit of the name shifts the flakes, so that the pictures differ: the flake at (0,
    // 0) in snow00 lies at (160, 0) in snow01, where 160 + 13 = 173.
    const int32_t shift = n[1] - '0';
    h.game.Write(std::string("vscenes/snow") + n + ".bmp", PictureFile(640, 480, [shift](int32_t x, int32_t y) {
                   return (x + y * 7 + shift * 13) % 173 == 0 ? Rgb(255, 255, 255) : kKey;
                 }));
  }
}

}  // namespace velna::runtime::testing
