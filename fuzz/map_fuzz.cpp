// Map files, layer part and object part, as every opener loads them.
// Build: scripts/fuzz          Run: scripts/fuzz run map [seconds]
// A file that is not a loadable map ends with the engine's box and ProgramEnd; the harness
// answers the box and catches the end. TestMapFile must agree with what LoadMapFile does,
// a loaded map is drawn, and a map saved again must load back the same, with its object part
// as the reader saw it byte for byte (SavedAsRead; the sheet name's trailing NULs become
// blanks).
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

// The input's byte at i, or 0 past its end (a short file reads its missing values as 0).
uint8_t InputAt(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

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
  // Every text that was read can be written back, bytes that are not CP949 included.
  const auto again = fuzz::ScratchDir() / "maps" / "again.map";
  MapFileOut out;
  FUZZ_CHECK(f.view.SaveMap(again, description, &out));
  FUZZ_CHECK(WriteMapObjectPart(out.Writer(), objects));
  FUZZ_CHECK(out.Close());
  FUZZ_CHECK(!TestMapFile(again).has_value());
  const auto bytes = fs::ReadWholeFile(again).value();
  LayerPartHeader header;
  records::RecordReader r(std::span<const uint8_t>(data, size));
  FUZZ_CHECK(ReadLayerPartHeader(r, header) == LayerPartCheck::Ok);
  const size_t layer_end = LayerPartBytes(header.Width, header.Height);
  FUZZ_CHECK(bytes.size() >= layer_end + kMapChipFileBytes);
  for (size_t i = kLayerPartHeaderBytes - 4; i < layer_end; ++i) FUZZ_CHECK(bytes[i] == data[i]);
  const size_t chips = bytes.size() - kMapChipFileBytes;
  for (size_t i = layer_end; i < chips; ++i) FUZZ_CHECK(fuzz::SavedAsRead(data, size, bytes, i));
  size_t kept = kMapChipFileBytes;  // the sheet name without its trailing blanks and NULs
  while (kept > 0 && (InputAt(data, size, chips + kept - 1) == ' ' || InputAt(data, size, chips + kept - 1) == 0)) --kept;
  for (size_t i = 0; i < kMapChipFileBytes; ++i)
    FUZZ_CHECK(bytes[chips + i] == (i < kept ? data[chips + i] : ' '));

  testsupport::ViewFixture g;
  MapObjectPart objects2;
  std::string description2;
  FUZZ_CHECK(Load(g, again, objects2, description2));
  FUZZ_CHECK(description2 == description);
  FUZZ_CHECK(objects2 == objects);
  return 0;
}
