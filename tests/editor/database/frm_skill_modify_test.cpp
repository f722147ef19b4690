// The skill dialog over the real skill list window: filling, the name checks, storing, the
// pickers and the test firing on the editor's test view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/database/frm_skill.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/shell/pickers/frm_sheet_pickers.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/sound_samples.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;
using ui::MsgIcon;

struct SkillEditor : ::testing::Test {
  SkillEditor() {
    h.Start();
    EditorState& st = s();
    st.EditSkills.assign(2, SkillRecord{});
    st.EditSkills[0].Name = "불꽃";
    st.EditSkills[1].Name = "얼음";
    st.EditSkills[1].ImageLine = 4;
    st.EditSkillCount = 2;
    list().lvSkillsList.Add("S0", "불꽃", 1);
    list().lvSkillsList.Add("S1", "얼음", 1);
  }
  EditorState& s() { return h.ctx->State; }
  frmSkill& list() { return h.ctx->Forms.Get<frmSkill>(); }
  frmSkillModify& f() { return h.ctx->Forms.Get<frmSkillModify>(); }
  // Opens the dialog as the list window does; `row` (from 1) is selected for a change.
  void Open(const std::string& mode, int32_t row, std::function<void(frmSkillModify&)> step) {
    if (row > 0) list().lvSkillsList.SelectedIndex(row);
    h.doubles.Modal.Expect("frmSkillModify", [step](Form& form) { step(static_cast<frmSkillModify&>(form)); });
    h.ctx->Calls.ShowSkillModify(*h.ctx, mode);
  }
  size_t Boxes() const { return h.doubles.Boxes.Shown().size(); }
  testing::EditorHarness h;
};

TEST_F(SkillEditor, ANewSkillShowsItsDefaultsAndNeedsAName) {
  Open("1", 0, [this](frmSkillModify& d) {
    EXPECT_EQ(d.Tag, "3");
    EXPECT_EQ(d.txtName.Text(), "");
    EXPECT_EQ(d.cmbAttribute.ListIndex(), 0);
    EXPECT_EQ(d.cmbTarget.ListIndex(), 0);
    EXPECT_EQ(d.cmbArmType.ListIndex(), 0);
    EXPECT_EQ(d.cmdIconImage.Tag, "1");
    for (int16_t i = 0; i < kSkillRowCount; ++i)
      EXPECT_EQ(d.Values.Value(i), (i == 3 || i == 7 || i == 11) ? 1 : 0) << "row " << i;
    for (size_t i = 0; i < 4; ++i) {
      const clsLayer5& v = s().SkillDraggers(i);
      EXPECT_EQ(v.SelectedX(), 3);
      EXPECT_EQ(v.SelectedY(), 3);
      EXPECT_EQ(v.DragWidth(), 2);
      EXPECT_EQ(v.DragHeight(), 2);
    }
    EXPECT_EQ(d.lblLinkEvent.Caption(), "[이름]");
    EXPECT_FALSE(d.cmdAccept.Enabled());
    EXPECT_FALSE(d.cmdHearFX[0].Enabled());
    EXPECT_FALSE(d.lblPlusDamage.Visible());
    d.txtName.UserText("번개");
    EXPECT_TRUE(d.cmdAccept.Enabled());
    EXPECT_EQ(d.Caption(), "스킬 편집 -『번개』");
    d.cmbArmType.ListIndex(2);
    EXPECT_TRUE(d.lblPlusDamage.Visible());
    // A later activation (a picker closing) fills nothing again.
    d.Form_Activate();
    EXPECT_EQ(d.txtName.Text(), "번개");
    d.cmdAccept.UserClick();
  });
  ASSERT_EQ(s().EditSkillCount, 3);
  EXPECT_EQ(s().EditSkills[2].Name, "번개");
  EXPECT_EQ(s().EditSkills[2].WeaponType, 2);
  EXPECT_EQ(list().lvSkillsList.ListItems(3).Key, "S2");
  // Outside the marking mode the row then shows the skill's icon (list pictures start at 3).
  EXPECT_EQ(list().lvSkillsList.ListItems(3).SmallIcon, 3);
}

TEST_F(SkillEditor, NamesOfDigitsAndTakenNamesAreRefused) {
  struct Case {
    const char* mode;
    int32_t row;
    const char* name;
    bool stored;
    MsgIcon icon;
  } cases[] = {{"1", 0, "12", false, MsgIcon::Exclamation},   {"1", 0, "-7", false, MsgIcon::Exclamation},
               {"1", 0, "1.5", false, MsgIcon::Exclamation},  {"1", 0, "40000", true, MsgIcon::Exclamation},
               {"2", 2, "얼음", true, MsgIcon::Critical},      {"2", 2, "불꽃", false, MsgIcon::Critical},
               {"1", 0, "얼음", false, MsgIcon::Critical}};
  for (const Case& c : cases) {
    const int32_t count = s().EditSkillCount;
    const size_t boxes = Boxes();
    if (!c.stored) h.doubles.Boxes.Expect(MsgAnswer::Ok);
    Open(c.mode, c.row, [&](frmSkillModify& d) {
      d.txtName.UserText(c.name);
      d.cmdAccept.UserClick();
      EXPECT_EQ(d.Visible(), !c.stored) << c.name;
      if (d.Visible()) d.cmdCancel.UserClick();
    });
    EXPECT_EQ(Boxes(), boxes + (c.stored ? 0 : 1)) << c.name;
    if (!c.stored) {
      EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, c.icon) << c.name;
    }
    const bool added = c.stored && std::string(c.mode) == "1";
    EXPECT_EQ(s().EditSkillCount, count + (added ? 1 : 0)) << c.name;
  }
  EXPECT_EQ(h.doubles.Boxes.Shown().front().text, "스킬 이름은 숫자로만 될 수 없습니다");
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "이미 존재하는 스킬 이름입니다 :『얼음』\r\n다른 이름으로 설정해 주십시오");
  EXPECT_EQ(s().EditSkills[1].Name, "얼음");
}

TEST_F(SkillEditor, LinesBoxesAndSwitchedOffPagesStoreAsShown) {
  Open("2", 2, [](frmSkillModify& d) {
    EXPECT_EQ(d.Tag, "4");
    EXPECT_EQ(d.Values.Value(7), 5);
    d.Values.SetValue(3, 1);
    d.Values.SetValue(7, 999);
    d.Values.SetValue(6, 12);
    d.chkHitSameTime.Value(1);
    d.chkKnockBack.Value(1);
    d.chkFloatImage.Value(0);
    EXPECT_FALSE(d.Values.Row(6).txtValue.Enabled());
    EXPECT_FALSE(d.chkTransparentWall.Enabled());
    d.cmdAccept.UserClick();
  });
  const SkillRecord& r = s().EditSkills[1];
  EXPECT_EQ(r.MotionLine, 0);
  EXPECT_EQ(r.ImageLine, 998);
  EXPECT_EQ(r.MoveInterval, 12);
  EXPECT_EQ(r.HitSameTime.Raw(), 1);
  EXPECT_EQ(r.KnockBack.Raw(), -1);
  EXPECT_EQ(r.FloatImage.Raw(), 0);
  Open("2", 2, [](frmSkillModify& d) {
    EXPECT_EQ(d.Values.Value(3), 1);
    EXPECT_EQ(d.Values.Value(7), 999);
    EXPECT_EQ(d.chkHitSameTime.Value(), 1);
    d.cmdCancel.UserClick();
  });
}

TEST_F(SkillEditor, CancelledPickersAndHitFramesCarriedToANewSkill) {
  s().EditSkills[0].HitImages = {-1, -1, -1, -1};
  Open("2", 1, [this](frmSkillModify& d) {
    h.doubles.Modal.Expect("frmSkillImages", [](Form& p) {
      p.Tag = "6";
      p.Hide();
    });
    h.doubles.Modal.Expect("frmSkillImages", [](Form& p) {
      p.Tag = "";
      p.Hide();
    });
    h.doubles.Modal.Expect("frmItemIcons", [](Form& p) {
      p.Tag = "";
      p.Hide();
    });
    d.chkHitImage.Value(1);
    d.cmdHitImage[1].UserClick();
    d.cmdHitImage[2].UserClick();
    const std::string icon = d.cmdIconImage.Tag;
    d.cmdIconImage.UserClick();
    EXPECT_EQ(d.cmdIconImage.Tag, icon);
    d.cmdAccept.UserClick();
  });
  EXPECT_EQ(s().EditSkills[0].HitImages, (std::array<int16_t, 4>{-1, 6, -1, -1}));
  list().Tag = "2";  // the list marks several: a new row is unmarked
  Open("1", 0, [](frmSkillModify& d) {
    EXPECT_EQ(d.cmdHitImage[1].Tag, "6");
    d.txtName.UserText("새 스킬");
    d.cmdAccept.UserClick();
  });
  EXPECT_EQ(s().EditSkills[2].HitImages, (std::array<int16_t, 4>{-1, 6, -1, -1}));
  EXPECT_EQ(list().lvSkillsList.ListItems(3).SmallIcon, 2);
}

// The test page: targets around the caster, firing through the real test view.
struct SkillFiring : SkillEditor {
  clsCharacters& T(size_t i) { return *s().SkillTesters[i]; }
  clsLayer5& view() { return s().SkillTestLayer(); }
};

TEST_F(SkillFiring, TargetsStandAtTheChosenGap) {
  Open("1", 0, [this](frmSkillModify& d) {
    d.TabStrip.UserSelect(3);
    EXPECT_EQ(d.cmbDistance.ListIndex(), 2);
    struct Case {
      int32_t pos, gap, east;
    } cases[] = {{0, 0, 0}, {2, 6, 8}, {5, 15, 20}};
    for (const Case& c : cases) {
      d.cmbDistance.ListIndex(c.pos);
      const clsCharacters& C = T(0);
      EXPECT_EQ(T(1).Y(), C.Y() - C.HeightArea() - c.gap) << c.pos;
      EXPECT_EQ(T(2).Y(), C.Y() + C.HeightArea() + c.gap) << c.pos;
      EXPECT_EQ(T(3).X(), C.X() + C.WidthArea() - 1 + c.east) << c.pos;
      EXPECT_EQ(T(4).X(), C.X() - T(4).WidthArea() + 1 - c.east) << c.pos;
      EXPECT_EQ(T(3).Y(), C.Y());
    }
    d.cmbDirection.ListIndex(2);
    EXPECT_EQ(T(0).Direction(), 3);
    d.cmdCancel.UserClick();
  });
}

TEST_F(SkillFiring, FiringRunsOneLoopAndATabClickStopsIt) {
  sys::FakeClock& clock = h.doubles.Clock;
  int frames_seen = 0;
  int16_t in_flight = -1;
  Open("1", 0, [&](frmSkillModify& d) {
    d.TabStrip.UserSelect(3);
    h.doubles.Desktop.OnPump = [&] {
      clock.Advance(1);
      ASSERT_TRUE(d.TestRunner.Running());
      if (clock.Peek() % 55 == 0) ++frames_seen;
      if (frames_seen == 1 && in_flight < 0) {
        d.cmdStart.UserClick();  // a second firing joins the running loop
        in_flight = view().GetBindingSkillsNumber();
      }
      if (frames_seen == 3) d.TabStrip.UserSelect(1);
    };
    d.cmdStart.UserClick();
    EXPECT_FALSE(d.TestRunner.Running());
    h.doubles.Desktop.OnPump = nullptr;
    d.cmdCancel.UserClick();
  });
  EXPECT_EQ(in_flight, 1);  // the last slot of two skills
  EXPECT_EQ(frames_seen, 3);
}

// The cast sound plays at the firing and the hit sound once, in the frame of the hit;
// accepting the dialog mid-flight ends the loop with the skill stored.
TEST_F(SkillFiring, HitsSoundOnceAFrameAndAcceptEndsTheLoop) {
  h.dir.Write("sounds/cast.wav", testsupport::SilentWav(8000, 1));
  h.dir.Write("sounds/hit.wav", testsupport::SilentWav(8000, 1));
  sys::FakeClock& clock = h.doubles.Clock;
  std::vector<int> hit_plays_per_frame{0};
  const auto plays = [this](const char* file) {
    int n = 0;
    for (const auto& e : h.doubles.Sound.Effects())
      if (e.file.filename() == file) n += e.plays;
    return n;
  };
  const auto hit_plays = [&plays] { return plays("hit.wav"); };
  Open("1", 0, [&](frmSkillModify& d) {
    d.txtName.UserText("파편");
    d.cmdHearFX[0].Tag = "cast.wav";
    d.cmdHearFX[1].Tag = "hit.wav";
    d.TabStrip.UserSelect(3);
    d.cmbDistance.ListIndex(0);
    int last = 0;
    h.doubles.Desktop.OnPump = [&] {
      clock.Advance(1);
      if (clock.Peek() % SkillTestRunner::kFrameMs != 0) return;
      const int now = hit_plays();
      hit_plays_per_frame.push_back(now - last);
      last = now;
      if (hit_plays_per_frame.size() > 40) d.cmdAccept.UserClick();
    };
    d.cmdStart.UserClick();
    EXPECT_FALSE(d.TestRunner.Running());
    EXPECT_FALSE(d.Visible());
    h.doubles.Desktop.OnPump = nullptr;
  });
  EXPECT_LE(*std::max_element(hit_plays_per_frame.begin(), hit_plays_per_frame.end()), 1);
  EXPECT_EQ(hit_plays(), 1);
  EXPECT_EQ(plays("cast.wav"), 1);
  EXPECT_EQ(s().EditSkills.back().Name, "파편");
}

// A cancelled sound list clears the sound (the cast button goes dark), unlike the icon.
TEST_F(SkillEditor, ACancelledSoundListClearsTheSound) {
  h.dir.Write("sounds/cast.wav", testsupport::SilentWav(8000, 1));
  Open("1", 0, [this](frmSkillModify& d) {
    h.doubles.Modal.Expect("frmOpenMidAndWav", [](Form& p) {
      p.Tag = "cast.wav";
      p.Hide();
    });
    h.doubles.Modal.Expect("frmOpenMidAndWav", [](Form& p) {
      p.Tag = "-1";
      p.Hide();
    });
    d.cmdSelectFX[0].UserClick();
    EXPECT_EQ(d.cmdHearFX[0].Tag, "cast.wav");
    EXPECT_TRUE(d.cmdHearFX[0].Enabled());
    d.cmdSelectFX[0].UserClick();
    EXPECT_EQ(d.cmdHearFX[0].Tag, "");
    EXPECT_FALSE(d.cmdHearFX[0].Enabled());
    d.cmdCancel.UserClick();
  });
}

TEST_F(SkillFiring, SpaceFiresOnlyOnThePreviewPageAndLinesPastTheByteAreRefused) {
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  const auto in_flight = [this] { return view().GetBindingSkill(0)->Index() != -1; };
  Open("1", 0, [&](frmSkillModify& d) {
    h.doubles.Desktop.OnPump = [&] { d.TestRunner.Stop(); };
    int16_t space = input::vk::Space;
    d.Form_KeyUp(space, 0);
    EXPECT_FALSE(in_flight());
    d.TabStrip.UserSelect(3);
    d.Values.SetValue(7, 300);
    d.Form_KeyUp(space, 0);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, MsgIcon::Exclamation);
    EXPECT_NE(h.doubles.Boxes.Shown().back().text.find("256"), std::string::npos);
    EXPECT_FALSE(in_flight());
    d.Values.SetValue(7, 1);
    d.Form_KeyUp(space, 0);
    EXPECT_TRUE(in_flight());
    h.doubles.Desktop.OnPump = nullptr;
    d.cmdCancel.UserClick();
  });
}

}  // namespace
}  // namespace velna::editor
