// The item list and the item editor over the working copy.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <filesystem>
#include <functional>
#include <vector>

#include "editor/database/frm_item.h"
#include "editor/database/frm_modify_item.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/windows/frm_set.h"
#include "gamedata/database/items_file.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

ItemRecord Item(const std::string& name, int32_t price = 10) {
  ItemRecord r;
  r.Name = name;
  r.Price = price;
  r.Description = "설명";
  r.IconIndex = 1;
  return r;
}

struct Items : ::testing::Test {
  Items() {
    h.Start();
    SkillRecord base;
    base.Name = "칼로 공격";
    base.CastTime = 12;
    base.Damage = 30;
    base.Range = 90;  // past the range bar: shown as 80
    base.MoveInterval = 7;
    SkillRecord fire = base;
    fire.Name = "불";
    s().Skills = {base, fire};
    s().SkillCount = 2;
  }
  EditorState& s() { return h.ctx->State; }
  void SetItems(const std::vector<ItemRecord>& items) {
    s().Items = items;
    s().ItemCount = static_cast<int32_t>(items.size());
    if (s().Items.empty()) s().Items.resize(1);
  }
  // The list opened with `step`, which runs in the list window.
  std::string Open(std::function<void(frmItem&)> step, bool pick = false) {
    h.doubles.Modal.Expect("frmItem", [step](Form& f) { step(static_cast<frmItem&>(f)); });
    return FillItemPickerList(*h.ctx, pick ? "삽입할 아이템을 선택해 주십시오" : "아이템 등록정보", pick);
  }
  // The editor, opened from the list by `button`, runs `step`.
  void Edit(CommandButton& button, std::function<void(frmModifyItem&)> step) {
    h.doubles.Modal.Expect("frmModifyItem", [step](Form& f) { step(static_cast<frmModifyItem&>(f)); });
    button.UserClick();
  }
  std::vector<std::string> Saved() {
    ItemTable t;
    EXPECT_TRUE(LoadItems(h.ctx->Game(), t));
    std::vector<std::string> out;
    for (int32_t i = 0; i < t.ItemCount; ++i) out.push_back(t.Items[static_cast<size_t>(i)].Name);
    return out;
  }
  static void Type(frmModifyItem& e, int16_t row, const std::string& text) { e.Rows.Row(row).txtValue.UserText(text); }
  static const std::string& Shown(frmModifyItem& e, int16_t row) { return e.Rows.Row(row).txtValue.Text(); }
  testing::EditorHarness h;
};

TEST_F(Items, ANewItemStartsFromTheDefaultsAndTheFirstSkill) {
  SetItems({Item("검")});
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open([this](frmItem& l) {
    Edit(l.cmdNew, [](frmModifyItem& e) {
      EXPECT_EQ(e.Tag, "3");
      EXPECT_EQ(e.txtName.Text(), "새 아이템");
      EXPECT_EQ(e.Caption(), "아이템 등록 - 새 아이템");
      EXPECT_EQ(Shown(e, 4), "1");
      EXPECT_EQ(e.cmdItemImage.Tag, "0");
      EXPECT_EQ(e.cmdIconImage.Tag, "1");
      EXPECT_EQ(e.cmbClass.ListIndex(), 0);
      EXPECT_EQ(e.cmbArmType.ListIndex(), 0);
      EXPECT_EQ(e.cmbSkill.Text(), "칼로 공격");
      EXPECT_EQ(e.cmbSkill.ListCount(), 2) << "no entry for no skill";
      EXPECT_EQ(Shown(e, 0), "12");
      EXPECT_EQ(Shown(e, 11), "30");
      EXPECT_EQ(Shown(e, 12), "80");
      EXPECT_EQ(Shown(e, 13), "7");
      EXPECT_EQ(e.lblUseID.Caption(), "[ID]『』");
      EXPECT_FALSE(e.cmdHearFX[0].Enabled());
      EXPECT_FALSE(e.cmdAccept.Enabled()) << "no description yet";
      EXPECT_TRUE(e.Picture1.Visible());
      EXPECT_FALSE(e.Picture2.Visible());
      e.txtDescribe.UserText("빛나는 방패");
      EXPECT_TRUE(e.cmdAccept.Enabled());
      e.txtName.UserText("방패");
      e.cmdAccept.UserClick();
      EXPECT_EQ(e.Tag, "1");
    });
    ASSERT_EQ(l.lvItemsList.Count(), 2);
    EXPECT_EQ(l.lvItemsList.ListItems(2).Key, "I1");
    EXPECT_EQ(l.lvItemsList.ListItems(2).SubItem(10), "빛나는 방패");
    l.cmdAccept.UserClick();
  });
  EXPECT_EQ(Saved(), (std::vector<std::string>{"검", "방패"}));
  EXPECT_EQ(s().Items[1].Level, 1);
  EXPECT_EQ(s().Items[1].SkillRange, 80);
}

TEST_F(Items, NumberBoxesClampRestoreAndKeepTheirSign) {
  ItemRecord sword = Item("검");
  sword.Vital = 5;
  sword.SightNegative = true;
  sword.Level = 0;
  sword.Kind = 9;  // outside the kinds: shown as none and kept
  SetItems({sword});
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open([this](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [](frmModifyItem& e) {
      EXPECT_EQ(e.Caption(), "아이템 등록 - 검");
      EXPECT_EQ(Shown(e, 4), "0") << "level 0 stays 0";
      EXPECT_EQ(e.cmbClass.ListIndex(), -1);
      Type(e, 12, "150");
      EXPECT_EQ(Shown(e, 12), "80");
      Type(e, 5, "12");
      Type(e, 5, "abc");
      EXPECT_EQ(Shown(e, 5), "12");
      Type(e, 5, "");
      EXPECT_EQ(Shown(e, 5), "12");
      Type(e, 13, "007");
      EXPECT_EQ(e.Rows.Value(13), 7);
      EXPECT_EQ(Shown(e, 13), "7");
      e.cmbPlusMinus[6]->ListIndex(1);
      Type(e, 6, "20");
      e.cmdAccept.UserClick();
    });
    l.cmdAccept.UserClick();
  });
  const ItemRecord& r = s().Items[0];
  EXPECT_EQ(r.Vital, -20);
  EXPECT_EQ(r.SkillRange, 80);
  EXPECT_EQ(r.Price, 12);
  EXPECT_EQ(r.SkillMoveInterval, 7);
  EXPECT_FALSE(r.SightNegative);
  EXPECT_EQ(r.Level, 0);
  EXPECT_EQ(r.Kind, 9);
  // Opened again: the sign and the magnitude come back.
  Open([this](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [](frmModifyItem& e) {
      EXPECT_EQ(e.cmbPlusMinus[6]->Text(), "-");
      EXPECT_EQ(Shown(e, 6), "20");
      e.cmdCancel.UserClick();
      EXPECT_EQ(e.Tag, "");
    });
    l.cmdCancel.UserClick();
  });
}

// The description box holds several lines: what is typed on lines comes back from items.dat
// as lines, with the CR LF line ends the file keeps.
TEST_F(Items, DescriptionKeepsItsLinesThroughTheFile) {
  ItemRecord sword = Item("검");
  sword.Description = "첫 줄\r\n둘째 줄";
  SetItems({sword});
  const auto box = [](frmModifyItem& e) { return e.findChild<QPlainTextEdit*>("txtDescribe"); };
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open([&](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [&](frmModifyItem& e) {
      ASSERT_NE(box(e), nullptr) << "a box of several lines";
      EXPECT_EQ(box(e)->toPlainText(), QString::fromUtf8("첫 줄\n둘째 줄"));
      box(e)->setPlainText(QString::fromUtf8("가\n나\n\n라"));  // as the author types it
      EXPECT_EQ(e.txtDescribe.Text(), "가\r\n나\r\n\r\n라");
      e.cmdAccept.UserClick();
    });
    l.cmdAccept.UserClick();
  });
  ItemTable saved;
  ASSERT_TRUE(LoadItems(h.ctx->Game(), saved));
  EXPECT_EQ(saved.Items[0].Description, "가\r\n나\r\n\r\n라");
  s().Items = saved.Items;
  Open([&](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [&](frmModifyItem& e) {
      EXPECT_EQ(box(e)->blockCount(), 4);
      e.cmdCancel.UserClick();
    });
    l.cmdCancel.UserClick();
  });
}

// A save refused because code page 949 cannot hold a text says so, quoting the text, and the
// list stays on screen with the file as it was. Caught before: the box named only the file.
TEST_F(Items, ASaveRefusedForATextTheCodePageCannotHoldQuotesTheText) {
  SetItems({Item("검")});
  const auto file = [this] {
    return std::filesystem::exists(h.dir / "items.dat") ? h.dir.Read("items.dat") : std::vector<uint8_t>();
  };
  const std::vector<uint8_t> before = file();
  h.doubles.Boxes.Expect(MsgAnswer::Yes);  // save?
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([this](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [](frmModifyItem& e) {
      e.txtName.UserText("검😀");
      e.cmdAccept.UserClick();
    });
    l.cmdAccept.UserClick();
    EXPECT_TRUE(l.Visible()) << "a refused save keeps the list";
    l.cmdCancel.UserClick();
  });
  ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text,
            "다음 파일을 저장하지 못했습니다.\r\n\r\nitems.dat\r\n\r\n완성형으로 쓸 수 없는 글자가 있습니다 : 검😀");
  EXPECT_EQ(file(), before) << "nothing written";
}

TEST_F(Items, NamesAreChecked) {
  struct Case {
    const char* name;
    const char* refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"a;b", "아이템 이름이 세미 콜론(;)"},
      {"123", "아이템 이름은 숫자로만 될 수 없습니다"},
      {"12a", ""},
      {"검", ""},  // its own name
      {"활", "이미 존재하는 아이템 이름입니다 :『활』\r\n다른 이름으로 설정해 주십시오"},
      {"활 ", ""},
      {"BOW", ""},  // case tells names apart
  };
  for (const Case& c : cases) {
    ItemRecord bow = Item("활");
    SetItems({Item("검"), bow, Item("bow")});
    if (*c.refusal) h.doubles.Boxes.Expect(MsgAnswer::Ok);
    Open([&](frmItem& l) {
      l.lvItemsList.UserSelect(1);
      Edit(l.cmdModify, [&](frmModifyItem& e) {
        e.txtName.UserText(c.name);
        e.cmdAccept.UserClick();
        EXPECT_EQ(e.Visible(), *c.refusal != 0) << c.name;
        if (e.Visible()) {
          EXPECT_EQ(e.Tag, "4");
          EXPECT_EQ(h.doubles.Boxes.Shown().back().text, c.refusal) << c.name;
          e.cmdCancel.UserClick();
        }
      });
      l.cmdCancel.UserClick();
    });
    EXPECT_EQ(h.doubles.Boxes.Pending(), 0u) << c.name;
  }
}

TEST_F(Items, ARefusedOKSurvivesAnIconPick) {
  SetItems({Item("검")});
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([this](frmItem& l) {
    Edit(l.cmdNew, [this](frmModifyItem& e) {
      e.txtName.UserText("검");
      e.txtDescribe.UserText("두 번째 검");
      Type(e, 5, "500");
      e.cmdAccept.UserClick();
      ASSERT_TRUE(e.Visible());
      h.doubles.Modal.Expect("frmItemIcons", [](Form& f) {
        f.Tag = "5";
        f.Hide();
      });
      e.cmdIconImage.UserClick();
      EXPECT_EQ(e.cmdIconImage.Tag, "5");
      EXPECT_EQ(e.txtDescribe.Text(), "두 번째 검");
      EXPECT_EQ(Shown(e, 5), "500");
      e.txtName.UserText("새 검");
      e.cmdAccept.UserClick();
      EXPECT_FALSE(e.Visible());
    });
    EXPECT_EQ(s().EditItems[1].IconIndex, 5);
    l.cmdCancel.UserClick();
  });
}

TEST_F(Items, OnlyAPublicEventIsAUseEvent) {
  SetItems({Item("물약")});
  s().LocalEvents.assign(1, EventRecord{});
  s().LocalEvents[0].Name = "맵 이벤트";
  s().LocalEventCount = 1;
  s().PublicEvents.assign(1, EventRecord{});
  s().PublicEvents[0].Name = "마시기";
  s().PublicEventCount = 1;
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([this](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [this](frmModifyItem& e) {
      auto pick = [this](int32_t tab) {
        h.doubles.Modal.Expect("frmSET", [tab](Form& f) {
          static_cast<frmSET&>(f).TabStrip.SelectedIndex(tab);
          f.Tag = "0";
          f.Hide();
        });
      };
      pick(1);
      pick(2);
      e.cmdLinkUse.UserClick();
      EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "전역 이벤트만 선택 가능합니다");
      EXPECT_EQ(e.cmdLinkUse.Tag, "마시기");
      EXPECT_EQ(e.lblUseID.Caption(), "[이름]『마시기』");
      e.cmdAccept.UserClick();
    });
    l.cmdCancel.UserClick();
  });
  EXPECT_EQ(s().EditItems[0].UseEvent, "마시기");
}

TEST_F(Items, DeletesRekeyAndASortedEditFindsItsOwnRow) {
  SetItems({Item("가", 30), Item("나", 5), Item("다", 100)});
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open([this](frmItem& l) {
    l.lvItemsList.UserSelect(2);
    l.cmdDelete.UserClick();
    ASSERT_EQ(l.lvItemsList.Count(), 2);
    EXPECT_EQ(l.lvItemsList.ListItems(1).Key, "I0");
    EXPECT_EQ(l.lvItemsList.ListItems(2).Key, "I1");
    EXPECT_EQ(l.lvItemsList.SelectedIndex(), 2) << "the next row";
    l.lvItemsList.UserColumnClick(3);  // price, as text: "100" before "30"
    EXPECT_EQ(l.lvItemsList.ListItems(1).Text, "다");
    l.lvItemsList.UserSelect(1);
    Edit(l.cmdModify, [](frmModifyItem& e) {
      EXPECT_EQ(e.txtName.Text(), "다");
      Type(e, 5, "7");
      e.cmdAccept.UserClick();
    });
    EXPECT_EQ(l.lvItemsList.ListItems(1).SubItem(2), "7");
    EXPECT_EQ(l.lvItemsList.ListItems(2).SubItem(2), "30");
    l.cmdAccept.UserClick();
  });
  EXPECT_EQ(Saved(), (std::vector<std::string>{"가", "다"}));
  EXPECT_EQ(s().Items[1].Price, 7);
}

TEST_F(Items, DeletingEveryItemRemovesTheFileWhateverItsCase) {
  SetItems({Item("검")});
  Open([](frmItem& l) { l.cmdAccept.UserClick(); });
  std::filesystem::rename(h.dir.Path() / "items.dat", h.dir.Path() / "Items.dat");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open([](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    l.cmdDelete.UserClick();
    EXPECT_FALSE(l.cmdModify.Enabled());
    l.cmdAccept.UserClick();
  });
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "Items.dat"));
  EXPECT_EQ(s().ItemCount, 0);
}

TEST_F(Items, PickerAnswers) {
  SetItems({Item("검"), Item("활")});
  EXPECT_EQ(Open([](frmItem& l) { l.lvItemsList.UserDblClick(2); }, true), "활");
  EXPECT_EQ(Open([](frmItem& l) { l.cmdCancel.UserClick(); }, true), "999");
  h.doubles.Boxes.Expect(MsgAnswer::No);
  EXPECT_EQ(Open([this](frmItem& l) {
              Edit(l.cmdNew, [](frmModifyItem& e) { e.cmdCancel.UserClick(); });
              l.cmdAccept.UserClick();
            }, true),
            "999");
  // Cancel at the save question keeps the window and the working copy.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Cancel);
  Open([this](frmItem& l) {
    l.lvItemsList.UserSelect(1);
    l.cmdDelete.UserClick();
    l.cmdAccept.UserClick();
    EXPECT_TRUE(l.Visible());
    EXPECT_EQ(s().EditItemCount, 1);
    l.cmdCancel.UserClick();
  });
  EXPECT_EQ(s().ItemCount, 2);
}

}  // namespace
}  // namespace velna::editor
