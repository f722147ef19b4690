// The skill and item list fillers and their row writers.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "editor/shell/forms/surface_icon.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_database_lists.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/surface.h"
#include "tests/editor/editor_fixture.h"
#include "tests/platform/gfx/rle_stream.h"

namespace velna::editor {
namespace {

// Fills the skill and item windows from records placed in the editor state, then checks the rows,
// icons, returned text and cancel flag. A test sets the records, queues what the user does in the
// modal window, and calls the filler, which runs that queued step before it returns. What the
// filler returns depends on the Tag the window is left with. Both lists draw on the same icon
// surfaces, so some tests also follow those surfaces and their charge to the picture budget.
SkillRecord ListedSkill(const std::string& name, int16_t icon = 0) {
  SkillRecord r;
  r.Name = name;
  r.IconIndex = icon;
  return r;
}

// The default icon differs from the skill helper's because item icons count from 1: an item with
// icon 0 gets no picture, while a skill with icon 0 still gets image 2.
ItemRecord ListedItem(const std::string& name, int16_t icon = 1) {
  ItemRecord r;
  r.Name = name;
  r.IconIndex = icon;
  return r;
}

struct DatabaseLists : ::testing::Test {
  DatabaseLists() { h.Start(); }
  frmSkill& Skills() { return h.ctx->Forms.Get<frmSkill>(); }
  frmItem& Items() { return h.ctx->Forms.Get<frmItem>(); }
  void SetSkills(std::vector<SkillRecord> skills) {
    // The count is read before the move empties the vector. With no skills it stays 0 although one
    // blank record is then kept in the state, so the list must go by the count and not by the
    // vector's size.
    h.ctx->State.SkillCount = static_cast<int32_t>(skills.size());
    h.ctx->State.Skills = std::move(skills);
    if (h.ctx->State.Skills.empty()) h.ctx->State.Skills.resize(1);
  }
  void SetItems(std::vector<ItemRecord> items) {
    // Read before the move, as above; an empty item list gets no blank record.
    h.ctx->State.ItemCount = static_cast<int32_t>(items.size());
    h.ctx->State.Items = std::move(items);
  }
  // The author leaves the window with `tag` in it (no tag: only hides it).
  template <class F>
  void Leave(const char* form, std::function<void(F&)> look = {}, const char* tag = nullptr) {
    // The lambda runs later, so it holds its own copies of look and tag; anything look captures by
    // reference must live until the filler is called. The tag is written after look has run, so
    // look still sees the Tag the filler set. An empty string clears the Tag, while a null pointer
    // leaves it as it was.
    h.doubles.Modal.Expect(form, [look, tag](Form& f) {
      if (look) look(static_cast<F&>(f));
      if (tag) f.Tag = tag;
      f.Hide();
    });
  }
  testing::EditorHarness h;
};

TEST_F(DatabaseLists, SkillRows) {
  // The fixture's item icon sheet has 8 icons, so skill images run to 10.
  struct Case {
    const char* what;
    int16_t icon;
    uint8_t attribute;
    // A skill's image is its icon number plus 2, as two mark images come first: icon 3 gives 5 and
    // icon 8 gives 10. Icon 9 would give 11, past the end, and falls back to 0, no picture.
    int16_t want_icon;
    const char* want_attribute;
  };
  const Case cases[] = {
      {"icon 0, none", 0, 0, 2, "없음"},  {"icon 3, fire", 3, 1, 5, "불"},      {"ice", 8, 2, 10, "얼음"},
      {"lightning", 1, 3, 3, "전기"},     {"past the icons", 9, 0, 0, "없음"}, {"unknown attribute", 1, 7, 3, ""},
  };
  std::vector<SkillRecord> skills;
  for (const Case& c : cases) {
    SkillRecord r = ListedSkill(c.what, c.icon);
    r.Attribute = c.attribute;
    r.Description = "설명";
    r.ManaCost = 12;
    r.Damage = -3;
    skills.push_back(r);
  }
  SetSkills(skills);
  bool cancelled = false;
  Leave<frmSkill>("frmSkill", [&](frmSkill& f) {
    ASSERT_EQ(f.lvSkillsList.Count(), 6);
    for (int32_t i = 0; i < 6; ++i) {
      // Rows are numbered from 1, but their keys carry the record's index from 0, so row 1 has the
      // key "S0".
      const auto& row = f.lvSkillsList.ListItems(i + 1);
      EXPECT_EQ(row.Key, "S" + std::to_string(i));
      EXPECT_EQ(row.Text, cases[i].what);
      EXPECT_EQ(row.SmallIcon, cases[i].want_icon) << cases[i].what;
      EXPECT_EQ(row.SubItem(1), "설명");
      EXPECT_EQ(row.SubItem(2), "12");
      EXPECT_EQ(row.SubItem(3), cases[i].want_attribute) << cases[i].what;
      EXPECT_EQ(row.SubItem(4), "-3");
    }
  }, "x");
  // The Tag the window was left with comes back unchanged as the result.
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "스킬 등록정보", false, false, cancelled), "x");
}

TEST_F(DatabaseLists, ItemRows) {
  struct Case {
    uint8_t kind;
    const char* want_kind;
    // Item icons are used without an offset, so 1 to 8 stand as they are. Numbers outside that
    // range, here 9, 0 and -1, become 0. The last case also has a kind without a name, which
    // leaves its column empty.
    int16_t icon, want_icon;
  };
  const Case cases[] = {{0, "포션", 1, 1}, {1, "무기", 8, 8}, {4, "목걸이", 9, 0}, {6, "유니크", 0, 0}, {7, "", -1, 0}};
  std::vector<ItemRecord> items;
  for (const Case& c : cases) {
    ItemRecord r = ListedItem("물건", c.icon);
    r.Kind = c.kind;
    r.Price = 150;
    r.Vital = 0;
    r.Mana = -5;
    r.Offense = 7;
    r.ResistLightning = -1;
    r.Description = "좋다";
    items.push_back(r);
  }
  SetItems(items);
  Leave<frmItem>("frmItem", [&](frmItem& f) {
    ASSERT_EQ(f.lvItemsList.Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      const auto& row = f.lvItemsList.ListItems(i + 1);
      EXPECT_EQ(row.Key, "I" + std::to_string(i));
      EXPECT_EQ(row.SmallIcon, cases[i].want_icon) << i;
      EXPECT_EQ(row.SubItem(1), cases[i].want_kind) << i;
      EXPECT_EQ(row.SubItem(2), "150");
      // Bonuses carry a sign, even for zero, while the price above is a bare number.
      EXPECT_EQ(row.SubItem(3), "+0");
      EXPECT_EQ(row.SubItem(4), "-5");
      EXPECT_EQ(row.SubItem(5), "+7");
      // This bonus is not set by the test, so it shows the record's default as "+0".
      EXPECT_EQ(row.SubItem(6), "+0");
      EXPECT_EQ(row.SubItem(9), "-1");
      EXPECT_EQ(row.SubItem(10), "좋다");
    }
  });
  // No tag was given, so the window is only hidden and its Tag is still empty.
  EXPECT_EQ(FillItemPickerList(*h.ctx, "아이템 등록정보", false), "");
}

// Both lists show the item icons: the skill list after its two marks, the item list from 1.
TEST_F(DatabaseLists, RowsShowTheirIconPictures) {
  ImageList icons;
  FillTileImageList(*h.ctx, icons);
  // Renders an icon at the size the rows are read at, so the images can be compared directly.
  const auto picture = [this](const std::shared_ptr<gfx::Surface>& icon) {
    return SurfaceIcon(icon, h.ctx->State.Engine.ColorKey).pixmap(16, 16).toImage();
  };
  // The image list counts from 0 and icon numbers from 1, so icon 6 is entry 5.
  const QImage icon6 = picture(icons[5]);
  // If the two icons looked alike, the comparisons below would pass with the wrong picture in a
  // row.
  ASSERT_NE(picture(icons[4]), icon6) << "the fixture's icons 5 and 6 differ";
  const auto shown = [](QTreeWidget* list, int row) { return list->topLevelItem(row)->icon(0).pixmap(16, 16).toImage(); };
  SetSkills({ListedSkill("불꽃", 6), ListedSkill("얼음", 5)});
  Leave<frmSkill>("frmSkill", [&](frmSkill& f) {
    ASSERT_EQ(f.ImageList1.size(), 2u + 8u);
    // Icon 6 plus the two marks gives image 8.
    EXPECT_EQ(f.lvSkillsList.ListItems(1).SmallIcon, 8);
    auto* list = f.findChild<QTreeWidget*>("lvSkillsList");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(shown(list, 0), icon6);
    EXPECT_NE(shown(list, 1), icon6);
  });
  bool cancelled = false;
  FillSkillPickerList(*h.ctx, "스킬 등록정보", false, false, cancelled);
  // Marking several shows the boxes, not the icons.
  Leave<frmSkill>("frmSkill", [](frmSkill& f) {
    auto* list = f.findChild<QTreeWidget*>("lvSkillsList");
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
  });
  FillSkillPickerList(*h.ctx, "x", false, true, cancelled);
  // The same window has now been filled twice, yet its images have not been added again: still 2 +
  // 8.
  EXPECT_EQ(Skills().ImageList1.size(), 10u) << "filled once, at the window's load";

  SetItems({ListedItem("검", 6), ListedItem("방패", 5)});
  Leave<frmItem>("frmItem", [&](frmItem& f) {
    // The item window has no marks in front, so its list holds just the 8 icons.
    ASSERT_EQ(f.ImageList1.size(), 8u);
    auto* list = f.findChild<QTreeWidget*>("lvItemsList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shown(list, 0), icon6);
    EXPECT_NE(shown(list, 1), icon6);
  });
  FillItemPickerList(*h.ctx, "아이템 등록정보", false);
}

// Every icon of itemicon.bmp is one surface, charged to the picture budget once however many
// lists show it, and the list's icon draws from that surface, keeping no picture of its own.
// Caught before: each list cut its own copy of every icon and each list icon kept an
// uncharged picture besides (a sheet of 262,144 icons took the editor to 1.78 GB).
TEST_F(DatabaseLists, EachIconIsOneChargedSurfaceThatTheListsDrawFrom) {
  const gfx::PictureBudget& budget = h.ctx->DirectDraw.Pictures();
  // Other pictures may already be charged, so only the growth from here on is measured.
  const uint64_t before = budget.InUse();
  SetSkills({ListedSkill("불꽃", 6)});
  SetItems({ListedItem("검", 6)});
  // The pointer is carried out of the window's callback and used after the filler returns; this
  // works because the window is hidden, not destroyed.
  QTreeWidget* skill_list = nullptr;
  Leave<frmSkill>("frmSkill", [&](frmSkill& f) { skill_list = f.findChild<QTreeWidget*>("lvSkillsList"); });
  bool cancelled = false;
  FillSkillPickerList(*h.ctx, "스킬 등록정보", false, false, cancelled);
  QTreeWidget* item_list = nullptr;
  Leave<frmItem>("frmItem", [&](frmItem& f) { item_list = f.findChild<QTreeWidget*>("lvItemsList"); });
  FillItemPickerList(*h.ctx, "아이템 등록정보", false);
  ASSERT_NE(skill_list, nullptr);
  ASSERT_NE(item_list, nullptr);
  const gfx::PixelFormat format = h.ctx->DirectDraw.DisplayFormat();
  EXPECT_EQ(budget.InUse() - before, 8 * gfx::SurfaceBytes(16, 16, format)) << "the fixture's 8 icons, once";
  ASSERT_EQ(Items().ImageList1.size(), 8u);
  ASSERT_EQ(Skills().ImageList1.size(), 10u);
  // Entry 5 and entry 7 are both icon 6, since the skill list is shifted by its two marks. The
  // pointers are compared, so an equal-looking copy would fail.
  EXPECT_EQ(Items().ImageList1[5], Skills().ImageList1[7]) << "both lists show the one surface";

  // A pixel of icon 6 changed in its surface shows in both lists: they keep no copy.
  gfx::Surface& icon6 = *Items().ImageList1[5];
  const uint32_t other = icon6.GetPixel(0, 0) == 0x123456 ? 0x654321 : 0x123456;
  icon6.SetPixel(3, 4, other);
  // Splits the value into red, green and blue bytes: 0x123456 becomes 0x12, 0x34 and 0x56.
  const QColor shown(static_cast<int>(other >> 16 & 0xFF), static_cast<int>(other >> 8 & 0xFF),
                     static_cast<int>(other & 0xFF));
  for (QTreeWidget* list : {skill_list, item_list}) {
    // The picture is asked for again after the change, so an icon that had kept its own pixels
    // would still show the old colour.
    const QImage image = list->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(image.pixelColor(3, 4), shown);
  }
}

// An icon sheet the editor cannot hold is named in the log with why, as every picture refused,
// and the lists show no icons. Caught before: it was dropped unsaid.
TEST(ItemIconSheet, ASheetRefusedIsNamedInTheLog) {
  // A plain test without the fixture, because the fixture starts the editor in its constructor,
  // and here the sheet and the bound must be in place before Start.
  testing::EditorHarness h;
  h.dir.Write("itemicon.bmp", testsupport::EmptyRleBmp(8192, 8192));
  // The bound is 16,777,216 bytes. The sheet has 8192 * 8192 = 67,108,864 pixels, so it would not
  // fit even at one byte each.
  h.ctx->DirectDraw.Pictures().SetBound(uint64_t{16} << 20);
  h.Start();
  const std::string sheet = (h.dir / "itemicon.bmp").string();
  // The full path, the reason and their wording must appear together in the log, so a message
  // about some other picture does not satisfy this.
  EXPECT_NE(h.Log().find(sheet + " not loaded: " + std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))),
            std::string::npos)
      << h.Log();
  ImageList icons;
  FillTileImageList(*h.ctx, icons);
  EXPECT_TRUE(icons.empty());
}

// Opened for picking, a window starts with "999" in its Tag; opened for editing, it starts empty.
// The skill filler turns a Tag still at "999" into "CANCELED" and sets the flag, whereas the item
// filler has no flag and returns "999" itself.
TEST_F(DatabaseLists, ModesButtonsAndCancels) {
  bool cancelled = false;
  SetSkills({});
  Leave<frmSkill>("frmSkill", [](frmSkill& f) {
    EXPECT_EQ(f.Tag, "");
    EXPECT_EQ(f.lvSkillsList.Count(), 0);
    // With no rows there is nothing to delete or modify, so both buttons are off.
    EXPECT_FALSE(f.cmdDelete.Enabled());
    EXPECT_FALSE(f.cmdModify.Enabled());
  }, "");
  // An empty answer is not a cancel: the flag stays false.
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "스킬 등록정보", false, false, cancelled), "");
  EXPECT_FALSE(cancelled);

  SetSkills({ListedSkill("화염"), ListedSkill("얼음")});
  h.doubles.Modal.Expect("frmSkill", [](Form& f) {
    auto& s = static_cast<frmSkill&>(f);
    EXPECT_EQ(s.Tag, "999");
    EXPECT_EQ(s.Caption(), "삽입할 스킬을 선택해 주십시오");
    EXPECT_TRUE(s.cmdDelete.Enabled());
    s.cmdCancel.UserClick();
  });
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "삽입할 스킬을 선택해 주십시오", true, false, cancelled), "CANCELED");
  EXPECT_TRUE(cancelled);

  // Hidden with the pick word still in it: a cancel, never a skill called "999".
  cancelled = false;
  Leave<frmSkill>("frmSkill");
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "", true, false, cancelled), "CANCELED");
  EXPECT_TRUE(cancelled);

  // Set to true beforehand, so the false expected below shows that the filler clears the flag on
  // an accepted pick.
  cancelled = true;
  h.doubles.Modal.Expect("frmSkill", [](Form& f) {
    auto& s = static_cast<frmSkill&>(f);
    // Rows count from 1, so this is the second skill, whose name becomes the answer.
    s.lvSkillsList.UserSelect(2);
    s.cmdAccept.UserClick();
  });
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "", true, false, cancelled), "얼음");
  EXPECT_FALSE(cancelled);

  SetItems({ListedItem("검")});
  h.doubles.Modal.Expect("frmItem", [](Form& f) {
    EXPECT_EQ(f.Tag, "999");
    static_cast<frmItem&>(f).cmdCancel.UserClick();
  });
  EXPECT_EQ(FillItemPickerList(*h.ctx, "삽입할 아이템을 선택해 주십시오", true), "999");
  h.doubles.Modal.Expect("frmItem", [](Form& f) {
    auto& i = static_cast<frmItem&>(f);
    i.lvItemsList.UserSelect(1);
    i.cmdAccept.UserClick();
  });
  EXPECT_EQ(FillItemPickerList(*h.ctx, "", true), "검");
}

TEST_F(DatabaseLists, MarkSeveralMarksEveryListedName) {
  std::vector<SkillRecord> skills;
  // 300 skills put some rows beyond what a byte could index. Icon 3 would normally show as image
  // 5, so seeing only 1 and 2 below shows that marks have replaced the icons.
  for (int i = 0; i < 300; ++i) skills.push_back(ListedSkill("스킬" + std::to_string(i), 3));
  SetSkills(skills);
  auto& names = h.ctx->State.SelectedSkillNames;
  // Names are matched wherever they stand: the three used slots are far apart with empty ones
  // between, so a search that stopped at the first empty name would miss two.
  names.fill("");
  names[0] = "스킬5";
  names[30] = "스킬31";    // the 31st name
  names[255] = "스킬299";  // the 256th
  bool cancelled = true;
  Leave<frmSkill>("frmSkill", [](frmSkill& f) {
    EXPECT_EQ(f.Tag, "2");
    std::vector<int32_t> marked;
    for (int32_t r = 1; r <= f.lvSkillsList.Count(); ++r) {
      const int16_t icon = f.lvSkillsList.ListItems(r).SmallIcon;
      // Image 1 is the marked box and image 2 the unmarked one. The row number is taken down by
      // one to give the skill's index.
      if (icon == 1) marked.push_back(r - 1);
      else EXPECT_EQ(icon, 2) << r;
    }
    EXPECT_EQ(marked, (std::vector<int32_t>{5, 31, 299}));
  });
  // No in mark-several mode still hands the names on.
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "전사의 초기 스킬을 선택하십시오", false, true, cancelled), "2");
  EXPECT_FALSE(cancelled);
}

TEST_F(DatabaseLists, EachCallStartsAFreshWorkingCopy) {
  SetSkills({ListedSkill("하나"), ListedSkill("둘")});
  bool cancelled = false;
  // Leftovers of an earlier use: five stale records where two are due, and a flag that is already
  // set. The call must replace the records, set their count and clear the flag.
  h.ctx->State.EditSkills.assign(5, ListedSkill("낡은"));
  h.ctx->State.SkillPickerIndex = true;
  Leave<frmSkill>("frmSkill", {}, "");
  FillSkillPickerList(*h.ctx, "", false, false, cancelled);
  EXPECT_EQ(h.ctx->State.EditSkillCount, 2);
  ASSERT_EQ(h.ctx->State.EditSkills.size(), 2u);
  EXPECT_EQ(h.ctx->State.EditSkills[1].Name, "둘");
  EXPECT_FALSE(h.ctx->State.SkillPickerIndex);
}

TEST_F(DatabaseLists, AnOpenListIsNotFilledAgain) {
  SetSkills({ListedSkill("하나")});
  SetItems({ListedItem("검")});
  EditorState& s = h.ctx->State;
  // Shown directly rather than through a filler, so both windows are already visible when the
  // fillers are called.
  Skills().Show();
  Items().Show();
  s.EditSkills.assign(1, ListedSkill("작업 중"));
  s.EditItems.assign(1, ListedItem("작업 중"));
  bool cancelled = false;
  // A visible window makes the call return at once with the same answer as a cancel. The working
  // copies, with edits perhaps still in progress, are left alone.
  EXPECT_EQ(FillSkillPickerList(*h.ctx, "", true, false, cancelled), "CANCELED");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(FillItemPickerList(*h.ctx, "", true), "999");
  EXPECT_EQ(s.EditSkills[0].Name, "작업 중");
  EXPECT_EQ(s.EditItems[0].Name, "작업 중");
  // Neither filler may get as far as opening a modal window.
  EXPECT_EQ(h.doubles.Modal.Shown().size(), 0u);
  Skills().Hide();
  Items().Hide();
}

}  // namespace
}  // namespace velna::editor
