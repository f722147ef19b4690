// Tile template files as the template tree reads them.
// Build: scripts/fuzz          Run: scripts/fuzz run templete [seconds]
// A file the reader takes must hold a template the canvas can stamp: six layers of exactly
// its size, 1 .. 1023 tiles a side, chips 0 .. 32767. The record written again reads back
// the same.
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "gamedata/templates/templete_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna::editor;
  const auto rec = DecodeTempleteFile(std::span<const uint8_t>(data, size));
  if (!rec) return 0;
  const TempleteRecord& t = *rec;
  FUZZ_CHECK(t.Width >= 1 && t.Width <= kMaxTempleteSide && t.Height >= 1 && t.Height <= kMaxTempleteSide);
  for (const auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) {
    FUZZ_CHECK(g->Width() == t.Width && g->Height() == t.Height && g->Cells().size() == size_t(t.Width) * t.Height);
    for (int32_t v : g->Cells()) FUZZ_CHECK(v >= 0 && v <= kMaxTempleteChip);
  }
  FUZZ_CHECK(t.Layer5.Width() == 2 * t.Width && t.Layer5.Height() == 2 * t.Height);

  const auto bytes = EncodeTempleteFile(t);
  FUZZ_CHECK(bytes.has_value());
  const auto again = DecodeTempleteFile(*bytes);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == t);
  return 0;
}
