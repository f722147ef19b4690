// The player class editor with the shared level-up table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/database/exp_table_input.h"
#include "editor/database/exp_table_model.h"
#include "editor/database/frm_player_class.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/database/default_exp_table.h"
#include "platform/qt/qt_picture_box.h"
#include "gamedata/database/player_classes_file.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// The form edits the working copy in EditPlayerClasses, the editor itself uses PlayerClasses, and
// Saved reads the file. The tests compare these three to see how far a change has travelled.
struct Classes : ::testing::Test {
  Classes() { h.Start(); }
  EditorState& s() { return h.ctx->State; }
  PlayerRecord& Working(size_t c) { return s().EditPlayerClasses[c]; }
  // The step is queued first, because the menu click opens the modal window and runs it there.
  // Code after Open therefore sees the state left by the closed window.
  void Open(std::function<void(frmPlayerCharacter&)> step) {
    h.doubles.Modal.Expect("frmPlayerCharacter", [step](Form& f) { step(static_cast<frmPlayerCharacter&>(f)); });
    mnuPlayerCharacter_Click(*h.ctx);
  }
  // Queues one reply for the level-up question and must be called before the click that asks it.
  // Empty text presses Cancel instead of Accept.
  void Answer(const std::string& text) {
    h.doubles.Modal.Expect("frmExpInput", [text](Form& f) {
      auto& box = static_cast<frmExpInput&>(f);
      box.txtAnswer.Text(text);
      (text.empty() ? box.cmdCancel : box.cmdAccept).UserClick();
    });
  }
  static void Type(frmPlayerCharacter& f, int16_t row, const std::string& text) {
    f.Rows.Row(row).txtValue.UserText(text);
  }
  static std::string Exp(frmPlayerCharacter& f, int32_t level) { return f.lvExpTable.ListItems(level).SubItem(1); }
  // List rows count from 1 and row l stands for level l, so a range of levels is also a range of
  // rows.
  static void SelectLevels(frmPlayerCharacter& f, int32_t from, int32_t to) {
    for (int32_t l = 1; l <= f.lvExpTable.Count(); ++l) f.lvExpTable.ListItems(l).Selected = l >= from && l <= to;
    f.lvExpTable.SelectedIndex(from);
  }
  PlayerClassTable Saved() {
    PlayerClassTable t{};
    EXPECT_TRUE(LoadPlayerClasses(h.ctx->Game(), "hero.bmp", t));
    return t;
  }
  testing::EditorHarness h;
};

TEST_F(Classes, NumberBoxesClampBeepAndStore) {
  struct Case {
    int16_t row;
    const char* typed;
    const char* shown;
    int beeps;
  };
  // The order matters: typing x into row 0 puts back the 2048 that the first case left there. The
  // others are cut to the nearest limit, such as 300 to 255, and only an accepted value stays
  // silent.
  const Case cases[] = {
      {0, "3000", "2048", 1}, {4, "0", "1", 1}, {0, "x", "2048", 1}, {9, "300", "255", 1},
      {2, "50", "50", 0},     {12, "11", "10", 1},
  };
  Open([&](frmPlayerCharacter& f) {
    for (const Case& c : cases) {
      // The beep counter runs on through the test, so each case is judged by the difference.
      const int before = h.doubles.Desktop.beeps;
      Type(f, c.row, c.typed);
      EXPECT_EQ(f.Rows.Row(c.row).txtValue.Text(), c.shown) << c.row << " " << c.typed;
      EXPECT_EQ(h.doubles.Desktop.beeps - before, c.beeps) << c.row << " " << c.typed;
    }
    f.cmdCancel.UserClick();
  });
  EXPECT_EQ(Working(0).MaxVital, 2048);
  // Only the maximum was typed; the current value follows it, and Mana follows MaxMana in the same
  // way. The working copy still holds the typed values after Cancel.
  EXPECT_EQ(Working(0).Vital, 2048);
  EXPECT_EQ(Working(0).Offense, 1);
  EXPECT_EQ(Working(0).Sight, 255);
  EXPECT_EQ(Working(0).MaxMana, 50);
  EXPECT_EQ(Working(0).Mana, 50);
  EXPECT_EQ(Working(0).BonusPerLevel, 10);
}

TEST_F(Classes, WeaponMasteriesCarryTheirSign) {
  Open([&](frmPlayerCharacter& f) {
    f.lvArmMastery.UserSelect(3);  // 활
    // The sign lives in its own combo box, apart from the typed digits. Changing it alone rewrites
    // the stored value and the list cell, here from -12 to +12.
    f.cmbPlusMinus.ListIndex(1);
    Type(f, 8, "12");
    EXPECT_EQ(Working(0).WeaponMastery[2], -12);
    EXPECT_EQ(f.lvArmMastery.ListItems(3).SubItem(1), "-12");
    f.cmbPlusMinus.ListIndex(0);
    EXPECT_EQ(Working(0).WeaponMastery[2], 12);
    EXPECT_EQ(f.lvArmMastery.ListItems(3).SubItem(1), "+12");
    Type(f, 8, "1000");
    EXPECT_EQ(Working(0).WeaponMastery[2], 999);
    f.cmbPlusMinus.ListIndex(1);
    Type(f, 8, "0");
    // A stored zero has no sign, so the minus exists only on screen. ShowClass rebuilds the cell
    // from the record and it turns into +0.
    EXPECT_EQ(f.lvArmMastery.ListItems(3).SubItem(1), "-0");
    EXPECT_EQ(Working(0).WeaponMastery[2], 0);
    f.ShowClass();
    EXPECT_EQ(f.lvArmMastery.ListItems(3).SubItem(1), "+0");
    f.cmdCancel.UserClick();
  });
}

TEST_F(Classes, ModifyWritesTheSelectedLevelsAndSurvivesAPicker) {
  Open([&](frmPlayerCharacter& f) {
    const std::string level9 = Exp(f, 9);
    SelectLevels(f, 10, 20);
    Answer("3000");
    f.cmdExpModfy.UserClick();
    for (int32_t l = 10; l <= 20; ++l) EXPECT_EQ(Exp(f, l), "3000") << l;
    EXPECT_EQ(Exp(f, 9), level9);
    EXPECT_NE(Exp(f, 21), "3000");
    struct Case {
      const char* answer;
      const char* want;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Negative amounts are
    // accepted as they are.
    for (const Case& c : {Case{"2.5", "2"}, Case{"3.5", "4"}, Case{"-100", "-100"}}) {
      SelectLevels(f, 10, 20);
      Answer(c.answer);
      f.cmdExpModfy.UserClick();
      EXPECT_EQ(Exp(f, 15), c.want) << c.answer;
    }
    // Letters: the box and the question again; an empty answer changes nothing.
    SelectLevels(f, 10, 20);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    // Two replies are queued because the question comes twice: abc brings the message box, then
    // the empty one cancels. Level 15 keeps the -100 of the last case above.
    Answer("abc");
    Answer("");
    f.cmdExpModfy.UserClick();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "값이 잘못되었습니다");
    EXPECT_EQ(Exp(f, 15), "-100");
    // A face pick activates the window again: the typed table stays.
    h.doubles.Modal.Expect("frmFaces", [](Form& p) {
      // The picker hands its choice back through Tag and only hides itself, so the caller can
      // still read it.
      p.Tag = "2";
      p.Hide();
    });
    f.cmdCharFace.UserClick();
    EXPECT_EQ(Working(0).FaceIndex, 2);
    EXPECT_EQ(Exp(f, 15), "-100");
    f.cmdAccept.UserClick();
  });
  const PlayerClassTable saved = Saved();
  // The table was edited with one class showing, yet Accept writes it to the whole set of classes.
  // The index is the level itself.
  for (const PlayerRecord& c : saved) EXPECT_EQ(c.ExpTable[15], -100);
}

TEST_F(Classes, AcceptSharesTableAndBonusAndCancelKeepsTheFile) {
  Open([&](frmPlayerCharacter& f) {
    h.doubles.Boxes.Expect(MsgAnswer::Yes);
    f.cmdExpDefault.UserClick();
    f.TabStrip.UserSelect(6);
    // Tabs count from 1 and classes from 0, so tab 6 shows class 5.
    EXPECT_EQ(f.CurrentClass(), 5);
    Type(f, 12, "7");
    SelectLevels(f, 1, 1);
    Answer("77");
    f.cmdExpModfy.UserClick();
    f.cmdAccept.UserClick();
  });
  PlayerClassTable saved = Saved();
  std::array<int32_t, PlayerRecord::kExpLevels> defaults{};
  SetDefaultExpTable(defaults);
  for (const PlayerRecord& c : saved) {
    EXPECT_EQ(c.BonusPerLevel, 7);
    // Entry 0 has no list row, since rows begin at level 1. It keeps its default, as does level
    // 200, which was not selected.
    EXPECT_EQ(c.ExpTable[0], defaults[0]);
    EXPECT_EQ(c.ExpTable[1], 77);
    EXPECT_EQ(c.ExpTable[200], defaults[200]);
  }
  // The points still needed follow the new table: a class here needs the 77 of level 1.
  EXPECT_EQ(saved[0].ExpRemaining, 77);
  EXPECT_EQ(s().PlayerClasses[3].ExpTable[1], 77);

  Open([&](frmPlayerCharacter& f) {
    EXPECT_EQ(f.CurrentClass(), 5) << "the tab of the last closing";
    EXPECT_EQ(f.TabStrip.Tabs(1).Caption, "&1 " + saved[0].Name);
    // These edits land on class 5, the tab remembered from the last closing, which is why the
    // checks after Cancel look at index 5.
    Type(f, 0, "99");
    f.txtName.UserText("바뀜");
    f.cmdCancel.UserClick();
  });
  EXPECT_EQ(Saved()[5].Name, saved[5].Name);
  EXPECT_EQ(s().PlayerClasses[5].MaxVital, saved[5].MaxVital);
}

TEST_F(Classes, AnUnnamedClassIsShownForItsName) {
  Open([&](frmPlayerCharacter& f) {
    f.TabStrip.UserSelect(3);
    f.txtName.UserText("");
    EXPECT_FALSE(f.cmdAccept.Enabled());
    // Accept is blocked only while the nameless class is on screen. From another tab it can be
    // pressed, so it has to look through the other classes too, and it brings up tab 3, which is
    // class 2.
    f.TabStrip.UserSelect(1);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.cmdAccept.UserClick();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.CurrentClass(), 2);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().title, "Kestrovane Games Vlena");
    f.txtName.UserText("궁수2");
    f.cmdAccept.UserClick();
    EXPECT_FALSE(f.Visible());
  });
  EXPECT_EQ(Saved()[2].Name, "궁수2");
}

TEST_F(Classes, ADraggedBoxIsTheCollisionBox) {
  Open([&](frmPlayerCharacter& f) {
    ui::TestPictureBox box(64, 64);
    f.BindDragger(box);
    // A cell is 8 pixels wide, given in twips as the mouse events expect. The drag runs from cell
    // 1,2 to cell 2,4 and both ends count, so the width is 2 - 1 + 1 = 2 and the height 4 - 2 + 1
    // = 3.
    const float cell = 8 * ui::kTwipsPerPixel;
    box.RaiseMouseMove(0, 0, 1.5f * cell, 2.5f * cell);
    box.RaiseMouseDown(1, 0, 1.5f * cell, 2.5f * cell);
    box.RaiseMouseMove(1, 0, 2.5f * cell, 4.5f * cell);
    box.RaiseMouseUp(1, 0, 2.5f * cell, 4.5f * cell);
    EXPECT_EQ(Working(0).CrashX, 1);
    EXPECT_EQ(Working(0).CrashY, 2);
    EXPECT_EQ(Working(0).WidthArea, 2);
    EXPECT_EQ(Working(0).HeightArea, 3);
    // The test box is a local of this step, so the dragger goes back to the form's own picture
    // before the box is destroyed.
    f.BindDragger(*f.picCharImage);
    f.cmdCancel.UserClick();
  });
}

TEST_F(Classes, AFailedSaveKeepsTheWindowAndTheOldClasses) {
  // A directory under the file's name can be neither read nor written as a file. Opening the
  // window therefore brings one message and Accept a second one.
  std::filesystem::create_directory(h.dir.Path() / "initchar.dat");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);  // the unreadable file at opening
  Open([&](frmPlayerCharacter& f) {
    Type(f, 0, "500");
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.cmdAccept.UserClick();
    EXPECT_TRUE(f.Visible());
    EXPECT_NE(h.doubles.Boxes.Shown().back().text.find("initchar.dat"), std::string::npos);
    f.cmdCancel.UserClick();
  });
  // The live classes must change only after a successful write, so the typed 500 stays in the
  // working copy.
  EXPECT_NE(s().PlayerClasses[0].MaxVital, 500);
}

}  // namespace
}  // namespace velna::editor
