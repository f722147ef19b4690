// The NPC dialogue offscreen: EditNPCRecord round trips, pairs, enabling rules, names and
// captions; and the pattern rows.
#include <gtest/gtest.h>

#include "editor/database/frm_npc.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/npc_record.h"
#include "platform/gfx/bmp.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using Step = std::function<void(frmNPC&)>;

struct NPCDialogue : ::testing::Test {
  NPCDialogue() {
    h.Start();
    EditorState& s = h.ctx->State;
    SkillRecord fire;
    fire.Name = "불꽃";
    fire.CastTime = 70;  // beyond the pair's 50
    fire.Range = 12;
    fire.MoveInterval = 4;
    SkillRecord sword;
    sword.Name = "칼로 공격";
    s.Skills = {sword, fire};
    s.SkillCount = 2;
    s.Items.clear();
    for (int i = 0; i < 5; ++i) {
      ItemRecord it;
      it.Name = "아이템" + std::to_string(i);
      it.Kind = static_cast<uint8_t>(i == 1 ? 1 : 0);
      it.WeaponType = 3;
      s.Items.push_back(it);
    }
    s.ItemCount = 5;
  }
  // Runs the dialogue on r with the step as the author's actions.
  int16_t Edit(NPCRecord& r, Step step, int32_t others = 0) {
    h.doubles.Modal.Expect("frmNPC", [step](Form& f) {
      auto& d = static_cast<frmNPC&>(f);
      d.Form_Activate();
      step(d);
    });
    return EditNPCRecord(*h.ctx, r, 0, others);
  }
  NPCRecord NewRecord() {
    NPCRecord r;
    InitNewNPCRecord(*h.ctx, r);
    return r;
  }
  static void Accept(frmNPC& d) { d.cmdAccept.UserClick(); }
  EditorHarness h;
};

TEST_F(NPCDialogue, NewRecordOpensWithItsDefaults) {
  NPCRecord r = NewRecord();
  Edit(r, [](frmNPC& d) {
    EXPECT_EQ(d.txtName.Text(), "새 NPC");
    EXPECT_EQ(d.cmdCharImage.Tag, "hero.bmp");
    EXPECT_EQ(d.NPCDraggerLayer().SelectedX(), 2);
    EXPECT_EQ(d.NPCDraggerLayer().SelectedY(), 6);
    EXPECT_EQ(d.NPCDraggerLayer().DragWidth(), 4);
    EXPECT_EQ(d.NPCDraggerLayer().DragHeight(), 2);
    EXPECT_EQ(d.cmbInitDirection.Text(), "남쪽");
    EXPECT_EQ(d.cmbMovementType.Text(), "이동안함");
    EXPECT_EQ(d.chkHostile.Value(), 0);
    const std::pair<int16_t, int16_t> values[] = {{1, 10}, {2, 10}, {4, 30}, {5, 3}, {6, 2}, {8, 1}, {9, 3}};
    for (const auto& [i, v] : values) EXPECT_EQ(d.Values.Value(i), v) << i;
    EXPECT_EQ(d.cmbSkill.ListIndex(), 0);
    EXPECT_EQ(d.cmbItem.Text(), "(얻는 아이템 없음)");
    EXPECT_EQ(d.Tag, "INIT");
    d.cmdCancel.UserClick();
  });
}

TEST_F(NPCDialogue, AcceptingUnchangedWritesTheRecordBack) {
  NPCRecord r = NewRecord();
  r.Hostile = true;
  r.Level = 0;
  r.SkillName = "불꽃";
  r.AttackInterval = 7;  // the record's value wins over the skill's
  r.DropItem = "아이템3";
  r.DropMode = 2;
  r.ItemTypeList = ";14;0";
  r.ItemSpecList = ";1";
  r.MovementPattern = {"V 2", "W 4", "M 12 34", "F", "X"};
  r.PatternLineCount = 5;
  r.MoveType = 5;
  r.CrashEvent = "문";
  NPCRecord want = r;
  want.Level = 1;
  want.CurrentVital = want.Vital;
  want.ItemTypeList = ";0;14";
  ASSERT_EQ(Edit(r, Accept), -1);
  EXPECT_EQ(r, want);
}

TEST_F(NPCDialogue, CancelChangesNothingButALevelOfZero) {
  NPCRecord r = NewRecord();
  r.Level = 0;
  NPCRecord want = r;
  want.Level = 1;
  EXPECT_EQ(Edit(r, [](frmNPC& d) {
              d.txtName.Text("바뀐 이름");
              d.cmdCancel.UserClick();
            }),
            0);
  EXPECT_EQ(r, want);
  // The close box counts as Cancel.
  EXPECT_EQ(Edit(r, [](frmNPC& d) { d.Unload(vbFormControlMenu); }), 0);
}

TEST_F(NPCDialogue, PatternLinesOfNoRowKindSurvive) {
  NPCRecord r = NewRecord();
  r.MovementPattern = {"V 5", "S 3", "M 12", "XXX", "", "W 1"};
  r.PatternLineCount = 7;  // one more than the array holds
  ASSERT_EQ(Edit(r, [](frmNPC& d) {
              EXPECT_EQ(d.lvMovementPattern.Count(), 6) << "never past the array";
              d.cmdAccept.UserClick();
            }),
            -1);
  EXPECT_EQ(r.MovementPattern, (std::vector<std::string>{"V 5", "S 3", "M 12", "X", "X", "W 1"}));
  EXPECT_EQ(r.PatternLineCount, 6);
}

TEST_F(NPCDialogue, LootIndexBeyondTheItemsIsNamedAndDropped) {
  NPCRecord r = NewRecord();
  r.ItemSpecList = ";1;9";
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(Edit(r, Accept), -1);
  EXPECT_NE(h.doubles.Boxes.Shown().back().text.find("마지막으로 저장한 당시의 아이템 인덱스 : 9"), std::string::npos);
  EXPECT_EQ(r.ItemSpecList, ";1");
}

TEST_F(NPCDialogue, OutOfRangeValuesAndIndexesClamp) {
  NPCRecord r = NewRecord();
  r.Experience = 20000;
  r.MoveType = 9;
  r.DelegateTier = 8;
  r.ResistValue = 200;
  ASSERT_EQ(Edit(r, Accept), -1);
  EXPECT_EQ(r.Experience, 9999);
  EXPECT_EQ(r.MoveType, 0);
  EXPECT_EQ(r.DelegateTier, 0);
  EXPECT_EQ(r.ResistValue, 100);
}

TEST_F(NPCDialogue, PairsCorrectTypingAndKeys) {
  NPCRecord r = NewRecord();
  Edit(r, [this](frmNPC& d) {
    const int before = h.doubles.Desktop.beeps;
    d.Values.Row(8).txtValue.UserText("0");
    EXPECT_EQ(d.Values.Row(8).txtValue.Text(), "1");
    d.Values.Row(1).txtValue.UserText("99999");
    EXPECT_EQ(d.Values.Row(1).txtValue.Text(), "9999");
    d.Values.Row(2).txtValue.UserText("");
    EXPECT_EQ(d.Values.Row(2).txtValue.Text(), "10") << "the previous value comes back";
    EXPECT_EQ(h.doubles.Desktop.beeps, before + 3);
    d.Values.txtValue_KeyDown(9, input::vk::Prior);
    EXPECT_EQ(d.Values.Value(9), 50);
    d.Values.txtValue_KeyDown(9, input::vk::Down);
    EXPECT_EQ(d.Values.Value(9), 50);
    EXPECT_EQ(h.doubles.Desktop.beeps, before + 4);
    // Choosing a skill copies its values, clamped to the pairs.
    d.cmbSkill.ListIndex(1);
    EXPECT_EQ(d.Values.Value(9), 50);
    EXPECT_EQ(d.Values.Value(10), 12);
    EXPECT_EQ(d.Values.Value(11), 4);
    d.cmdCancel.UserClick();
  });
}

TEST_F(NPCDialogue, EnablingFollowsHostileTierAndMoveType) {
  NPCRecord r = NewRecord();
  Edit(r, [](frmNPC& d) {
    EXPECT_FALSE(d.Values.Row(1).txtValue.Enabled());
    EXPECT_FALSE(d.cmbSkill.Enabled());
    EXPECT_FALSE(d.Values.Row(8).txtValue.Enabled());
    EXPECT_TRUE(d.chkHostile.Enabled());
    EXPECT_FALSE(d.lvMovementPattern.Enabled());
    EXPECT_FALSE(d.Toolbar.Button("tbrViewSouth")->Enabled());
    d.chkHostile.Value(1);
    EXPECT_TRUE(d.Values.Row(1).txtValue.Enabled());
    EXPECT_TRUE(d.Values.Row(8).txtValue.Enabled()) << "manual tier";
    EXPECT_TRUE(d.Line1Dark[0]);
    d.cmbDelegate.ListIndex(3);
    EXPECT_FALSE(d.Values.Row(8).txtValue.Enabled());
    EXPECT_FALSE(d.Values.Row(4).txtValue.Enabled());
    EXPECT_TRUE(d.Values.Row(1).txtValue.Enabled());
    EXPECT_FALSE(d.Line1Dark[0]);
    d.cmbMovementType.ListIndex(5);
    EXPECT_TRUE(d.lvMovementPattern.Enabled());
    EXPECT_TRUE(d.Toolbar.Button("tbrViewSouth")->Enabled());
    d.TabStrip.UserSelect(4);
    EXPECT_TRUE(d.lvItemSpec.Enabled());
    EXPECT_TRUE(d.Values.Row(13).txtValue.Enabled());
    d.txtName.Text("");
    EXPECT_FALSE(d.cmdAccept.Enabled());
    d.cmdCancel.UserClick();
  });
}

TEST_F(NPCDialogue, NamesAndCaptions) {
  struct Case {
    std::string name;
    bool accepted;
    const char* box;
  } cases[] = {{"12", false, "NPC 이름은 숫자로만 될 수 없습니다"},
               {"a;b", false, "이름에 ; 가 있으면 곤란합니다"},
               {"12a", true, nullptr},
               {"99999", true, nullptr}};
  for (const Case& c : cases) {
    NPCRecord r = NewRecord();
    if (c.box) h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    const int16_t got = Edit(r, [&c](frmNPC& d) {
      d.txtName.Text(c.name);
      d.cmdAccept.UserClick();
      if (d.Visible()) d.cmdCancel.UserClick();
    });
    EXPECT_EQ(got != 0, c.accepted) << c.name;
    if (c.box) {
      EXPECT_EQ(h.doubles.Boxes.Shown().back().text, c.box);
    }
  }
  NPCRecord r = NewRecord();
  Edit(
      r,
      [](frmNPC& d) {
        EXPECT_EQ(d.Caption(), "NPC 편집 -『새 NPC』(외 2명)");
        d.txtName.Text("상인");
        EXPECT_EQ(d.Caption(), "NPC 편집 -『상인』(외 2명)");
        d.cmdCancel.UserClick();
      },
      2);
  h.ctx->State.SelectedNPCs = {3};
  Edit(r, [](frmNPC& d) {
    EXPECT_EQ(d.Caption(), "NPC 편집 -『새 NPC』[10]");
    d.cmdCancel.UserClick();
  });
}

// The character sheet all colour key: the preview shows its background alone, which must not
// be the colour key, or the collision box dragged over it could not be seen.
TEST(NPCPreview, BackgroundIsBlankNotTheColourKey) {
  EditorHarness h;
  gfx::PaletteEntries green = gfx::DefaultPaletteEntries();
  green[0] = {0, 255, 0, 0};
  h.dir.Write("chars/hero.bmp", gfx::WriteBmp8(1024, 128, std::vector<uint8_t>(1024 * 128, 0), green));
  h.Start();
  const uint32_t key = h.ctx->State.Engine.ColorKey;
  NPCRecord r;
  InitNewNPCRecord(*h.ctx, r);
  r.ImageFile = "hero.bmp";
  h.doubles.Modal.Expect("frmNPC", [key](Form& f) {
    auto& d = static_cast<frmNPC&>(f);
    d.Form_Activate();
    const gfx::Surface& preview = *d.PreviewSurface.Surface();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{40, 20}, std::pair{63, 63}}) {
      EXPECT_EQ(preview.GetPixel(x, y), 0u) << x << "," << y;
      EXPECT_NE(preview.GetPixel(x, y), key);
    }
    d.cmdCancel.UserClick();
  });
  EditNPCRecord(*h.ctx, r, 0, 0);
}

TEST_F(NPCDialogue, TicksToggleOnDoubleClick) {
  NPCRecord r = NewRecord();
  ASSERT_EQ(Edit(r,
                 [](frmNPC& d) {
                   d.lvItemType.UserDblClick(3);
                   d.lvItemSpec.UserDblClick(5);
                   d.lvItemSpec.UserDblClick(2);
                   d.lvItemSpec.UserDblClick(5);
                   d.cmdAccept.UserClick();
                 }),
            -1);
  EXPECT_EQ(r.ItemTypeList, ";2");
  EXPECT_EQ(r.ItemSpecList, ";1");
}

TEST(PatternRows, LinesBecomeRowsAndComeBack) {
  ListView lv{"lvMovementPattern"};
  const std::pair<std::string, int16_t> lines[] = {{"V 2", 2}, {"W 4", 8}, {"M 12 34", 9}, {"F", 14}, {"X", 12}};
  int32_t at = 1;
  for (const auto& [line, icon] : lines) {
    PatternToListView(lv, line, at);
    EXPECT_EQ(lv.ListItems(at).SmallIcon, icon) << line;
    EXPECT_EQ(ListItemToPatternCode(lv, at), line);
    ++at;
  }
  EXPECT_EQ(lv.ListItems(3).SubItem(1), "12, 34 까지 자동 이동");
  EXPECT_EQ(lv.ListItems(1).SubItem(1), "북쪽을 바라봄");
  PatternToListView(lv, "V 1", 2);  // inserted in the middle
  std::vector<std::string> out;
  ListViewToPattern(lv, out);
  EXPECT_EQ(out, (std::vector<std::string>{"V 2", "V 1", "W 4", "M 12 34", "F", "X"}));
}

}  // namespace
}  // namespace velna::editor
