// The skill list window: its modes, its edits of the working copy and the saved table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "editor/database/frm_skill.h"
#include "editor/shell/pickers/database_lists.h"
#include "gamedata/database/skills_file.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

SkillRecord Skill(const std::string& name) {
  SkillRecord r;
  r.Name = name;
  return r;
}

// The window edits EditSkills and EditSkillCount, while Skills and SkillCount hold the accepted
// table. The call that opens the skill editor is replaced: it notes the mode and runs edit if a
// test has set one, so New and Modify work without a second window.
struct SkillList : ::testing::Test {
  SkillList() {
    h.Start();
    // The skill editor comes later: here it appends or renames as the author would.
    h.ctx->Calls.ShowSkillModify = [this](EditorContext& ctx, const std::string& mode) {
      modes.push_back(mode);
      if (edit) edit(ctx, mode);
    };
  }
  EditorState& s() { return h.ctx->State; }
  frmSkill& f() { return h.ctx->Forms.Get<frmSkill>(); }
  void SetSkills(const std::vector<std::string>& names) {
    s().Skills.clear();
    for (const auto& n : names) s().Skills.push_back(Skill(n));
    s().SkillCount = static_cast<int32_t>(names.size());
    // The vector keeps one blank slot even when there are no skills, so SkillCount and not the
    // vector's size tells how many records are real.
    if (s().Skills.empty()) s().Skills.resize(1);
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    // A key is S and the record's index, so comparing key and text together shows which record a
    // row points to, even after sorting or deleting.
    for (const auto& r : f().lvSkillsList.All()) out.push_back(r.Key + ":" + r.Text);
    return out;
  }
  std::vector<std::string> Saved() {
    SkillTable t;
    EXPECT_TRUE(LoadSkills(h.ctx->Game(), t));
    std::vector<std::string> out;
    // The loop goes by SkillCount because the loaded vector may be longer than the number of
    // skills.
    for (int32_t i = 0; i < t.SkillCount; ++i) out.push_back(t.Skills[static_cast<size_t>(i)].Name);
    return out;
  }
  // Queues the step and then calls the picker, which returns once the window has closed. One asks
  // for a single skill, several for a set of marks, and with both false the window edits the
  // table.
  std::string Open(bool one, bool several, std::function<void(frmSkill&)> step, bool* cancelled_out = nullptr) {
    h.doubles.Modal.Expect("frmSkill", [step](Form& form) { step(static_cast<frmSkill&>(form)); });
    bool cancelled = false;
    std::string r = FillSkillPickerList(*h.ctx, "", one, several, cancelled);
    if (cancelled_out) *cancelled_out = cancelled;
    return r;
  }
  testing::EditorHarness h;
  std::vector<std::string> modes;
  std::function<void(EditorContext&, const std::string&)> edit;
};

TEST_F(SkillList, EveryModesWayOutGivesItsAnswer) {
  struct Case {
    const char* what;
    bool one, several;
    std::function<void(frmSkill&)> step;
    std::vector<MsgAnswer> boxes;
    std::string want;
    bool cancelled;
  };
  auto accept = [](frmSkill& w) {
    w.lvSkillsList.UserSelect(2);
    w.cmdAccept.UserClick();
  };
  // Pressing Modify counts as a change even though no edit hook is set here. Accept therefore asks
  // whether to save, and the queued No answers it.
  auto changed_then_accept = [](frmSkill& w) {
    w.lvSkillsList.UserSelect(2);
    w.cmdModify.UserClick();
    w.cmdAccept.UserClick();
  };
  auto cancel = [](frmSkill& w) { w.cmdCancel.UserClick(); };
  auto close_box = [](frmSkill& w) { w.Unload(vbFormControlMenu); };
  auto dbl = [](frmSkill& w) { w.lvSkillsList.UserDblClick(2); };
  const Case cases[] = {
      {"one: accept", true, false, accept, {}, "불", false},
      {"one: double click", true, false, dbl, {}, "불", false},
      {"one: No at the question", true, false, changed_then_accept, {MsgAnswer::No}, "CANCELED", true},
      {"one: cancel", true, false, cancel, {}, "CANCELED", true},
      {"one: close box", true, false, close_box, {}, "CANCELED", true},
      {"several: close box", false, true, close_box, {}, "CANCELED", true},
      {"several: No hands the marks over", false, true, changed_then_accept, {MsgAnswer::No}, "2", false},
      {"edit: accept", false, false, accept, {}, "불", false},
      {"edit: cancel", false, false, cancel, {}, "CANCELED", true},
  };
  for (const Case& c : cases) {
    // The table is filled anew for each case, because accepting in an earlier one may have written
    // to it.
    SetSkills({"칼로 공격", "불"});
    for (MsgAnswer a : c.boxes) h.doubles.Boxes.Expect(a);
    bool cancelled = false;
    EXPECT_EQ(Open(c.one, c.several, c.step, &cancelled), c.want) << c.what;
    EXPECT_EQ(cancelled, c.cancelled) << c.what;
    // A queued answer left over would mean that an expected question was not asked.
    EXPECT_EQ(h.doubles.Boxes.Pending(), 0u) << c.what;
  }
}

TEST_F(SkillList, AnEmptyListPicksNothing) {
  SetSkills({});
  // The blank slot kept for an empty table must not be picked as if it were a skill.
  EXPECT_EQ(Open(true, false, [](frmSkill& w) { w.cmdAccept.UserClick(); }), "CANCELED");
  EXPECT_EQ(s().SkillCount, 0);
}

TEST_F(SkillList, AcceptWithoutChangesSavesWithoutAsking) {
  SetSkills({"칼로 공격", "불", "얼음"});
  Open(false, false, [](frmSkill& w) { w.cmdAccept.UserClick(); });
  EXPECT_EQ(Saved(), (std::vector<std::string>{"칼로 공격", "불", "얼음"}));
}

TEST_F(SkillList, DeleteKeepsOrderAndModifyFindsTheMovedRecord) {
  SetSkills({"칼로 공격", "A", "B", "C", "D"});
  edit = [](EditorContext& ctx, const std::string& mode) {
    ASSERT_EQ(mode, "2");
    frmSkill& w = ctx.Forms.Get<frmSkill>();
    const std::string key = w.lvSkillsList.SelectedItem()->Key;
    // The hook finds its record through the row's key, as the real editor must. After B is
    // deleted, C moves from index 3 to 2 and its key has to follow; with the old key the rename
    // would hit D.
    const int32_t index = std::stoi(key.substr(1));
    ctx.State.EditSkills[static_cast<size_t>(index)].Name = "C2";
    w.lvSkillsList.SelectedItem()->Text = "C2";
  };
  h.doubles.Boxes.Expect(MsgAnswer::Ok);   // delete B?
  h.doubles.Boxes.Expect(MsgAnswer::Yes);  // save?
  Open(false, false, [this](frmSkill& w) {
    w.lvSkillsList.UserSelect(3);
    w.cmdDelete.UserClick();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"S0:칼로 공격", "S1:A", "S2:C", "S3:D"}));
    // The selection keeps its position, so row 3 is now C and the Modify below works on it without
    // a new click.
    EXPECT_EQ(w.lvSkillsList.SelectedIndex(), 3) << "the next row";
    w.cmdModify.UserClick();
    w.cmdAccept.UserClick();
  });
  EXPECT_EQ(Saved(), (std::vector<std::string>{"칼로 공격", "A", "C2", "D"}));
}

TEST_F(SkillList, RowsOfOneNameKeepTheirOwnRecords) {
  SetSkills({"칼로 공격", "같은", "같은", "끝"});
  // The two names are equal, so the list alone can't show which record was deleted. The damage
  // value marks the second one.
  s().Skills[2].Damage = 22;
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open(false, false, [this](frmSkill& w) {
    w.lvSkillsList.UserSelect(2);
    w.cmdDelete.UserClick();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"S0:칼로 공격", "S1:같은", "S2:끝"}));
    w.cmdAccept.UserClick();
  });
  // Deleting row 2 removes record 1, and the marked record moves down from index 2 into its place.
  EXPECT_EQ(s().Skills[1].Damage, 22);
}

TEST_F(SkillList, TheBaseSkillIsTheFirstWhateverItsName) {
  // The usual base name is put second on purpose: position 0 is protected, not the name, so that
  // row can be deleted.
  SetSkills({"주먹", "칼로 공격"});
  h.doubles.Boxes.Expect(MsgAnswer::Ok);  // refusal of row 1
  h.doubles.Boxes.Expect(MsgAnswer::Ok);  // delete row 2?
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open(false, false, [this](frmSkill& w) {
    w.lvSkillsList.UserSelect(1);
    w.cmdDelete.UserClick();
    EXPECT_EQ(w.lvSkillsList.Count(), 2);
    w.lvSkillsList.UserSelect(2);
    w.cmdDelete.UserClick();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"S0:주먹"}));
    w.cmdAccept.UserClick();
  });
  const auto& shown = h.doubles.Boxes.Shown();
  EXPECT_NE(shown[0].text.find("[주먹]"), std::string::npos);
  EXPECT_NE(shown[0].text.find("기본 스킬"), std::string::npos);
  EXPECT_EQ(Saved(), (std::vector<std::string>{"주먹"}));
}

TEST_F(SkillList, CancelledDeleteStillAsksToSave) {
  SetSkills({"칼로 공격", "불"});
  // Pressing Delete counts as a change before its question is answered, so Accept asks about
  // saving although no row has gone.
  h.doubles.Boxes.Expect(MsgAnswer::Cancel);
  h.doubles.Boxes.Expect(MsgAnswer::Cancel);  // the save question: the window stays
  Open(false, false, [](frmSkill& w) {
    w.lvSkillsList.UserSelect(2);
    w.cmdDelete.UserClick();
    w.cmdAccept.UserClick();
    EXPECT_TRUE(w.Visible());
    // Leaving through Cancel brings no further question, so the last box shown is still the one
    // about saving.
    w.cmdCancel.UserClick();
  });
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "스킬 설정이 수정되었습니다. 저장하시겠습니까?");
}

TEST_F(SkillList, MarksGoInShownOrderAndTheSortFlips) {
  SetSkills({"칼로 공격", "b", "A", "c"});
  // The marks of the last choice come in through this array and the new choice goes out through
  // it. Here c and the base skill start out marked, in an order other than the one shown.
  s().SelectedSkillNames.fill("");
  s().SelectedSkillNames[0] = "c";
  s().SelectedSkillNames[1] = "칼로 공격";
  Open(false, true, [this](frmSkill& w) {
    w.lvSkillsList.UserColumnClick(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"S2:A", "S1:b", "S3:c", "S0:칼로 공격"})) << "first click ascending";
    w.lvSkillsList.UserDblClick(2);  // marks b
    w.cmdAccept.UserClick();
  });
  auto& names = s().SelectedSkillNames;
  // The names are collected from top to bottom of the sorted list, so b goes ahead of c and the
  // old order is lost. The slot behind the last mark is empty.
  EXPECT_EQ(names[0], "b");
  EXPECT_EQ(names[1], "c");
  EXPECT_EQ(names[2], "칼로 공격");
  EXPECT_EQ(names[3], "");
  Open(false, false, [this](frmSkill& w) {
    // The direction outlives the window: this is the first click since reopening, yet it sorts
    // descending because the click before it sorted ascending.
    w.lvSkillsList.UserColumnClick(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"S0:칼로 공격", "S3:c", "S1:b", "S2:A"})) << "then descending";
    w.cmdCancel.UserClick();
  });
}

TEST_F(SkillList, MoreThan256MarksAreRefused) {
  std::vector<std::string> names{"칼로 공격"};
  // 257 names plus the base skill make 258 rows. The loop below marks rows 2 to 258, which is 257
  // marks, one more than allowed.
  for (int i = 0; i < 257; ++i) names.push_back("s" + std::to_string(i));
  SetSkills(names);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  bool cancelled = false;
  Open(false, true, [](frmSkill& w) {
    // The mark is the row's icon and Accept counts those, so setting it directly does the work of
    // 257 double clicks.
    for (int32_t r = 2; r <= w.lvSkillsList.Count(); ++r) w.lvSkillsList.ListItems(r).SmallIcon = frmSkill::kChosenMark;
    w.cmdAccept.UserClick();
    EXPECT_TRUE(w.Visible());
    w.cmdCancel.UserClick();
  }, &cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_NE(h.doubles.Boxes.Shown().back().text.find("256개"), std::string::npos);
}

TEST_F(SkillList, FortyInitialSkillsAreAllMarked) {
  std::vector<std::string> names{"칼로 공격"};
  for (int i = 0; i < 60; ++i) names.push_back("s" + std::to_string(i));
  SetSkills(names);
  s().SelectedSkillNames.fill("");
  // Slot i gets the name numbered i + 10, so the 40 slots hold s10 to s49. Accept writes them back
  // in list order, and slot 39 must be s49 again.
  for (int i = 0; i < 40; ++i) s().SelectedSkillNames[static_cast<size_t>(i)] = "s" + std::to_string(i + 10);
  Open(false, true, [](frmSkill& w) {
    int marked = 0;
    for (const auto& r : w.lvSkillsList.All()) marked += r.SmallIcon == frmSkill::kChosenMark;
    EXPECT_EQ(marked, 40);
    w.cmdAccept.UserClick();
  });
  EXPECT_EQ(s().SelectedSkillNames[39], "s49");
}

TEST_F(SkillList, NewSkillsAreAppendedAndTheEmptiedTableDeletesItsFile) {
  SetSkills({"불"});
  edit = [](EditorContext& ctx, const std::string&) {
    // The size is taken from the count and not from the vector, which may carry a blank slot. With
    // one skill it becomes 2 and the new record sits at index 1.
    ctx.State.EditSkills.resize(static_cast<size_t>(ctx.State.EditSkillCount) + 1);
    ctx.State.EditSkills.back().Name = "새";
    // The key needs the count before it is raised: the new record at index 1 gets S1.
    ctx.Forms.Get<frmSkill>().lvSkillsList.Add("S" + std::to_string(ctx.State.EditSkillCount), "새");
    ++ctx.State.EditSkillCount;
  };
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open(false, false, [](frmSkill& w) {
    w.cmdNew.UserClick();
    w.cmdAccept.UserClick();
  });
  EXPECT_EQ(Saved(), (std::vector<std::string>{"불", "새"}));
  EXPECT_EQ(modes, (std::vector<std::string>{"1"}));

  // A table without any skill (not even the base one) leaves no file.
  SetSkills({});
  // The file is given another spelling, so on a case-sensitive file system the deletion has to
  // find it without regard to case.
  std::filesystem::rename(h.dir.Path() / "Skills.dat", h.dir.Path() / "SKILLS.DAT");
  Open(false, false, [](frmSkill& w) { w.cmdAccept.UserClick(); });
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "SKILLS.DAT"));
  EXPECT_EQ(s().SkillCount, 0);
}

TEST_F(SkillList, AFailedSaveKeepsTableFileAndWindow) {
  SetSkills({"칼로 공격", "불"});
  Open(false, false, [](frmSkill& w) { w.cmdAccept.UserClick(); });
  std::filesystem::remove(h.dir.Path() / "Skills.dat");
  // A directory in the file's place makes the write fail while the folder around it stays usable.
  std::filesystem::create_directory(h.dir.Path() / "Skills.dat");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);   // delete?
  h.doubles.Boxes.Expect(MsgAnswer::Yes);  // save?
  h.doubles.Boxes.Expect(MsgAnswer::Ok);   // not saved
  Open(false, false, [](frmSkill& w) {
    w.lvSkillsList.UserSelect(2);
    w.cmdDelete.UserClick();
    w.cmdAccept.UserClick();
    EXPECT_TRUE(w.Visible());
    w.cmdCancel.UserClick();
  });
  EXPECT_NE(h.doubles.Boxes.Shown().back().text.find("Skills.dat"), std::string::npos);
  // The deletion touched only the working copy, and a failed save must not carry it over, so both
  // skills are still counted.
  EXPECT_EQ(s().SkillCount, 2);
}

TEST_F(SkillList, AListOnScreenIsNotOpenedTwice) {
  SetSkills({"불"});
  Open(false, false, [this](frmSkill& w) {
    // The changed name marks the working copy. A second opening that filled it again from Skills
    // would bring the old name back, so the call has to be turned away before that.
    s().EditSkills[0].Name = "작업 중";
    bool cancelled = false;
    EXPECT_EQ(FillSkillPickerList(*h.ctx, "", true, false, cancelled), "CANCELED");
    EXPECT_EQ(s().EditSkills[0].Name, "작업 중");
    w.cmdCancel.UserClick();
  });
}

}  // namespace
}  // namespace velna::editor
