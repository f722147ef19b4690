/*
 * Builds in a temporary folder what an editor test runs over, and holds an editor context on it.
 * Sheets, tips and maps go to disk first; the harness constructor then makes the context from the
 * service doubles, the folder and a log, but the editor's start waits for Start, so a test can add
 * maps in between.
 */
#include "tests/editor/editor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/shell/editor_main.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"

namespace velna::editor::testing {

// Each 8 x 8 block takes one palette index from 1 to 200, never 0: pixel (20, 9) lies in block (2,
// 1) and gets 1 + 3 = 4.
void WriteSheet(const testsupport::TempDir& dir, const std::string& name, int32_t w, int32_t h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(1 + (x / 8 + y / 8) % 200);
  dir.Write(name, gfx::WriteBmp8(w, h, px, gfx::DefaultPaletteEntries()));
}

void WriteEditorFolder(const testsupport::TempDir& dir, const FolderSpec& spec) {
  WriteSheet(dir, "mapchips.bmp", spec.columns * 32, spec.rows * 32);
  WriteSheet(dir, "faces.bmp", 256, 128);
  WriteSheet(dir, "itemimgs.bmp", 256, 128);
  WriteSheet(dir, "itemicon.bmp", 64, 32);
  WriteSheet(dir, "skillimg.bmp", 1024, 128);
  WriteSheet(dir, "intrface.bmp", 256, 256);
  WriteSheet(dir, "chars/hero.bmp", 1024, 128);
  std::filesystem::create_directories(dir / "maps");
  std::string tips = "; tips\r\n";
  for (int i = 0; i < spec.tips; ++i)
    tips += "<//START>\r\nTip " + std::to_string(i) + "\r\nA\r\nC\r\nR\r\n0\r\nline\r\n";
  // With zero tips no file is written, not even the heading line.
  if (spec.tips > 0) dir.Write("helps/release/tips.txt", tips);
}

// Needs no running editor, as it makes its own view. A failed ASSERT only returns from here; the
// calling test goes on.
void WriteMap(const testsupport::TempDir& dir, const std::string& name, const std::string& title, int32_t w, int32_t h,
              const MapObjectPart& objects) {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  clsLayer5 view(host);
  // The casts narrow, so w and h must fit 16 bits.
  view.MakeEmptyTiles(static_cast<int16_t>(w), static_cast<int16_t>(h), 1);
  std::filesystem::create_directories(dir / "maps");
  MapFileOut file;
  ASSERT_TRUE(view.SaveMap(dir / ("maps/" + name), title, &file));
  // The object part follows the tiles through the file SaveMap left open.
  ASSERT_TRUE(WriteMapObjectPart(file.Writer(), objects));
  ASSERT_TRUE(file.Close()) << file.Error();
}

// Every NPC gets index 1 unless the caller changes it.
NPCRecord PlacedNPC(const std::string& name, int32_t x, int32_t y, uint8_t w, uint8_t h) {
  NPCRecord r;
  r.Name = name;
  r.ImageFile = "hero.bmp";
  r.NPCIndex = 1;
  r.X = x;
  r.Y = y;
  r.WidthArea = w;
  r.HeightArea = h;
  r.CrashX = 0;
  r.CrashY = 0;
  r.InitDirection = 1;
  return r;
}

EditorHarness::EditorHarness(const FolderSpec& spec, bool write_folder) {
  if (write_folder) WriteEditorFolder(dir, spec);
  ctx = std::make_unique<EditorContext>(doubles.Services(), dir.Path(), spec.KitFolder);
  ctx->LogStream = &log;
}

// The context goes while its log, doubles and folder still exist.
EditorHarness::~EditorHarness() { ctx.reset(); }

void EditorHarness::Start() { EditorMain(*ctx); }

frmMain& EditorHarness::Main() { return ctx->Forms.Get<frmMain>(); }

}  // namespace velna::editor::testing
