// Map files, layer part and object part, as every opener loads them.
// Build: scripts/fuzz          Run: scripts/fuzz run map [seconds]
// A file that is not a loadable map ends with the engine's box and ProgramEnd; the harness
// answers the box and catches the end. TestMapFile must agree with what LoadMapFile does,
// a loaded map is drawn, and a map saved again must load back the same.
#include <cstdint>
#include <span>
#include <string>

#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "fuzz/fuzz_support.h"
#include "gamedata/map/map_files.h"
#include "platform/fs/game_folder.h"
#include "platform/sys/program_end.h"
#include "tests/engine/layer5/view_fixture.h"

namespace {

using namespace velna;

// Loads the file; false when the program would end.
bool Load(testsupport::ViewFixture& f, const fs::Path& path, MapObjectPart& objects,
          std::string& description) {
  f.boxes.Expect(ui::MsgAnswer::Ok);
  try {
    description = LoadMapFile(f.host, f.view, path, objects);
  } catch (const sys::ProgramEnd&) {
    return false;
  }
  FUZZ_CHECK(f.boxes.Shown().empty());
  return true;
}

void DropCutCharacter(std::string& fixed_width_text) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  if (!fixed_width_text.ends_with(kReplacement)) return;
  fixed_width_text.resize(fixed_width_text.size() - kReplacement.size());
  while (!fixed_width_text.empty() &&
         (fixed_width_text.back() == ' ' || fixed_width_text.back() == '\0'))
    fixed_width_text.pop_back();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = fuzz::WriteInput("maps/input.map", data, size);
  const bool loadable = !TestMapFile(path).has_value();

  testsupport::ViewFixture f;
  MapObjectPart objects;
  std::string description;
  const bool loaded = Load(f, path, objects, description);
  FUZZ_CHECK(loaded == loadable);
  if (!loaded) return 0;
  FUZZ_CHECK(objects.LocalEvents.size() >= static_cast<size_t>(objects.LocalEventCount));
  FUZZ_CHECK(objects.NPCs.size() >= static_cast<size_t>(objects.NPCCount));
  FUZZ_CHECK(objects.Locations.size() >= static_cast<size_t>(objects.LocationCount));

  // The loaded tiles, layer-5 values and tags are drawn as they came from the file, at the
  // top-left and scrolled to the far corner.
  f.view.VisibleLayer5(true);
  f.view.VisibleTileTag(true);
  f.view.Refresh(true);
  f.view.HScroll(INT16_MAX);
  f.view.VScroll(INT16_MAX);
  f.view.Refresh(true);

  // Saved again, the map loads back the same: layer part byte for byte after the header.
  const auto again = fuzz::ScratchDir() / "maps" / "again.map";
  MapFileOut out;
  if (!f.view.SaveMap(again, description, &out)) return 0;
  if (!WriteMapObjectPart(out.Writer(), objects) || !out.Close()) return 0;  // texts that do not encode
  FUZZ_CHECK(!TestMapFile(again).has_value());
  const auto bytes = fs::ReadWholeFile(again).value();
  LayerPartHeader header;
  records::RecordReader r(std::span<const uint8_t>(data, size));
  FUZZ_CHECK(ReadLayerPartHeader(r, header) == LayerPartCheck::Ok);
  const size_t layer_end = LayerPartBytes(header.Width, header.Height);
  FUZZ_CHECK(bytes.size() >= layer_end);
  for (size_t i = kLayerPartHeaderBytes - 4; i < layer_end; ++i) FUZZ_CHECK(bytes[i] == data[i]);

  testsupport::ViewFixture g;
  MapObjectPart objects2;
  std::string description2;
  FUZZ_CHECK(Load(g, again, objects2, description2));
  // A fixed-width text whose last byte begins a character read that half character as
  // U+FFFD; the writer cuts it off again at the field's width, and the blanks before it
  // are trimmed on reading.
  DropCutCharacter(description);
  DropCutCharacter(objects.MapChipFile);
  FUZZ_CHECK(description2 == description);
  FUZZ_CHECK(objects2 == objects);
  return 0;
}
