/*
 * Launches skills from a caster into the view's skill list, then checks their start, their
 * drawing, their removal and the hit images they leave. A test adds character 0 first, as
 * SkillSpec names it as the caster, and Launch then adds the skill and activates it unless told
 * not to. ProcessSkillLoop reports ended skills without removing them; RemoveSkills takes them out
 * and the later slots move down. GetBindingSkillsNumber gives the last slot rather than a count,
 * so an empty list and a single skill both read 0, and Index() of -1 tells them apart. Compose
 * draws a frame and moves the hit images on.
 */
#include <gtest/gtest.h>

#include "tests/engine/compose/skill_fixture.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::FrameHash;
using testsupport::Launch;
using testsupport::Scene;
using testsupport::SkillSpec;

TEST(Skills, TheListStartsEmptyAndFillsSlotsInOrder) {
  Scene s(false);
  clsLayer5& v = *s.view;
  s.AddCharacter(20, 20, 4);
  EXPECT_EQ(v.GetBindingSkillsNumber(), 0);
  EXPECT_EQ(v.GetBindingSkill(0)->Index(), -1);
  SkillSpec a, b;
  b.id = 9;
  EXPECT_EQ(Launch(v, a), 0);
  EXPECT_EQ(Launch(v, b), 1);
  // Slot -1 stands for the last skill, here b in slot 1.
  EXPECT_EQ(v.GetBindingSkill(-1)->Index(), 9);
  v.RemoveSkills({0});
  EXPECT_EQ(v.GetBindingSkillsNumber(), 0);
  // With slot 0 gone, b moves down from slot 1, so a slot number kept across a removal may name
  // another skill or none.
  EXPECT_EQ(v.GetBindingSkill(0)->Index(), 9);
  EXPECT_EQ(v.GetBindingSkill(1), nullptr);
  v.RemoveSkills({5});  // one skill left: the list empties whatever is asked
  EXPECT_EQ(v.GetBindingSkill(0)->Index(), -1);
  EXPECT_EQ(Launch(v, a), 0);
  Launch(v, b);
  v.RemoveSkills({0, 1});
  EXPECT_EQ(v.GetBindingSkillsNumber(), 0);
  EXPECT_EQ(v.GetBindingSkill(0)->Index(), -1);
}

// All four facings share one box here, so the test is about the rules alone. Field5 holds the
// splash of 3 and Field9 the range of 12, which the skill loop counts down. Field7 is 0 for a
// flying skill and 1 for one that stays on its caster. Direction 4 is copied from the caster's
// facing.
TEST(Skills, TheSpriteCarriesTheSkillsRules) {
  Scene s(false);
  clsLayer5& v = *s.view;
  s.AddCharacter(20, 20, 4);
  SkillSpec k;
  k.piercing = true;
  k.ignore_ally = true;
  k.splash = 3;
  k.range = 12;
  k.through_walls = true;
  k.radius = 2;
  Launch(v, k, false);
  const auto sprite = v.GetBindingSkill(0);
  EXPECT_EQ(sprite->Name(), "스킬");
  EXPECT_TRUE(sprite->IamSkill());
  EXPECT_TRUE(sprite->IamNobody());
  EXPECT_FALSE(sprite->Visible());
  EXPECT_TRUE(sprite->BltedInThisLoop());
  EXPECT_EQ(sprite->StandAreaColor(), 1);
  EXPECT_TRUE(sprite->Field1());
  EXPECT_EQ(sprite->Field4(), 0);
  EXPECT_EQ(sprite->Field5(), 3);
  EXPECT_EQ(sprite->Field6(), 1);
  EXPECT_EQ(sprite->Field7(), 0);
  EXPECT_EQ(sprite->Field9(), 12);
  EXPECT_EQ(sprite->Radius(), 2);
  EXPECT_EQ(sprite->Direction(), 4);
  std::vector<int16_t> hits;
  sprite->GetFieldArray(hits);
  EXPECT_EQ(hits, (std::vector<int16_t>{3, 4, 5, 6}));
}

TEST(Skills, FlyingSkillsStartBesideTheCasterByItsFacing) {
  struct Case {
    uint8_t facing;
    // The sums keep their parts visible. Facing south, x is 20 + 2 - 1 = 21, from the middle of
    // the caster's 4-cell box. Facing north, y is 24 - 3 + 2 = 23, where 3 is the height given for
    // north alone.
    int32_t x, y;
  } cases[] = {{1, 20 + 2 - 1, 24 + 2 - 2}, {2, 20 + 2 - 1, 24 - 3 + 2}, {3, 20, 24 - 2 + 1}, {4, 22, 24 - 2 + 1}};
  for (const Case& c : cases) {
    Scene s(false);
    s.AddCharacter(20, 24, c.facing);  // box 4 x 2
    SkillSpec k;
    k.height = {2, 3, 2, 2};
    Launch(*s.view, k);
    const auto sprite = s.view->GetBindingSkill(0);
    EXPECT_EQ(sprite->X(), c.x) << int(c.facing);
    EXPECT_EQ(sprite->Y(), c.y) << int(c.facing);
    // Facings run from 1 to 4 while the arrays start at 0, hence the minus one. North's height of
    // 3 differs from the others, so a box taken from the wrong facing shows up.
    EXPECT_EQ(sprite->HeightArea(), k.height[c.facing - 1u]);
  }
}

TEST(Skills, AFlyingSkillOfACasterWithoutAMainFacingStartsAsIfFacingSouth) {
  Scene s(false);
  clsCharacters& caster = s.AddCharacter(20, 24, 1);
  // 0 is none of the four facings that index the box arrays, so the start must fall back to
  // south's values.
  caster.Direction(0);
  SkillSpec k;
  k.range = 3;
  Launch(*s.view, k);
  const auto sprite = s.view->GetBindingSkill(0);
  EXPECT_EQ(sprite->X(), 20 + 2 - 1);
  EXPECT_EQ(sprite->Y(), 24 + 2 - 2);
  ASSERT_NE(sprite->GetCharImage(), nullptr);
  // It keeps its caster's facing, so it stays put until its range runs out.
  std::vector<int16_t> crashed, killed;
  int frames = 0;
  // The cap of 10 ends the loop if the skill never dies, and the frame count below then fails
  // instead of the test hanging.
  do {
    s.view->ProcessSkillLoop(crashed, killed);
    s.Compose();
    ++frames;
  } while (killed.front() == -1 && frames < 10);
  EXPECT_EQ(frames, 4);  // range 3 counts down to 0, then it ends
  EXPECT_EQ(sprite->X(), 21);
  EXPECT_EQ(sprite->Y(), 24);
}

// The skill takes over the caster's position and its width of 4, not the 2 in SkillSpec. Launch
// activates it, so its absence from the drawn objects is due to its kind and not to a missing
// activation.
TEST(Skills, ANonFlyingSkillSitsOnItsCasterAndIsNeverDrawn) {
  Scene s(false);
  s.AddCharacter(20, 24, 4);
  SkillSpec k;
  k.floating = false;
  Launch(*s.view, k);
  const auto sprite = s.view->GetBindingSkill(0);
  EXPECT_EQ(sprite->X(), 20);
  EXPECT_EQ(sprite->Y(), 24);
  EXPECT_EQ(sprite->WidthArea(), 4);
  EXPECT_EQ(sprite->Field7(), 1);
  s.Compose();
  EXPECT_EQ(s.view->DrawnObjects().size(), 1u);  // the caster alone
}

TEST(Skills, TheCastingMotionActivatesTheSkillOnItsSecondFrame) {
  Scene s(false);
  clsCharacters& caster = s.AddCharacter(20, 24, 4);
  // Activation is left out here, so just the caster's own movement steps can make the sprite
  // visible.
  Launch(*s.view, SkillSpec{}, false);
  const auto sprite = s.view->GetBindingSkill(0);
  caster.ProcessMovement();
  EXPECT_FALSE(sprite->Visible());
  caster.ProcessMovement();
  EXPECT_TRUE(sprite->Visible());
}

TEST(Skills, LoadingAMapEmptiesTheSkillsInFlight) {
  Scene s(false);
  s.AddCharacter(20, 24, 4);
  Launch(*s.view, SkillSpec{});
  Launch(*s.view, SkillSpec{});
  // The last slot is 1, so two skills are in flight before the load.
  ASSERT_EQ(s.view->GetBindingSkillsNumber(), 1);
  testsupport::TempDir dir;
  ASSERT_TRUE(s.view->SaveMap(dir / "a.map", "map"));
  s.view->LoadMap(dir / "a.map");
  EXPECT_EQ(s.view->GetBindingSkillsNumber(), 0);
  EXPECT_EQ(s.view->GetBindingSkill(0)->Index(), -1);
}

TEST(Skills, ActivatingPastTheLastSlotActivatesTheLast) {
  Scene s(false);
  s.AddCharacter(20, 24, 4);
  for (int i = 0; i < 3; ++i) Launch(*s.view, SkillSpec{}, false);
  // Slots 0 to 2 exist, so 9 is brought down to 2. Slot 1 is checked as well, to show that the
  // skills before it stay hidden.
  s.view->ActivateSkill(9);
  EXPECT_FALSE(s.view->GetBindingSkill(1)->Visible());
  EXPECT_TRUE(s.view->GetBindingSkill(2)->Visible());
}

TEST(Skills, ImageSurfacesAreReusedWithTheSamePixels) {
  Scene s(false);
  s.AddCharacter(20, 24, 4);
  SkillSpec k;
  Launch(*s.view, k);
  const uint64_t first = FrameHash(*s.view->GetBindingSkill(0)->GetCharImage()->Surface());
  // Another line of frames in the same surface, then the first line again.
  s.view->RemoveSkills({0});
  // Launch fixes the argument before skip_rate at 1, so the call is written out here to pass 3
  // instead.
  s.view->AddSkill(0, 1, true, 1, 0, false, true, k.crash_x, k.crash_y, k.width, k.height, 3, 0, false, true, k.hits,
                   false, false, false, 5, false, 0, 0, 0);
  EXPECT_NE(FrameHash(*s.view->GetBindingSkill(0)->GetCharImage()->Surface()), first);
  s.view->RemoveSkills({0});
  Launch(*s.view, k);
  EXPECT_EQ(s.view->SkillSurfaceCount(), 1u);
  EXPECT_EQ(FrameHash(*s.view->GetBindingSkill(0)->GetCharImage()->Surface()), first);
  // A skill still held by a caller keeps its own surface.
  const auto held = s.view->GetBindingSkill(0);
  // The held skill has the first surface and this launch needs a second. Removing slot 0 drops the
  // list's share of the held skill, but the caller's pointer still keeps its surface in use, so
  // the next launch makes a third.
  Launch(*s.view, k);
  s.view->RemoveSkills({0});
  Launch(*s.view, k);
  EXPECT_EQ(s.view->SkillSurfaceCount(), 3u);
  EXPECT_EQ(FrameHash(*held->GetCharImage()->Surface()), first);
}

TEST(SkillHits, FramesPlayOncePerRefreshAndRetire) {
  Scene s(false);
  clsLayer5& v = *s.view;
  const std::array<int16_t, 4> hit{3, -1, 5, 6};
  v.AddSkillHit(10, 20, hit, false);
  v.AddSkillHit(30, 40, hit, true);
  ASSERT_EQ(v.SkillHits().size(), 2u);
  // The last argument makes the images play forward and then back without showing the turning
  // image twice: four images become seven frames.
  EXPECT_EQ(v.SkillHits()[1].HitFrames, (std::vector<int16_t>{3, -1, 5, 6, 5, -1, 3}));
  s.Compose();  // frame 0: tile 3 of the skill view (frame 2 of its sheet)
  EXPECT_EQ(s.VisiblePixel(10 + 20, 20 + 4), s.Raw(150 + 2));
  EXPECT_EQ(v.SkillHits()[0].HitFrame, 1);
  s.view->GetVisibleSurface().BltColorFill(0, 0, 0, 0, s.Raw(5));
  // Four refreshes in all use up the short entry's four frames, while the long one still has three
  // of its seven to play.
  for (int i = 0; i < 3; ++i) s.Compose();
  ASSERT_EQ(v.SkillHits().size(), 1u);  // the short one is done
  EXPECT_EQ(v.SkillHits()[0].HitX, 30);
  // The one left plays on: retiring the other is not retiring it one frame later.
  s.Compose();
  ASSERT_EQ(v.SkillHits().size(), 1u);
  EXPECT_EQ(v.SkillHits()[0].HitX, 30);
  EXPECT_EQ(v.SkillHits()[0].HitFrame, 5);
  EXPECT_EQ(s.VisiblePixel(30 + 20, 40 + 4), s.Raw(150 + 4));  // frame 4: tile 5
  for (int i = 0; i < 2; ++i) s.Compose();
  ASSERT_EQ(v.SkillHits().size(), 1u);
  // The last entry is not erased when it finishes. It stays with HitFrame -1, so a size of 1 does
  // not mean that a hit is playing.
  EXPECT_EQ(v.SkillHits()[0].HitFrame, -1);  // the empty list
  v.AddSkillHit(1, 2, hit, false);
  EXPECT_EQ(v.SkillHits().size(), 1u);  // reuses the empty entry
}

// Lists shorter than four are filled up with -1, the value that stands for no image.
TEST(SkillHits, MissingHitImagesShowNothing) {
  Scene s(true);
  const std::vector<int16_t> two{3, 4};
  s.view->AddSkillHit(0, 0, two, false);
  EXPECT_EQ(s.view->SkillHits()[0].HitFrames, (std::vector<int16_t>{3, 4, -1, -1}));
}

}  // namespace
}  // namespace velna
