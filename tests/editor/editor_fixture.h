#pragma once
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/shell/editor_context.h"
#include "editor/shell/services/editor_test_services.h"
#include "gamedata/map/map_object_part.h"
#include "tests/support/temp_dir.h"

namespace velna::editor {
class frmMain;
}

namespace velna::editor::testing {

// An 8-bit picture of w x h pixels with a pattern, in the editor's folder.
void WriteSheet(const testsupport::TempDir& dir, const std::string& name, int32_t w, int32_t h);

// What the editor needs to start: the picture sheets (the palette `columns` x `rows` tiles),
// one character sheet "hero.bmp", the interface sheet, tips.txt with `tips` tips.
struct FolderSpec {
  int32_t columns = 8;
  int32_t rows = 4;
  int tips = 2;
  // Where the editor's program lies, with the kit's runtime; empty: the editor's folder.
  std::filesystem::path KitFolder;
};
void WriteEditorFolder(const testsupport::TempDir& dir, const FolderSpec& spec = {});

// maps\name: a w x h map with the description and object part given; floor tiles 1.
void WriteMap(const testsupport::TempDir& dir, const std::string& name, const std::string& title, int32_t w, int32_t h,
              const MapObjectPart& objects = {});

// An NPC on the map at fine cell (x, y) with a body of w x h cells.
NPCRecord PlacedNPC(const std::string& name, int32_t x, int32_t y, uint8_t w = 4, uint8_t h = 3);

// An editor over a test-built folder, with every service a double.
struct EditorHarness {
  explicit EditorHarness(const FolderSpec& spec = {}, bool write_folder = true);
  ~EditorHarness();
  // Runs the editor's start.
  void Start();
  frmMain& Main();
  std::string Log() const { return log.str(); }

  testsupport::TempDir dir;
  EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<EditorContext> ctx;
};

}  // namespace velna::editor::testing
