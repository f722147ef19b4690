// The character image picker: selection, the preview's keys and picture, the answer.
#include <QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editor/shell/char_images.h"
#include "editor/shell/pickers/frm_char_image.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace vk = input::vk;

// Drives the character image picker through its thumbnails, keys and buttons, and compares the
// resulting state and preview pixels with the source sheets. Each test starts from a harness with
// two sheets; Select and Key put the form into a state, and ExpectCentre then checks what was
// drawn. A preview block comes from x = (direction - 1) * 256 + frame * 64 and y = (line - 1) *
// 64. For the modal tests the user's actions are queued first and run while ChooseCharImage has
// the form up.
constexpr int16_t kCtrl = 2;
constexpr int16_t kCtrlShift = 3;

// hero.bmp (image 0) has two image lines, tall.bmp (image 1) three.
struct CharPicker : ::testing::Test {
  // The sheet is written before Start so that the editor finds it when it loads its images. Its
  // size gives 1024 / 256 = 4 directions of four frames, and 192 / 64 = 3 image lines.
  CharPicker() {
    testing::WriteSheet(h.dir, "chars/tall.bmp", 1024, 192);
    h.Start();
  }
  frmCharImage& F() { return h.ctx->Forms.Get<frmCharImage>(); }
  clsLayer5& Grid() { return *h.ctx->State.Sheets.CharLayer; }
  // The author selects thumbnail n (8 to a row).
  void Select(int32_t n) {
    // Column and row are split from n, so image 1 is column 1, row 0. SelectionChanged is called
    // by hand because no mouse click takes place here.
    Grid().SelectedX(static_cast<int16_t>(n % 8));
    Grid().SelectedY(static_cast<int16_t>(n / 8));
    F().SelectionChanged();
  }
  // Raised on the preview picture itself, so these presses do not depend on which control has the
  // focus.
  void Key(uint8_t code, int16_t shift = 0) { F().picCharImage->RaiseKeyDown(code, shift); }
  int Beeps() const { return h.doubles.Desktop.beeps; }
  // The preview's centred 64 x 64 block holds the sheet's block at (sx, sy), its colour-key
  // pixels left black.
  void ExpectCentre(int32_t image, int32_t sx, int32_t sy) {
    const gfx::Surface& preview = *F().PreviewSurface.Surface();
    const gfx::Surface& sheet = *h.ctx->State.Engine.CharImageSurfaces[static_cast<size_t>(image)]->Surface();
    // Raw pixel values are compared below, which means something only when both surfaces store
    // colours the same way.
    ASSERT_EQ(preview.Format(), sheet.Format());
    const int32_t cx = preview.Width() / 2 - 32, cy = preview.Height() / 2 - 32;
    const uint32_t key = h.ctx->State.Engine.ColorKey;
    // Mismatches are counted and checked once, so a wrong block gives one message instead of up to
    // 4096. The keyed count only goes into that message, to show how much of the block was
    // transparent.
    int wrong = 0, keyed = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        const uint32_t src = sheet.GetPixel(sx + x, sy + y);
        keyed += src == key;
        wrong += preview.GetPixel(cx + x, cy + y) != (src == key ? 0u : src);
      }
    EXPECT_EQ(wrong, 0) << "source " << sx << ", " << sy << " (" << keyed << " keyed)";
  }
  testing::EditorHarness h;
};

TEST_F(CharPicker, SelectingAnImageStartsItsPreview) {
  Select(1);
  frmCharImage& f = F();
  ASSERT_NE(f.PreviewCharacter, nullptr);
  EXPECT_EQ(f.PreviewCharacter->Name(), "챠이미지임시");
  EXPECT_EQ(f.PreviewDirection, 1);
  EXPECT_EQ(f.PreviewFrame, 0);
  EXPECT_EQ(f.txtImageLine.Text(), "1");
  // The line scroll bar ends at the sheet's own number of lines: 192 / 64 = 3 for image 1.
  EXPECT_EQ(f.vsImageLine->Max(), 3);
  EXPECT_TRUE(f.cmdAccept.Enabled());
  // The control measures itself in twips and the surface in pixels, hence the division.
  EXPECT_EQ(f.PreviewSurface.Width(), static_cast<int32_t>(f.picCharImage->Width()) / ui::kTwipsPerPixel);
  ExpectCentre(1, 0, 0);
}

// A plain arrow sets the direction and steps the frame, which wraps from 3 to 0. Ctrl with Up or
// Down changes the image line instead, leaving direction and frame alone, and beeps at either end.
// Ctrl with Left still turns and steps, and Ctrl+Shift+Down acts as a plain Down: only Ctrl alone
// selects the line change.
TEST_F(CharPicker, KeysTurnStepAndChangeTheImageLine) {
  struct Press {
    uint8_t code;
    int16_t shift;
    int32_t direction;
    int frame;
    int32_t line;
    // A running total since the first press, not the beeps of this press; the rows therefore build
    // on one another and cannot be reordered.
    int beeps;
  };
  const std::vector<Press> presses = {
      {vk::Right, 0, 4, 1, 1, 0},          {vk::Right, 0, 4, 2, 1, 0},
      {vk::Right, 0, 4, 3, 1, 0},          {vk::Right, 0, 4, 0, 1, 0},
      {vk::Down, 0, 1, 1, 1, 0},           {vk::Up, 0, 2, 2, 1, 0},
      {vk::Left, kCtrl, 3, 3, 1, 0},       {vk::Up, kCtrl, 3, 3, 1, 1},
      {vk::Down, kCtrl, 3, 3, 2, 1},       {vk::Down, kCtrl, 3, 3, 3, 1},
      {vk::Down, kCtrl, 3, 3, 3, 2},       {vk::Down, kCtrlShift, 1, 0, 3, 2},
      {vk::Up, kCtrl, 1, 0, 2, 2},         {vk::Right, 0, 4, 1, 2, 2},
  };
  Select(1);
  // Taken as a baseline so that beeps from starting up or selecting do not count.
  const int start_beeps = Beeps();
  for (size_t i = 0; i < presses.size(); ++i) {
    const Press& p = presses[i];
    Key(p.code, p.shift);
    EXPECT_EQ(F().PreviewDirection, p.direction) << "press " << i;
    EXPECT_EQ(F().PreviewFrame, p.frame) << "press " << i;
    EXPECT_EQ(F().txtImageLine.Text(), std::to_string(p.line)) << "press " << i;
    EXPECT_EQ(Beeps() - start_beeps, p.beeps) << "press " << i;
  }
  // East, frame 1, line 2.
  ExpectCentre(1, 1 * 64 + 3 * 256, 64);
}

TEST_F(CharPicker, SpaceStopsThePreviewAndHandsTheFocusOver) {
  Select(0);
  // Left moves the frame from 0 to 1, so the 0 expected after Space shows a real reset. The
  // direction must survive it.
  Key(vk::Left);
  Key(vk::Space);
  EXPECT_EQ(F().PreviewFrame, 0);
  EXPECT_EQ(F().PreviewDirection, 3);
  EXPECT_EQ(F().FocusTarget, F().picChars);
  F().picChars->RaiseKeyDown(vk::Space, 0);
  EXPECT_EQ(F().FocusTarget, F().picCharImage);
  // Direction 3 lies two groups of four frames in, at x = 512.
  ExpectCentre(0, 2 * 256, 0);
}

TEST_F(CharPicker, ACellPastTheLastImageShowsNoCharacter) {
  // Image 1 is chosen first so that there is a character to clear. Cell 2 is the first one without
  // an image, as the sheets are numbers 0 and 1.
  Select(1);
  Select(2);
  frmCharImage& f = F();
  EXPECT_EQ(f.PreviewCharacter, nullptr);
  EXPECT_FALSE(f.cmdAccept.Enabled());
  const gfx::Surface& preview = *f.PreviewSurface.Surface();
  const int32_t cx = preview.Width() / 2, cy = preview.Height() / 2;
  EXPECT_EQ(preview.GetPixel(cx, cy), 0u);
  // A marker value: a double-click on an empty cell must not replace it with an answer.
  f.Tag = "SELECT";
  f.picChars->DblClick();
  EXPECT_EQ(f.Tag, "SELECT");
}

TEST_F(CharPicker, ChooserAnswers) {
  bool cancelled = false;
  // The queued lambda runs inside the ChooseCharImage call below, while the form counts as shown.
  h.doubles.Modal.Expect("frmCharImage", [this](Form&) {
    Select(0);
    F().cmdAccept.UserClick();
  });
  EXPECT_EQ(ChooseCharImage(*h.ctx, "이미지", true, cancelled), 0);
  EXPECT_FALSE(cancelled);

  h.doubles.Modal.Expect("frmCharImage", [this](Form&) {
    Select(1);
    F().picChars->DblClick();
  });
  EXPECT_EQ(ChooseCharImage(*h.ctx, "이미지", true, cancelled), 1);

  h.doubles.Modal.Expect("frmCharImage", [this](Form&) { F().cmdCancel.UserClick(); });
  EXPECT_EQ(ChooseCharImage(*h.ctx, "이미지", true, cancelled), -1);
  EXPECT_TRUE(cancelled);
  // The Cancel button leaves "-1" in Tag, whereas closing the window below leaves it empty. The
  // caller gets -1 and the cancelled flag either way.
  EXPECT_EQ(F().Tag, "-1");

  cancelled = false;
  h.doubles.Modal.Expect("frmCharImage", [this](Form&) { F().close(); });
  EXPECT_EQ(ChooseCharImage(*h.ctx, "이미지", true, cancelled), -1);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(F().Tag, "");

  // Esc is the cancel button's, wherever the keys are (routed to the form as in the program).
  h.ctx->Kit.InstallKeyRouter();
  for (const char* where : {"picChars", "picCharImage", "cmdAccept"}) {
    // Reset on each pass, so the true expected below comes from this call and not from the one
    // before.
    cancelled = false;
    h.doubles.Modal.Expect("frmCharImage", [this, where](Form& f) {
      Select(0);
      auto* control = f.findChild<QWidget*>(where);
      ASSERT_NE(control, nullptr);
      QTest::keyClick(control, Qt::Key_Escape);
    });
    EXPECT_EQ(ChooseCharImage(*h.ctx, "이미지", true, cancelled), -1) << where;
    EXPECT_TRUE(cancelled) << where;
    EXPECT_EQ(F().Tag, "-1") << where;
  }
}

// Opened as the author opens it, the window shows the thumbnails at once, and the preview's
// texts are letters on black, not boxes.
TEST_F(CharPicker, OpensWithItsThumbnailsAndWritesLettersOnBlack) {
  bool cancelled = false;
  h.doubles.Modal.Expect("frmCharImage", [this](Form&) {
    frmCharImage& f = F();
    // Grabbing makes the widget paint, so that there is a presented image to read.
    f.picChars->grab();
    const QImage grid = f.picChars->PresentedImage();
    std::set<QRgb> colours;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) colours.insert(grid.pixel(x, y));
    // Two colours could be just a background and a frame; a third means picture content.
    EXPECT_GT(colours.size(), 2u) << "the first thumbnail is not drawn";

    Select(0);
    const gfx::Surface& preview = *f.PreviewSurface.Surface();
    // The band of the first text line ("파일 이름  : hero.bmp").
    int lit = 0, all = 0;
    for (int32_t y = 5; y < 17; ++y)
      for (int32_t x = 5; x < 120; ++x, ++all) lit += preview.GetPixel(x, y) != 0;
    // The band is 12 rows of 115 pixels, 1380 in all, so between 70 and 689 must be lit. Fewer
    // would mean no text, more a filled background behind it.
    EXPECT_GT(lit, all / 20) << "no letters";
    EXPECT_LT(lit, all / 2) << "letters on a box of their own";
    EXPECT_EQ(preview.GetPixel(1, 1), 0u);
    f.cmdCancel.UserClick();
  });
  ChooseCharImage(*h.ctx, "이미지", false, cancelled);
  EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace velna::editor
