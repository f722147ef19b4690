// The four picture-sheet pickers: the answer from keys, clicks and cancels.
#include <gtest/gtest.h>

#include <functional>

#include "editor/shell/pickers/frm_sheet_pickers.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace vk = input::vk;

using Opener = int32_t (*)(EditorContext&, std::string_view);

// Runs the four picture-sheet pickers through one set of tests, with a table row giving the
// window, its opener and the sheet. The fixture writes blank-game sheets of the listed sizes, and
// Open queues the author's part before calling the opener. Keys and clicks are raised on the
// picture box, so they take the way of real input to its listeners. The answer counts cells from
// 1, row by row, and -1 means cancelled; closing hides the window and keeps its selection.
struct Sheet {
  const char* form;
  Opener open;
  const char* file;
  int32_t w, h, cell;
};

// The order matters, as tests pick rows by index. 640 x 128 with cells of 64 gives 10 columns and
// 2 rows; 256 x 64 with cells of 16 gives 16 columns and 4 rows.
const Sheet kSheets[] = {
    {"frmFaces", &PickFace, "faces.bmp", 640, 128, 64},
    {"frmItemImages", &PickItemImage, "itemimgs.bmp", 640, 128, 64},
    {"frmItemIcons", &PickItemIcon, "itemicon.bmp", 256, 64, 16},
    {"frmSkillImages", &PickSkillImage, "skillimg.bmp", 640, 128, 64},
};

struct SheetPickers : ::testing::Test {
  SheetPickers() {
    // Written before Start, so the sheets are in the game folder when the editor comes up.
    for (const Sheet& s : kSheets) testing::WriteSheet(h.dir, s.file, s.w, s.h);
    h.Start();
  }
  static TileSheetPicker& Picker(Form& f) { return static_cast<TileSheetPicker&>(f); }
  // Presses a key in the picture box, as the box hands it to its listeners.
  static void Key(TileSheetPicker& f, uint8_t code) { f.Picture->RaiseKeyDown(code, 0); }
  // The pointer moves onto the cell at column x, row y and clicks it (left button), on a
  // sheet with `cell`-pixel cells.
  static void Click(TileSheetPicker& f, int32_t cell, int32_t x, int32_t y) {
    // Aims at the middle of the cell, in twips: column 3 with 16-pixel cells is 3 * 16 + 8 = 56
    // pixels, times kTwipsPerPixel.
    const float tx = static_cast<float>((x * cell + cell / 2) * ui::kTwipsPerPixel);
    const float ty = static_cast<float>((y * cell + cell / 2) * ui::kTwipsPerPixel);
    f.Picture->RaiseMouseMove(0, 0, tx, ty);
    f.Picture->RaiseMouseDown(1, 0, tx, ty);
    f.Picture->RaiseMouseUp(1, 0, tx, ty);
    // The handler is optional, so it is tested before the call.
    if (f.Picture->Click) f.Picture->Click();
  }
  int32_t Open(const Sheet& s, std::function<void(TileSheetPicker&)> author) {
    // `author` is copied into the queued part, which runs inside the opener on the next line.
    h.doubles.Modal.Expect(s.form, [author](Form& f) { author(Picker(f)); });
    return s.open(*h.ctx, "고르세요");
  }
  testing::EditorHarness h;
};

TEST_F(SheetPickers, OpenerShowsThePromptAndStartsTheTagAtZero) {
  for (const Sheet& s : kSheets) {
    std::string caption, tag;
    Open(s, [&](TileSheetPicker& f) {
      caption = f.Caption();
      tag = f.Tag;
      f.Hide();
    });
    EXPECT_EQ(caption, "고르세요") << s.form;
    EXPECT_EQ(tag, "0") << s.form;
  }
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

TEST_F(SheetPickers, KeysAndClicksChooseACell) {
  struct Case {
    const char* what;
    size_t sheet;
    std::function<void(TileSheetPicker&)> author;
    // Counted as row * columns + column + 1, with rows and columns from 0.
    int32_t answer;
  };
  const Case cases[] = {
      {"Enter on the first cell", 0, [](TileSheetPicker& f) { Key(f, vk::Return); }, 1},
      {"arrows to the last of 640 x 128", 0,
       [](TileSheetPicker& f) {
         // More presses than there are cells: the selection stops at column 9, row 1, which is 1 *
         // 10 + 9 + 1 = 20.
         for (int i = 0; i < 12; ++i) Key(f, vk::Right);
         for (int i = 0; i < 3; ++i) Key(f, vk::Down);
         Key(f, vk::Return);
       },
       20},
      {"arrows back", 1,
       [](TileSheetPicker& f) {
         // Ends at column 1, row 0, so the answer is 2.
         Key(f, vk::Down);
         Key(f, vk::Right);
         Key(f, vk::Right);
         Key(f, vk::Left);
         Key(f, vk::Up);
         Key(f, vk::Return);
       },
       2},
      {"double click on icon row 2, column 3", 2,
       [](TileSheetPicker& f) {
         // 2 * 16 + 3 + 1 = 36.
         Click(f, 16, 3, 2);
         f.Picture_DblClick();
       },
       36},
      {"click then Enter on a skill picture", 3,
       [](TileSheetPicker& f) {
         // 1 * 10 + 4 + 1 = 15.
         Click(f, 64, 4, 1);
         Key(f, vk::Return);
       },
       15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(kSheets[c.sheet], c.author), c.answer) << c.what;
    EXPECT_FALSE(h.ctx->Forms.Get<frmFaces>().Visible()) << c.what;
  }
}

TEST_F(SheetPickers, EscAndTheCloseBoxCancelInEveryPicker) {
  for (const Sheet& s : kSheets) {
    EXPECT_EQ(Open(s, [](TileSheetPicker& f) { Key(f, vk::Escape); }), -1) << s.form;
    TileSheetPicker* shown = nullptr;
    EXPECT_EQ(Open(s,
                   [&](TileSheetPicker& f) {
                     shown = &f;
                     // Moves the selection first, so that closing has a chosen cell to ignore.
                     Key(f, vk::Right);
                     f.close();
                   }),
              -1)
        << s.form;
    ASSERT_NE(shown, nullptr);
    // Only hidden: the same window, still bound to its view.
    EXPECT_FALSE(shown->Visible()) << s.form;
  }
}

TEST_F(SheetPickers, ReopeningKeepsTheSelection) {
  const Sheet& icons = kSheets[2];
  EXPECT_EQ(Open(icons,
                 [](TileSheetPicker& f) {
                   Click(f, 16, 5, 1);
                   Key(f, vk::Escape);
                 }),
            -1);
  // Esc gave up the answer but not the selection: column 5, row 1 of the icons is 16 + 5 + 1 = 22.
  EXPECT_EQ(Open(icons, [](TileSheetPicker& f) { Key(f, vk::Return); }), 22);
}

TEST_F(SheetPickers, BarsTakeNoFocus) {
  auto& skills = h.ctx->Forms.Get<frmSkillImages>();
  ASSERT_NE(skills.HScroll, nullptr);
  // A Qt scroll bar with the focus handles the arrow keys itself, and the picture box would no
  // longer get them.
  EXPECT_EQ(skills.HScroll->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(skills.VScroll->focusPolicy(), Qt::NoFocus);
  // The faces window has no horizontal bar at all, so there is a null pointer here and just the
  // vertical one to check.
  EXPECT_EQ(h.ctx->Forms.Get<frmFaces>().HScroll, nullptr);
  EXPECT_EQ(h.ctx->Forms.Get<frmFaces>().VScroll->focusPolicy(), Qt::NoFocus);
}

TEST_F(SheetPickers, APickerAlreadyOnScreenAnswersCancel) {
  auto& faces = h.ctx->Forms.Get<frmFaces>();
  faces.Show();
  // No part is queued, because the opener must answer -1 without showing the window a second time.
  EXPECT_EQ(PickFace(*h.ctx, "얼굴"), -1);
  faces.Hide();
}

}  // namespace
}  // namespace velna::editor
