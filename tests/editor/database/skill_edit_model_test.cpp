// The skill dialog's values against the stored record, and the test firing's launch values.
#include <gtest/gtest.h>

#include "editor/database/skill_edit_model.h"

namespace velna::editor {
namespace {

// Rows 3, 7 and 11 have a minimum of 1, the others 0. The hit frames are passed in by the caller
// and must come through unchanged, empty tags included.
TEST(SkillEditModel, NewSkillStartsAtEachRowsMinimumAndKeepsTheHitFrames) {
  const SkillEditModel m = NewSkillModel({"4", "", "7", ""});
  for (int16_t i = 0; i < kSkillRowCount; ++i)
    EXPECT_EQ(m.Rows[static_cast<size_t>(i)], (i == 3 || i == 7 || i == 11) ? 1 : 0) << "row " << i;
  EXPECT_EQ(m.IconTag, "1");
  EXPECT_EQ(m.HitTags, (std::array<std::string, 4>{"4", "", "7", ""}));
  for (const SkillHitBox& b : m.Boxes) EXPECT_EQ(b, (SkillHitBox{3, 3, 2, 2}));
  EXPECT_TRUE(m.SoundTags[0].empty() && m.SoundTags[1].empty() && m.EventTag.empty());
}

// The record counts lines from 0 and the dialog from 1, so 998 shows as 999 and is stored as 998
// again. Both ends of the range are tried, where a missing step would show.
TEST(SkillEditModel, LinesShowCountedFromOneAndStoreBack) {
  SkillRecord r;
  r.MotionLine = 0;
  r.ImageLine = 998;
  SkillEditModel m = ModelFromRecord(r);
  EXPECT_EQ(m.Rows[3], 1);
  EXPECT_EQ(m.Rows[7], 999);
  SkillRecord back;
  StoreModel(m, back);
  EXPECT_EQ(back.MotionLine, 0);
  EXPECT_EQ(back.ImageLine, 998);
}

TEST(SkillEditModel, HitSameTimeStoresOneEveryOtherBoxMinusOne) {
  SkillEditModel m = NewSkillModel({});
  m.HitSameTime = m.KnockBack = m.FloatImage = m.AllWays = true;
  SkillRecord r;
  StoreModel(m, r);
  // The two raw values for a ticked box differ, so the checks compare Raw instead of the truth
  // value. Reading back must take 1 as ticked as well.
  EXPECT_EQ(r.HitSameTime.Raw(), 1);
  EXPECT_EQ(r.KnockBack.Raw(), -1);
  EXPECT_EQ(r.FloatImage.Raw(), -1);
  EXPECT_EQ(r.AllWays.Raw(), -1);
  EXPECT_EQ(r.Piercing.Raw(), 0);
  EXPECT_TRUE(ModelFromRecord(r).HitSameTime);
}

TEST(SkillEditModel, OutOfRangeValuesShowClampedAndListsOutsideTheirEntriesStayAsStored) {
  SkillRecord r;
  r.Range = 200;
  r.ManaCost = -5;
  r.MotionLine = 2000;
  r.Attribute = 9;
  r.WeaponType = 3;
  r.EventIndex = 77;
  r.Reserved3[5] = 0x5A;
  const SkillEditModel m = ModelFromRecord(r);
  EXPECT_EQ(m.Rows[0], 60);
  EXPECT_EQ(m.Rows[1], 0);
  EXPECT_EQ(m.Rows[3], 999);
  // 9 is not an entry of the list, so the dialog shows no choice (-1). Storing must then leave the
  // field alone instead of writing the -1.
  EXPECT_EQ(m.Attribute, -1);
  EXPECT_EQ(m.WeaponType, 3);
  // The target starts as a copy of the record, because StoreModel changes an existing record and
  // the untouched fields have to survive in it.
  SkillRecord back = r;
  StoreModel(m, back);
  EXPECT_EQ(back.Range, 60);
  EXPECT_EQ(back.ManaCost, 0);
  // The stored 2000 was shown as the limit 999, and taking off the one gives 998.
  EXPECT_EQ(back.MotionLine, 998);
  EXPECT_EQ(back.Attribute, 9);
  EXPECT_EQ(back.EventIndex, 77);
  EXPECT_EQ(back.Reserved3[5], 0x5A);
}

TEST(SkillEditModel, HitFramesAndTagsConvert) {
  SkillEditModel m = NewSkillModel({"", "12", "", "0"});
  m.IconTag = "33";
  m.SoundTags = {"cast.wav", "hit.wav"};
  // The four numbers are left, top, width and height, matched to the frame fields of the same
  // index.
  m.Boxes[2] = {1, 2, 5, 6};
  SkillRecord r;
  StoreModel(m, r);
  // An empty tag means no picture and is stored as -1, while 0 is a real picture number. The last
  // check shows that the two stay apart on the way back.
  EXPECT_EQ(r.HitImages, (std::array<int16_t, 4>{-1, 12, -1, 0}));
  EXPECT_EQ(r.IconIndex, 33);
  EXPECT_EQ(r.CastSound, "cast.wav");
  EXPECT_EQ(r.HitSound, "hit.wav");
  EXPECT_EQ(r.FrameX[2], 1);
  EXPECT_EQ(r.FrameHeight[2], 6);
  EXPECT_EQ(ModelFromRecord(r).HitTags, (std::array<std::string, 4>{"", "12", "", "0"}));
}

TEST(SkillLaunchPlan, LinesAboveTheByteAreRefusedNamingRowAndLimit) {
  struct Case {
    int16_t row3, row7;
    bool fires;
    // The launch holds the line counted from 0 in a byte: row value 256 gives 255 and still fits,
    // 257 would give 256. A refusal names the row at fault and the limit of 256.
    const char* names;
  } cases[] = {{256, 1, true, ""}, {257, 1, false, "값 3"}, {1, 300, false, "값 7"}, {1, 256, true, ""}};
  for (const Case& c : cases) {
    SkillEditModel m = NewSkillModel({});
    m.Rows[3] = c.row3;
    m.Rows[7] = c.row7;
    const SkillLaunchPlan p = PlanSkillLaunch(m);
    EXPECT_EQ(p.Launch.has_value(), c.fires) << c.row3 << "/" << c.row7;
    if (c.fires) {
      EXPECT_EQ(p.Launch->MotionLine, c.row3 - 1);
      EXPECT_EQ(p.Launch->FloatImageLine, c.row7 - 1);
    } else {
      EXPECT_NE(p.Refusal.find(c.names), std::string::npos) << p.Refusal;
      EXPECT_NE(p.Refusal.find("256"), std::string::npos) << p.Refusal;
    }
  }
}

TEST(SkillLaunchPlan, MoveIntervalGrowsByLevelAndIsCutAtTheByte) {
  struct Case {
    int16_t interval, rate, level;
    // The interval grows by rate percent per level: 10 + 10 * 50% * 2 = 20. The last case reaches
    // 30 + 30 * 100% * 10 = 330 and is cut to 255.
    uint8_t want;
  } cases[] = {{10, 50, 1, 15}, {10, 50, 2, 20}, {30, 100, 10, 255}};
  for (const Case& c : cases) {
    SkillEditModel m = NewSkillModel({});
    m.Rows[6] = c.interval;
    m.Rows[8] = c.rate;
    m.Rows[kTestLevelRow] = c.level;
    EXPECT_EQ(PlanSkillLaunch(m).Launch->SkipRate, c.want) << c.interval << " " << c.rate << " " << c.level;
  }
}

TEST(SkillLaunchPlan, CarriesTheDialogsValues) {
  SkillEditModel m = NewSkillModel({"3", "", "", ""});
  m.Rows[0] = 9;
  m.Rows[10] = 4;
  m.HitSameTime = true;
  m.Piercing = m.NoHitGo = m.FloatImage = true;
  m.Boxes[1] = {0, 1, 7, 8};
  // Launch may be read without a check because rows 3 and 7 keep their starting value of 1. The
  // value is copied, since the plan itself is a temporary.
  const SkillLaunch l = *PlanSkillLaunch(m).Launch;
  EXPECT_EQ(l.MissileRange, 9);
  EXPECT_EQ(l.SplashRange, 4);
  EXPECT_EQ(l.SameTimeHit, 1);
  EXPECT_TRUE(l.Piercing && l.NoHitGo && l.UseFloat);
  EXPECT_FALSE(l.UseHit || l.HitRepeat || l.TransparentWall || l.MotionRepeat);
  // Empty hit tags become -1 here as well, the same as in the stored record.
  EXPECT_EQ(l.Hit, (std::array<int16_t, 4>{3, -1, -1, -1}));
  EXPECT_EQ(l.CrashY[1], 1);
  EXPECT_EQ(l.WidthArea[1], 7);
  EXPECT_EQ(l.HeightArea[1], 8);
}

}  // namespace
}  // namespace velna::editor
