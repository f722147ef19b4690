/*
 * Fills the screen fixture's context with generated skins, a face sheet and short sound files,
 * then gives tests helpers to script keys and to read back colours and sounds. The constructor
 * ends by clearing the audio log, so SoundsPlayed and Plays report what the test itself started.
 * Tap and Hold only queue callbacks on the fake window, so a test calls them before the code that
 * waits for the keys.
 */
#include "tests/runtime/widgets/widget_fixture.h"

#include <gtest/gtest.h>

#include "platform/gfx/surface.h"
#include "runtime/core/runtime_context.h"
#include "runtime/sound/sound_effects.h"
#include "tests/support/sound_samples.h"

namespace velna::runtime::testing {
namespace {

constexpr int32_t kFaceSide = 64;

}  // namespace

WidgetFixture::WidgetFixture(int bits) : ScreenFixture(bits) {
  RuntimeContext& c = ctx();
  ResourceState& r = c.Resources;
  r.ProgramFolder = h.game.Path();
  r.WindowFont.name = "굴림";
  c.Game.PlayerRecords[0].Name = "미라";

  r.SelectionSkin = Picture(90, 90, [](int32_t x, int32_t y) {
    // The outer 20 pixels on each side form the frame: 0 to 19 and 70 to 89, around a centre of 50
    // x 50.
    const bool edge_x = x < 20 || x >= 70, edge_y = y < 20 || y >= 70;
    if (edge_x && edge_y) return kFrameCorner;
    if (edge_x || edge_y) return kFrameEdge;
    return kFrameCentre;
  });
  r.MenuSkinA = Picture(100, 6 * kMenuTile, [](int32_t, int32_t y) { return MenuPicture(y / kMenuTile, false); });
  r.MenuSkinB = Picture(100, 6 * kMenuTile, [](int32_t, int32_t y) { return MenuPicture(y / kMenuTile, true); });
  // Black is the refusal mask's transparent colour.
  r.MessageMaskSkin = Picture(100, 6 * kMenuTile, [](int32_t x, int32_t y) {
    const int32_t row = y / kMenuTile;
    return (row == 1 || row == 2) && x % 4 == 0 ? kMaskStripe : Rgb(0, 0, 0);
  });
  // The key is the raw value that black has in this surface's own format, so it also holds for
  // other bit depths.
  r.MessageMaskSkin->Surface()->SetColorKey(r.MessageMaskSkin->GetMatchColor(0));

  // Tiles count from 1, row by row: pixel (130, 70) lies in column 2 of row 1 and gets 1 + 2 + 4 =
  // 7.
  face_sheet = Picture(4 * kFaceSide, 2 * kFaceSide,
                       [](int32_t x, int32_t y) { return FaceColour(1 + x / kFaceSide + 4 * (y / kFaceSide)); });
  r.FaceLayer = std::make_unique<clsLayer5>(c.Engine);
  r.FaceLayer->Initialize("", nullptr, nullptr, nullptr, nullptr, kFaceSide, "얼굴 이미지", face_sheet.get());
  r.FaceLayer->MakeMapchip();

  c.Game.GameInfo.DialogueSound = "type.wav";
  c.Game.GameInfo.MenuMoveSound = "menuhit.wav";
  c.Game.GameInfo.MenuSelectSound = "menusel.wav";
  c.Game.GameInfo.BasicSound = "basic.wav";
  // The files have to exist before LoadSoundList runs below.
  for (const char* name : {"basic.wav", "menuhit.wav", "menusel.wav", "type.wav"})
    h.WriteFile(std::string("sounds/") + name, testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
  InitDirectSound(c);
  LoadSoundList(c);
  h.audio.ClearLog();
}

// The layer holds a raw pointer to face_sheet, a member that is destroyed before the base fixture
// and its context. Dropping the layer first keeps it from outliving its picture.
WidgetFixture::~WidgetFixture() { ctx().Resources.FaceLayer.reset(); }

uint32_t WidgetFixture::ColourAt(const clsDirectDraw& s, int32_t x, int32_t y) {
  const auto& palette = ctx().DirectDraw.DisplayPalette();
  const gfx::Surface& surface = *s.Surface();
  // Surfaces without a display palette are read through the default entries.
  return gfx::RawToRgb(surface.Format(), palette ? palette->Entries() : gfx::DefaultPaletteEntries(),
                       surface.GetPixel(x, y));
}

void WidgetFixture::Tap(int64_t at, size_t binding, int64_t held) {
  // The key code is captured by value because the callbacks run after this function has returned.
  const int vk = ctx().Resources.KeyCodes[binding];
  h.window.At(at, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
  h.window.At(at + held, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
}

void WidgetFixture::Hold(int64_t from, int64_t to, size_t binding) {
  const int dik = ctx().Resources.KeyCodes[binding];
  // Hold sets the polled key table and sends no key event, unlike Tap.
  input::KeyStateTable& keys = h.window.keys;
  h.window.At(from, [&keys, dik](window::WindowEvents&) { keys.SetKey(dik, true); });
  h.window.At(to, [&keys, dik](window::WindowEvents&) { keys.SetKey(dik, false); });
}

std::vector<std::string> WidgetFixture::SoundsPlayed() const {
  std::vector<std::string> played;
  // The 11 cut off is the length of "PlayEffect " with its space, which leaves the file name.
  for (const std::string& line : h.audio.Log())
    if (line.starts_with("PlayEffect ")) played.push_back(line.substr(11));
  return played;
}

int WidgetFixture::Plays(const std::string& file) const {
  int n = 0;
  for (const std::string& s : SoundsPlayed()) n += s == file;
  return n;
}

}  // namespace velna::runtime::testing
