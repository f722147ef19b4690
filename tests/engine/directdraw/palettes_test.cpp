/*
 * Runs the palette operations of clsDirectDraw against an 8-bit primary surface: attaching, backup
 * and restore, tints, overwriting all but listed entries, and fades. Before each PaletteTest, a
 * grey ramp is written to a bitmap and loaded into a new screen, so expected values follow from an
 * entry's index. Fade tests write a second bitmap, hand it to MakeFadeInfo and then step with
 * DoFadeLoop. Entry 255 needs separate checks throughout, because the bulk operations stop at 254.
 * The last two tests cover a surface with no palette and a palette file that does not exist.
 */
#include "platform/gfx/bmp.h"
#include "tests/engine/directdraw/surface_fixture.h"

namespace velna {
namespace {

using testsupport::SurfaceTest;

// An 8-bit primary surface with the palette of a bitmap whose entry i is (i, i, i)
// except where `change` says otherwise.
class PaletteTest : public SurfaceTest {
 protected:
  // Only the colour table matters to the callers; the single pixel is there to give the bitmap an
  // image.
  std::string PaletteFile(const std::string& name, const gfx::PaletteEntries& colours) {
    dir.Write(name, gfx::WriteBmp8(1, 1, std::vector<uint8_t>{0}, colours));
    return (dir / name).string();
  }
  static gfx::PaletteEntries Grey() {
    gfx::PaletteEntries p{};
    for (size_t i = 0; i < 256; ++i) p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    return p;
  }
  void SetUp() override {
    // The mode comes before the surface is made, since a primary surface takes its pixel format
    // from the display.
    dd.SetDisplayMode(64, 48, 8);
    screen = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.PrimarySurface = true;
    a.PalettePath = PaletteFile("grey.bmp", Grey());
    // A fatal failure here makes the framework skip the test body, so the tests can use the screen
    // and its palette without checking them.
    ASSERT_TRUE(screen->InitializeSurface(&dd, a));
  }
  const gfx::PaletteEntries& Shown() const { return screen->SurfacePalette()->Entries(); }
  std::unique_ptr<clsDirectDraw> screen;
};

TEST_F(PaletteTest, InitialPaletteAttachesBacksUpAndBecomesTheDisplayPalette) {
  EXPECT_EQ(screen->Surface()->GetPalette(), screen->SurfacePalette());
  EXPECT_EQ(dd.DisplayPalette(), screen->SurfacePalette());
  EXPECT_EQ(screen->BackupEntries()[200].red, 200);
  EXPECT_EQ(screen->BackupEntries()[255].red, 0);  // transfers stop at 254
  // Removal detaches the palette from the surface but keeps the object, which is what lets the
  // later call attach the same one again.
  screen->RemovePalete();
  EXPECT_EQ(screen->Surface()->GetPalette(), nullptr);
  EXPECT_NE(screen->SurfacePalette(), nullptr);
  screen->RevivalPaeltte();
  EXPECT_EQ(screen->Surface()->GetPalette(), screen->SurfacePalette());
}

TEST_F(PaletteTest, BackupAndRestoreMoveEntriesZeroTo254) {
  gfx::PaletteEntries zero{};
  screen->SetPlalette(zero);
  EXPECT_EQ(Shown()[254].red, 0);
  EXPECT_EQ(Shown()[255].red, 255);  // entry 255 untouched
  EXPECT_EQ(dd.VerticalBlankWaits(), 1u);
  screen->RestorePalette();
  EXPECT_EQ(Shown()[254].red, 254);
  screen->SetPlalette(zero);
  // This replaces the grey backup taken at creation with the zeroed entries, so the restore below
  // must turn the 9 written to entry 0 back into 0, not leave it.
  screen->BackUpPalette();
  screen->SurfacePalette()->SetEntries(0, 1, &Grey()[9]);
  screen->RestorePalette();
  EXPECT_EQ(Shown()[0].red, 0);
}

TEST_F(PaletteTest, AccessPaletteTints) {
  struct Case {
    bool rm, gm, bm;
    int32_t rr, gr, br;
    uint8_t in;
    uint8_t want_r, want_g, want_b;
  };
  // A true flag subtracts that channel's range and a false one adds it, clamped to 0 to 255: 100 -
  // 300 gives 0, 250 + 10 gives 255, and 244 + 10 gives 254.
  const Case cases[] = {
      {true, false, false, 300, 0, 0, 100, 0, 100, 100},
      {false, false, false, 10, 10, 10, 250, 255, 255, 255},
      {false, false, false, 10, 10, 10, 244, 254, 254, 254},
      {true, true, true, 1, 2, 3, 3, 2, 1, 0},
      {true, false, false, 5, 0, 0, 6, 1, 6, 6},
  };
  for (const Case& c : cases) {
    gfx::PaletteEntries p{};
    for (auto& e : p) e = {c.in, c.in, c.in, 0};
    screen->SurfacePalette()->SetEntries(0, 256, p.data());
    screen->AccessPalette(c.rm, c.gm, c.bm, c.rr, c.gr, c.br);
    EXPECT_EQ(Shown()[17], (gfx::PaletteEntry{c.want_r, c.want_g, c.want_b, 0})) << int{c.in};
    EXPECT_EQ(Shown()[255], (gfx::PaletteEntry{c.in, c.in, c.in, 0}));  // 255 unchanged
  }
}

TEST_F(PaletteTest, OnlyThatKeepsTheListedEntries) {
  // With a count of 2 only 3 and 7 are kept; 300 lies outside a palette and is not reached.
  const int32_t live[] = {3, 7, 300};
  screen->OnlyThat(live, 2, 1, 2, 3);
  EXPECT_EQ(Shown()[3].red, 3);
  EXPECT_EQ(Shown()[7].red, 7);
  EXPECT_EQ(Shown()[4], (gfx::PaletteEntry{1, 2, 3, 0}));
  EXPECT_EQ(Shown()[255].red, 255);
  // IndexCount 0: every entry 0 to 254; a count beyond the list reads only the list.
  screen->OnlyThat({}, 0, 9, 9, 9);
  EXPECT_EQ(Shown()[3], (gfx::PaletteEntry{9, 9, 9, 0}));
  EXPECT_EQ(Shown()[254], (gfx::PaletteEntry{9, 9, 9, 0}));
  EXPECT_EQ(Shown()[255].red, 255);
  screen->OnlyThat(std::span<const int32_t>(live, 1), 200, 8, 8, 8);
  // Entry 3 is the one listed, so it keeps the 9 from the previous call while its neighbours
  // become 8.
  EXPECT_EQ(Shown()[3], (gfx::PaletteEntry{9, 9, 9, 0}));
  EXPECT_EQ(Shown()[4], (gfx::PaletteEntry{8, 8, 8, 0}));
}

TEST_F(PaletteTest, DoFadeOps) {
  struct Case {
    uint8_t step;
    int16_t current;
    uint8_t target, want;
  };
  // The value moves towards the target by at most the step and stops there: from 100 with step 5,
  // target 90 gives 95 but target 103 gives 103. Step 200 towards 0 must end at 0, not wrap below
  // it.
  const Case cases[] = {{5, 100, 103, 103}, {5, 100, 90, 95}, {0, 100, 90, 100}, {255, 0, 255, 255},
                        {200, 100, 250, 250}, {200, 100, 0, 0}, {3, 7, 7, 7}};
  for (const Case& c : cases) {
    uint8_t r = 0;
    screen->DoFadeOps(c.step, c.current, c.target, r);
    EXPECT_EQ(r, c.want) << int{c.step} << " " << c.current << " " << int{c.target};
  }
}

TEST_F(PaletteTest, FadeWithRangeZeroCompletesOnTheTenthStep) {
  gfx::PaletteEntries target = Grey();
  for (auto& e : target) {
    e.red = static_cast<uint8_t>(std::min(255, e.red + 10));
    e.blue = static_cast<uint8_t>(std::max(0, e.blue - 7));
  }
  // Left at red 255, this entry would need 255 single-unit steps from 0 and the fade could not end
  // on the tenth.
  target[255] = {10, 0, 3, 0};  // the current entry 255 starts at 0, not at the screen's
  const std::string path = PaletteFile("target.bmp", target);
  gfx::PaletteEntries got{};
  screen->MakeFadeInfo(path, 0, got, true, true);
  EXPECT_EQ(got[10].red, 20);
  EXPECT_TRUE(screen->InFade());
  // Entry 255 of the current palette starts at what the former fade left: 0.
  EXPECT_EQ(screen->CurrentEntries()[255].red, 0);
  int calls = 0;
  bool done = false;
  // The cap turns a fade that never completes into a failed count instead of a hang.
  while (!done && calls < 50) {
    done = screen->DoFadeLoop();
    ++calls;
  }
  // Range 0 moves one unit per call, so the largest distance, 10 in red, sets the length; blue
  // arrives after 7 calls and then holds.
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(Shown()[100].red, 110);
  EXPECT_EQ(Shown()[100].blue, 93);
  EXPECT_FALSE(screen->Fading());
  EXPECT_TRUE(screen->InFade());  // not cleared
  EXPECT_EQ(dd.DisplayPalette(), screen->SurfacePalette());
  // No fade in progress: True, and the palette is left alone.
  auto before = screen->SurfacePalette();
  EXPECT_TRUE(screen->DoFadeLoop());
  EXPECT_EQ(screen->SurfacePalette(), before);
}

TEST_F(PaletteTest, SlowFadeMovesOneUnitEveryFourCallsAndCountsWithoutAFade) {
  gfx::PaletteEntries target = Grey();
  target[1].red = 9;
  const std::string path = PaletteFile("slow.bmp", target);
  gfx::PaletteEntries got{};
  screen->MakeFadeInfo(path, -3, got, true, true);
  std::vector<int> reds;
  for (int i = 0; i < 9; ++i) {
    screen->DoFadeLoop();
    reds.push_back(screen->CurrentEntries()[1].red);
  }
  // Range -3 puts three idle calls after each step: red goes from 1 to 2 on the first call, to 3
  // on the fifth and to 4 on the ninth.
  EXPECT_EQ(reds, (std::vector<int>{2, 2, 2, 2, 3, 3, 3, 3, 4}));
  // Without a fade the wait still counts down.
  screen->MakeFadeInfo(path, -3, got, false, false);
  const int16_t wait = screen->FadeWait();
  EXPECT_TRUE(screen->DoFadeLoop());
  // A wait of 0 reloads to 3, any other value drops by one.
  EXPECT_EQ(screen->FadeWait(), wait == 0 ? 3 : wait - 1);
}

TEST_F(PaletteTest, RangeTwoHundredFiftyFiveReachesAnyTargetInOneCall) {
  gfx::PaletteEntries target{};
  const std::string path = PaletteFile("black.bmp", target);
  gfx::PaletteEntries got{};
  // No two channel values are more than 255 apart, so one step of that size covers any distance.
  screen->MakeFadeInfo(path, 255, got, true, true);
  EXPECT_TRUE(screen->DoFadeLoop());
  EXPECT_EQ(Shown()[200].red, 0);
}

TEST_F(SurfaceTest, PaletteCallsWithoutAPaletteReachTheCaller) {
  auto s = Blank(4, 4);
  EXPECT_THROW(s->BackUpPalette(), DirectDrawError);
  EXPECT_THROW(s->AccessPalette(true, true, true, 1, 1, 1), DirectDrawError);
  gfx::PaletteEntries p{};
  const uint64_t waits = dd.VerticalBlankWaits();
  EXPECT_THROW(s->SetPlalette(p), DirectDrawError);
  EXPECT_EQ(dd.VerticalBlankWaits(), waits + 1);  // the wait comes before the write
}

TEST_F(SurfaceTest, AnUnreadablePalettePathFailsTheCreation) {
  auto s = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs a;
  a.Width = 4;
  a.Height = 4;
  // The size is valid and the file was never written, so the palette is what fails the creation;
  // the caller learns it from the false result, with no message box.
  a.PalettePath = (dir / "nothing.bmp").string();
  EXPECT_FALSE(s->InitializeSurface(&dd, a));
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace velna
