// The editor started on a game whose files are built to cost the most, in a child, its peak of
// resident memory measured from the child's start against the bound the editor states beyond
// what it holds on a plain game (its picture budget, here small, beside its glyph bound): every
// picture slot a tiny file claiming a large picture, many keyed checkerboard character sheets,
// the screen preview's texts at the largest size game.inf can give, a map of the most NPCs opened.
// It starts, names the sheets it left out in one box, and stays within the bound. Caught before:
// the glyphs of such fonts alone ran the child out of memory; the characters' marks were charged
// nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "editor/mapeditor/documents/map_open_save.h"
#include "editor/shell/editor_context.h"
#include "engine/helpers/apply_font_style.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/support/limited_child.h"
#include "tests/support/hangul_text.h"
#include "tests/support/test_surface.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kBudget = 24 * kMiB;
// Near the most characters a map's NPC table gives (32,759), and what each holds beside its
// pixels (its record, its state, its walk; about 6.5 KiB in this sanitized build).
constexpr int32_t kMostNpcs = 32000;
constexpr uint64_t kCharacterBytes = 8192;

void WriteCostlyGame(const testsupport::TempDir& dir) {
  const std::vector<uint8_t> huge = testsupport::EmptyRleBmp(4096, 4096);  // 64 MiB at 32 bits, from 1 KB
  for (const char* slot : {"intrface.bmp", "faces.bmp", "itemimgs.bmp", "itemicon.bmp", "skillimg.bmp", "status.bmp",
                           "skins/main.bmp", "skins/charinfo.bmp", "skins/invntry.bmp", "skins/iteminfo.bmp"})
    dir.Write(slot, huge);
  const std::vector<uint8_t> board = testsupport::KeyedCheckerboard(1024, 1024);
  for (int i = 0; i < 40; ++i) dir.Write("chars/board" + std::to_string(100 + i) + ".bmp", board);
  MapObjectPart crowd;
  crowd.NPCs.clear();
  for (int32_t i = 0; i < kMostNpcs; ++i) crowd.NPCs.push_back(testing::PlacedNPC("군중", 2 * (i % 200), 2 * (i / 200)));
  crowd.NPCCount = kMostNpcs;
  testing::WriteMap(dir, "crowd.map", "군중", 200, kMostNpcs / 200, crowd);
}

// The editor started in a child held to `bound` beyond its start, on a costly game the screen
// preview's texts measured and drawn at the largest size game.inf can give; what its resident memory grew by
// at most, or why it did not start.
std::string StartInChild(EditorHarness& h, bool costly, uint64_t bound, uint64_t& grew) {
  h.ctx->DirectDraw.Pictures().SetBound(kBudget);
  const testsupport::ChildSaid child = testsupport::RunInLimitedChild(bound, [&]() -> std::string {
    testsupport::ResetPeakResident();
    const uint64_t start = testsupport::ProcessStatusBytes("VmRSS:");
    for (int i = 0; i < 8; ++i) h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    h.Start();
    ScreenComponentRecord c;
    c.FontSize = 32767;
    gfx::FontSpec font;
    ApplyFontStyle(font, c);
    auto canvas = testsupport::TestSurface(640, 480, h.ctx->DirectDraw.DisplayFormat());
    const std::string text = testsupport::HangulSyllables(40);
    for (int component = 0; costly && component < 50; ++component) {
      h.ctx->DirectDraw.Fonts().MeasureText(font, text);
      h.ctx->DirectDraw.Fonts().DrawText(*canvas, 0, 0, text.substr(static_cast<size_t>(component % 10) * 3, 12), font, 1,
                                         0, true);
    }
    if (costly && !OpenMapFile(*h.ctx, "crowd.map")) return "the crowd's map did not open";
    const gfx::PictureBudget& budget = h.ctx->DirectDraw.Pictures();
    if (budget.InUse() > budget.Bound()) return "pictures past the budget";
    size_t left_out = 0;
    for (const auto& box : h.doubles.Boxes.Shown()) left_out += box.text.find("개를 읽지 못했습니다") != std::string::npos;
    if (left_out > 1) return "character sheets named in " + std::to_string(left_out) + " boxes";
    return "started " + std::to_string(testsupport::ProcessStatusBytes("VmHWM:") - start);
  });
  if (!child.exited_ok || !child.said.starts_with("started ")) return child.said;
  grew = std::stoull(child.said.substr(8));
  return "started";
}

TEST(CostlyGameStart, TheEditorStartsWithinTheStatedBound) {
  // Beside what the editor holds on a plain game: the pictures' budget and the glyphs' bound,
  // what the crowd's characters hold beside their pixels, and room for the decoders' work and
  // one glyph drawn unkept.
  const uint64_t bound = kBudget + gfx::kGlyphCacheBytes + kMostNpcs * kCharacterBytes + 16 * kMiB;
  EditorHarness plain;
  uint64_t plain_grew = 0;
  ASSERT_EQ(StartInChild(plain, false, uint64_t{1} << 30, plain_grew), "started");
  EditorHarness costly;
  WriteCostlyGame(costly.dir);
  uint64_t costly_grew = 0;
  ASSERT_EQ(StartInChild(costly, true, plain_grew + bound, costly_grew), "started");
  std::fprintf(stderr, "the editor held at most %llu MiB more on the costly game than on a plain one\n",
               static_cast<unsigned long long>((costly_grew - std::min(costly_grew, plain_grew)) / kMiB));
  EXPECT_LE(costly_grew, plain_grew + bound);
}

}  // namespace
}  // namespace velna::editor
