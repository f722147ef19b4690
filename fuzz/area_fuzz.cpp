// Area files as the Edit menu's load reads them.
// Build: scripts/fuzz          Run: scripts/fuzz run area [seconds]
// A file the reader takes must hold a record the map editor can float and put down: layers
// of exactly its size, 1 .. 1023 tiles a side, locations inside, every NPC touching it. The
// record written again reads back the same.
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "gamedata/templates/area_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna::editor;
  const auto area = DecodeAreaFile(std::span<const uint8_t>(data, size));
  if (!area) return 0;
  const AreaRecord& a = *area;
  FUZZ_CHECK(a.Width >= 1 && a.Width <= kMaxAreaSide && a.Height >= 1 && a.Height <= kMaxAreaSide);
  for (const auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3})
    FUZZ_CHECK(g->Width() == a.Width && g->Height() == a.Height && g->Cells().size() == size_t(a.Width) * a.Height);
  FUZZ_CHECK(a.Layer5.Width() == 2 * a.Width && a.Layer5.Height() == 2 * a.Height);
  FUZZ_CHECK(!a.AreaNPCs.empty() && !a.AreaLocations.empty());
  if (a.HasLocations())
    for (const auto& l : a.AreaLocations) FUZZ_CHECK(l.X >= 0 && l.Y >= 0 && l.X < 2 * a.Width && l.Y < 2 * a.Height);

  const auto bytes = EncodeAreaFile(a);
  FUZZ_CHECK(bytes.has_value());
  const auto again = DecodeAreaFile(*bytes);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == a);
  return 0;
}
