// The player's ready skill: the skills page's row or a named skill, the announcement once per
// change, and the change hook's texts and veto.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/settings/system_captions.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/skills.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::InventoryFixture;

// Readies skills for a player who knows 베기 and 찌르기 and starts with none ready, index -1. An empty
// name takes the row selected in SkillList, any other text names the skill, and each test then
// reads ReadySkillIndex and the balloons picked out of the recorded calls.
struct Ready : InventoryFixture {
  Ready() {
    FillEmptySysCaptions(ctx().Game.SystemCaptions);
    for (const char* s : {"베기", "찌르기"}) LearnSkill(ctx(), s, false);
    P().ReadySkillIndex = -1;
    slash = FindSkill(ctx(), "베기");
    thrust = FindSkill(ctx(), "찌르기");
  }
  std::vector<std::string> Balloons() const {
    std::vector<std::string> b;
    for (const std::string& c : calls)
      if (c.starts_with("balloon ")) b.push_back(c.substr(8));
    return b;
  }
  int16_t slash = 0, thrust = 0;
};

TEST(ReadySkill, TheSelectedRowIsAnnouncedOnce) {
  Ready f;
  f.ctx().Widgets.SkillList.SelectedIndex(1);
  ReadySkill(f.ctx(), false, "");
  EXPECT_EQ(f.P().ReadySkillIndex, f.thrust);
  // Both calls ask for the skill that is already ready, once by row and once by name, so neither
  // may add a balloon.
  ReadySkill(f.ctx(), false, "");
  ReadySkill(f.ctx(), false, "찌르기");
  EXPECT_EQ(f.Balloons(), std::vector<std::string>{"『찌르기』의 사용을 준비시켰습니다 5"});
}

TEST(ReadySkill, QuietChangesSilently) {
  Ready f;
  ReadySkill(f.ctx(), true, "베기");
  EXPECT_EQ(f.P().ReadySkillIndex, f.slash);
  EXPECT_TRUE(f.Balloons().empty());
}

TEST(ReadySkill, TheChangeHookGetsTwentyNineAndBothSkills) {
  Ready f;
  f.Hook(hook::kChange, "SETCNT P0, %P0[%1|%2|%3|%4]");
  ReadySkill(f.ctx(), false, "베기");
  ReadySkill(f.ctx(), false, "찌르기");
  // Each run appends to P0, so both stay readable. Indexes from 0 up arrive with a leading space
  // where -1 has its sign.
  EXPECT_EQ(f.ctx().Game.GlobalCounters[0],
            "[29||-1| " + std::to_string(f.slash) + "][29|| " + std::to_string(f.slash) + "| " +
                std::to_string(f.thrust) + "]");
}

TEST(ReadySkill, AVetoKeepsTheOldSkill) {
  Ready f;
  // Readied quietly, so a balloon found at the end could come only from the vetoed change.
  ReadySkill(f.ctx(), true, "베기");
  f.Hook(hook::kChange, "CANCEL");
  ReadySkill(f.ctx(), false, "찌르기");
  EXPECT_EQ(f.P().ReadySkillIndex, f.slash);
  EXPECT_TRUE(f.Balloons().empty());
}

}  // namespace
}  // namespace velna::runtime
