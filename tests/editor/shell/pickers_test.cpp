// The event, counter and character image pickers, and linking an event to a button.
#include <gtest/gtest.h>

#include <functional>

#include "editor/database/frm_counters.h"
#include "editor/database/frm_modify_item.h"
#include "editor/database/frm_npc.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/shell/char_images.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_location.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_set.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// Scripts what the author does in the modal pickers: a test queues a handler with Modal.Expect,
// calls the picker function, and the handler then works on the opened form, leaves an answer in
// its Tag and hides it. The picker turns that Tag into an index, a name or a cancel, which the
// test compares. The fixture starts the harness first and then seeds two map events and three
// public ones, so the indexes and names below refer to those lists. Modal handlers and box answers
// have to be queued before the call that uses them.
struct Pickers : ::testing::Test {
  Pickers() {
    h.Start();
    EditorState& s = h.ctx->State;
    s.LocalEvents = {{"입구", "문", ""}, {"Door", "", ""}};
    s.LocalEventCount = 2;
    s.PublicEvents = {{"레벨업", "", ""}, {"Shared", "", ""}, {"끝", "", ""}};
    s.PublicEventCount = 3;
  }
  frmSET& Set() { return h.ctx->Forms.Get<frmSET>(); }
  // The author picks row `row` of tab `tab`, or cancels (row 0).
  void Pick(int32_t tab, int32_t row) {
    // This only queues the handler; the window opens in the picker call that follows. Tab and row
    // are captured by value because the handler runs after Pick has returned.
    h.doubles.Modal.Expect("frmSET", [tab, row](Form& f) {
      auto& set = static_cast<frmSET&>(f);
      // A cancel leaves before the tab is touched, so the tab given with row 0 has no effect.
      if (row == 0) return set.cmdCancel.UserClick();
      set.TabStrip.UserSelect(tab);
      ListView& list = tab == 1 ? set.lvSET : set.lvPublicSET;
      // Rows count from 1, while the digits in a key count from 0: row 2 holds key "K1", and
      // dropping the letter leaves "1", the event's index.
      set.Tag = list.ListItems(row).Key.substr(1);
      set.Hide();
    });
  }
  testing::EditorHarness h;
};

TEST_F(Pickers, SelectEventFillsTheWorkingListsAndTheWindow) {
  bool cancelled = false, is_public = false;
  // Five stale records lie under a map list of two, so the count of 2 and the name "Door" checked
  // at the end have to come from the picker's refill.
  h.ctx->State.BackupLocalEvents.assign(5, EventRecord{"old", "", ""});
  h.doubles.Modal.Expect("frmSET", [](Form& f) {
    auto& set = static_cast<frmSET&>(f);
    EXPECT_EQ(set.lvSET.Tag, "SELECT");
    EXPECT_EQ(set.picLogo->Tag, "이벤트");
    // ASSERT leaves the handler here if the count is wrong, before rows 1 and 2 are read.
    ASSERT_EQ(set.lvSET.Count(), 2);
    EXPECT_EQ(set.lvSET.ListItems(2).Key, "K1");
    EXPECT_EQ(set.lvSET.ListItems(1).SubItem(1), "문");
    EXPECT_EQ(set.lvPublicSET.Count(), 3);
    // Both tags stay empty because the last argument of SelectEvent, the name to preselect, is
    // empty.
    EXPECT_EQ(set.cmdCopy.Tag, "");
    EXPECT_EQ(set.cmdModify.Tag, "");
    set.Tag = "1";
    set.Hide();
  });
  // The 1 is an index from 0 into the list that is_public tells: here the map events, so "Door".
  EXPECT_EQ(SelectEvent(*h.ctx, "이벤트", true, cancelled, is_public, ""), 1);
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(is_public);
  EXPECT_EQ(h.ctx->State.BackupLocalEventCount, 2);
  EXPECT_EQ(h.ctx->State.BackupLocalEvents[1].Name, "Door");
}

TEST_F(Pickers, NamesComeFromTheListOfTheSelectedTab) {
  Pick(2, 3);
  EXPECT_EQ(SelectEventName(*h.ctx, "p", ""), "끝");
  // Index 1 exists in both lists, "Door" on the map and "Shared" among the public ones, so a tab
  // left over from the pick before would show as the wrong name.
  Pick(1, 2);
  EXPECT_EQ(SelectEventName(*h.ctx, "p", ""), "Door");
  Pick(1, 0);
  EXPECT_EQ(SelectEventName(*h.ctx, "p", ""), "") << "cancelled";
  EXPECT_EQ(Set().Tag, "-1");
}

TEST_F(Pickers, TagThatIsNoIndexIsACancel) {
  // Not a number, the cancel mark itself, one past the last index of two map events, and a number
  // too large for 32 bits.
  for (const char* tag : {"", "-1", "x", "2", "999999999999"}) {
    h.doubles.Modal.Expect("frmSET", [tag](Form& f) {
      f.Tag = tag;
      f.Hide();
    });
    bool cancelled = false, is_public = false;
    // The "2" depends on the map tab: among the three public events it would be the valid index of
    // "끝".
    Set().TabStrip.SelectedIndex(1);
    // A cancel returns 0, which is also the index of the first event, so callers have to look at
    // the flag and not at the result.
    EXPECT_EQ(SelectEvent(*h.ctx, "p", true, cancelled, is_public, ""), 0) << tag;
    EXPECT_TRUE(cancelled) << "\"" << tag << "\" on a list of two";
  }
}

TEST_F(Pickers, PreselectionFindsNamesLetterCaseAside) {
  h.doubles.Modal.Expect("frmSET", [](Form& f) {
    auto& set = static_cast<frmSET&>(f);
    EXPECT_EQ(set.TabStrip.SelectedIndex(), 2);
    // The row counts from 1: "Shared" has index 1 in the public list and therefore stands in row
    // 2.
    EXPECT_EQ(set.lvPublicSET.SelectedIndex(), 2);
    EXPECT_EQ(set.cmdModify.Tag, "FOCUSING");
    // The tag keeps the name as it was asked for, not in the spelling of the stored event.
    EXPECT_EQ(set.cmdCopy.Tag, "SHARED");
    set.cmdCancel.UserClick();
  });
  EXPECT_EQ(SelectEventName(*h.ctx, "p", "SHARED"), "");
}

TEST_F(Pickers, MissingPreselectionBoxesAndStillOpensUnlessReopening) {
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Pick(1, 1);
  EXPECT_EQ(SelectEventName(*h.ctx, "p", "없는"), "입구");
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "지정한 이벤트가 없습니다 : 없는");
  // Reopened from the recent events: the box, and the window stays shut.
  h.Main().mnuEvent.Tag = "3";
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  // No handler is queued for the window this time; the one box is all this call may show.
  EXPECT_EQ(SelectEventName(*h.ctx, "p", "없는"), "");
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
  EXPECT_EQ(h.Main().mnuEvent.Tag, "");
  // The mark is spent on every path, a map event found included.
  h.Main().mnuEvent.Tag = "1";
  Pick(1, 1);
  SelectEventName(*h.ctx, "p", "입구");
  EXPECT_EQ(h.Main().mnuEvent.Tag, "");
}

TEST_F(Pickers, EventWindowAlreadyOpenIsACancelWithItsBox) {
  // Shown outside any picker call, the window is already visible when SelectEvent wants to open
  // it.
  Set().Show();
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  bool cancelled = false, is_public = false;
  EXPECT_EQ(SelectEvent(*h.ctx, "p", true, cancelled, is_public, ""), 0);
  EXPECT_TRUE(cancelled);
  // rfind from position 0 tests how the text begins, so the rest of the message may change freely.
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("지금 이벤트를 연결할 수 없습니다.", 0), 0u);
}

// The event window open with the author's unsaved work; a dialog reached from inside it (the
// script editor's skill and item insertion, the NPC and location dialogues) asks to link an
// event. The window and its working lists stay as they are, and so does the caller's link.
TEST_F(Pickers, LinkingFromInsideTheOpenEventWindowKeepsItsWorkAndTheCallersLink) {
  // Each row sets its link to "Shared", asks for a new one while the window is open and returns
  // the link it ends up with, so one loop can check them all.
  struct Caller {
    const char* name;
    std::function<std::string(EditorContext&)> link;  // links over "Shared"; the link after
  };
  const Caller callers[] = {
      {"skill key event",
       [](EditorContext& c) {
         auto& f = c.Forms.Get<frmSkillModify>();
         f.cmdLinkEvent.Tag = "Shared";
         f.cmdLinkEvent.UserClick();
         EXPECT_EQ(f.lblLinkEvent.Caption(), "[이름]『Shared』");
         return f.cmdLinkEvent.Tag;
       }},
      {"item use event",
       [](EditorContext& c) {
         auto& f = c.Forms.Get<frmModifyItem>();
         f.Tag = "4";  // the dialogue is filled already
         f.cmdLinkUse.Tag = "Shared";
         f.lblUseID.Caption("[이름]『Shared』");
         f.cmdLinkUse.UserClick();
         EXPECT_EQ(f.lblUseID.Caption(), "[이름]『Shared』");
         return f.cmdLinkUse.Tag;
       }},
      {"NPC collision event",
       [](EditorContext& c) {
         auto& f = c.Forms.Get<frmNPC>();
         f.cmdLinkCrash.Tag = "Shared";
         f.cmdLinkCrash.UserClick();
         return f.cmdLinkCrash.Tag;
       }},
      {"location investigation event",
       [](EditorContext& c) {
         auto& f = c.Forms.Get<frmLocation>();
         f.cmdLinkSurvey.Tag = "Shared";
         f.cmdLinkSurvey_Click();
         return f.cmdLinkSurvey.Tag;
       }},
      {"linked button",
       [](EditorContext& c) {
         CommandButton button{"cmdTA"};
         button.Tag = "Shared";
         // Map events are allowed here, so the refusal can only come from the open window and not
         // from the kind of event.
         LinkEventToButton(c, "연결", button, true);
         return button.Tag;
       }},
  };
  // Capturing by reference holds because the handler runs inside the SelectEvent call below, while
  // the callers and the fixture are still alive.
  h.doubles.Modal.Expect("frmSET", [&](Form& form) {
    auto& set = static_cast<frmSET&>(form);
    EditorState& s = h.ctx->State;
    // The author's work: a public event edited, a map event added, a public row selected.
    s.BackupPublicEvents[0].Script = "MESSAGE \"고침\"";
    // The argument chooses the list: false is the public events, true the map events, as the two
    // flags checked in the loop show.
    set.Events.Changed(false) = true;
    set.Events.Append(true, {"새 이벤트", "", ""});
    set.Events.Changed(true) = true;
    // Key "K2" carries the index of the event just appended after the two seeded ones.
    set.lvSET.Add("K2", "새 이벤트", 1);
    set.TabStrip.UserSelect(2);
    set.lvPublicSET.SelectedIndex(2);
    for (const Caller& c : callers) {
      h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
      // Taken before the attempt, so that exactly one more box is demanded of each caller.
      const size_t boxes = h.doubles.Boxes.Shown().size();
      EXPECT_EQ(c.link(*h.ctx), "Shared") << c.name << ": the link is kept";
      ASSERT_EQ(h.doubles.Boxes.Shown().size(), boxes + 1) << c.name;
      EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("지금 이벤트를 연결할 수 없습니다.", 0), 0u) << c.name;
      EXPECT_EQ(s.BackupLocalEventCount, 3) << c.name;
      EXPECT_EQ(s.BackupLocalEvents.at(2).Name, "새 이벤트") << c.name;
      EXPECT_EQ(s.BackupPublicEvents[0].Script, "MESSAGE \"고침\"") << c.name;
      EXPECT_TRUE(s.LocalEventsChanged) << c.name;
      EXPECT_TRUE(s.PublicEventsChanged) << c.name;
      EXPECT_EQ(set.lvSET.Count(), 3) << c.name;
      EXPECT_EQ(set.TabStrip.SelectedIndex(), 2) << c.name;
      EXPECT_EQ(set.lvPublicSET.SelectedIndex(), 2) << c.name;
      EXPECT_TRUE(set.Visible()) << c.name;
    }
    // OK still takes the work: both lists are saved, public.evt included.
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
    set.cmdAccept_Click();
  });
  bool cancelled = false, is_public = false;
  // Public row 2 has index 1. The selection made before the linking attempts is still the answer
  // after all of them.
  EXPECT_EQ(SelectEvent(*h.ctx, "p", false, cancelled, is_public, ""), 1);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(is_public);
  EXPECT_EQ(h.ctx->State.PublicEvents[0].Script, "MESSAGE \"고침\"");
  EXPECT_EQ(h.ctx->State.LocalEventCount, 3);
  EXPECT_TRUE(h.ctx->Game().Find("public.evt").has_value());
}

TEST_F(Pickers, FindEventByNameIsCaseBlindAndExcludesTheRenamedEvent) {
  bool c = false, p = false;
  // Cancelling is enough, since the working lists filled on opening stay filled for the lookups
  // below.
  Pick(1, 0);
  SelectEvent(*h.ctx, "p", false, c, p, "");  // fills the working lists
  struct Row {
    const char* name;
    const char* exclude;
    bool found;
  };
  // Excluding "Door" hides only that event: "door" then finds nothing, while "입구" is still found.
  // "shared" shows that the public list is searched as well.
  const Row rows[] = {{"Door", "", true},   {"DOOR", "", true},      {"door", "Door", false},
                      {"Door", "Door", false}, {"shared", "", true}, {"없음", "", false},
                      {"입구", "Door", true}};
  for (const Row& r : rows) EXPECT_EQ(FindEventByName(*h.ctx, r.name, r.exclude), r.found) << r.name << "/" << r.exclude;
}

TEST_F(Pickers, LinkEventToButtonTakesNamesAndRefusesMapEventsWhereOnlyPublicOnesGo) {
  CommandButton button{"cmdTA"};
  button.Tag = "끝";
  Pick(1, 1);  // a map event where only public ones go
  // One call uses up both picks: the map event is refused with this box, the window opens again,
  // and public row 2 gives "Shared".
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Pick(2, 2);
  LinkEventToButton(*h.ctx, "연결", button, false);
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "전역 이벤트만 선택 가능합니다");
  EXPECT_EQ(button.Tag, "Shared");
  Pick(1, 0);
  LinkEventToButton(*h.ctx, "연결", button, true);
  // A cancel by the author empties the link, unlike the refusal while the event window is open,
  // which keeps it.
  EXPECT_EQ(button.Tag, "") << "cancelling clears the link";
}

TEST_F(Pickers, SelectCounterModesScopesAndCancel) {
  h.doubles.Modal.Expect("frmCounters", [](Form& f) {
    auto& c = static_cast<frmCounters&>(f);
    EXPECT_EQ(c.lvCounters.Tag, "SELECT");
    EXPECT_EQ(c.cmdAccept.Tag, "삽입할 카운터를 선택하십시오");
    c.TabStrip.UserSelect(2);
    // The counter's number comes back from the Tag as it stands, and the scope of 2 from the tab
    // selected above.
    c.Tag = "17";
    c.Hide();
  });
  bool cancelled = false;
  uint8_t scope = 0;
  EXPECT_EQ(SelectCounter(*h.ctx, "삽입할 카운터를 선택하십시오", true, cancelled, scope), 17);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(scope, 2);
  h.doubles.Modal.Expect("frmCounters", [](Form& f) { static_cast<frmCounters&>(f).cmdCancel.UserClick(); });
  // A cancelled counter gives -1, where a cancelled event gives 0. The flag is still false from
  // the call before, so this call has to set it.
  EXPECT_EQ(SelectCounter(*h.ctx, "카운터 등록정보", false, cancelled, scope), -1);
  EXPECT_TRUE(cancelled);
}

TEST_F(Pickers, CharacterImages) {
  EXPECT_EQ(GetCharImageIndex(*h.ctx, "HERO.BMP"), 0) << "letter case aside, no box";
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  // An unknown image also gives 0, the index found for HERO.BMP above; only the box tells the two
  // apart.
  EXPECT_EQ(GetCharImageIndex(*h.ctx, "nobody.bmp"), 0);
  EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Critical);

  // "SELECT" is what the Tag holds when the window opens, so closing it without an answer counts
  // as a cancel. "5" is a number and is still turned down.
  const std::pair<const char*, int32_t> answers[] = {{"0", 0}, {"-1", -1}, {"", -1}, {"SELECT", -1}, {"5", -1}};
  for (const auto& [tag, want] : answers) {
    // The init-capture gives the handler its own copy of the text.
    h.doubles.Modal.Expect("frmCharImage", [tag = std::string(tag)](Form& f) {
      EXPECT_EQ(f.Tag, "SELECT");
      EXPECT_EQ(f.Caption(), "가의 캐릭터 이미지를 선택하십시오");
      f.Tag = tag;
      f.Hide();
    });
    bool cancelled = false;
    EXPECT_EQ(ChooseCharImage(*h.ctx, "가의 캐릭터 이미지를 선택하십시오", true, cancelled), want) << tag;
    // The flag has to agree with the result in both directions: set for -1, clear for the valid
    // index 0.
    EXPECT_EQ(cancelled, want == -1) << tag;
  }
}

}  // namespace
}  // namespace velna::editor
