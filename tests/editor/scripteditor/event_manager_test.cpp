// The event manager: buttons, new, copy and paste, delete, accept and its commits.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/scripteditor/frm_edit_set.h"
#include "editor/scripteditor/script_box.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/windows/frm_set.h"
#include "gamedata/database/public_events_file.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// The fixture holds an open map with three map events and two public ones. Tests drive frmSET
// through SelectEvent and read the outcome from the fields below. The window works on the Backup
// lists, and the live lists take over changes only at accept.
struct EventWindow : ::testing::Test {
  EventWindow() {
    h.Start();
    EditorState& s = h.ctx->State;
    s.MapOpen = true;
    s.CurrentMapName = "town.map";
    s.LocalEvents = {{"입구", "문", "CONVMSG 1"}, {"Door", "", ""}, {"끝", "마지막", ""}};
    s.LocalEventCount = 3;
    s.PublicEvents = {{"레벨업", "", "X"}, {"Shared", "", ""}};
    s.PublicEventCount = 2;
    // Cleared last, so that a true value seen later comes from the window's own commit.
    s.MapChanged = false;
  }
  // Opens the manager as the Events menu does and plays `act`; a window left open by it is
  // then cancelled (and `left_open` set).
  int32_t Open(const std::function<void(frmSET&)>& act, bool select = false, const std::string& current = "",
               const std::function<void()>& then = nullptr) {
    // Queued before SelectEvent, which plays it. The step copies `act`, while the outcome goes
    // into the fixture's fields so that it outlives the window.
    h.doubles.Modal.Expect("frmSET", [this, act](Form& form) {
      auto& f = static_cast<frmSET&>(form);
      f.Form_Activate();
      act(f);
      // Read before the cancel below, which would otherwise hide that an accept had been refused.
      left_open = f.Visible();
      if (left_open) f.cmdCancel.UserClick();
    });
    // Runs after the frmSET step is queued, so an editor step added here stands behind it, in the
    // order the windows open.
    if (then) then();
    bool cancelled = false;
    // SelectEvent reports three things: the index as its return value, and the cancel flag and the
    // scope through its arguments.
    result = SelectEvent(*h.ctx, "SET", select, cancelled, is_public, current);
    was_cancelled = cancelled;
    return result;
  }
  frmSET& Set() { return h.ctx->Forms.Get<frmSET>(); }
  std::filesystem::path PublicFile() { return h.dir.Path() / "public.evt"; }
  // The script editor step that accepts or cancels what the opener put in.
  void ExpectEditor(const std::function<void(frmEditSET&)>& act) {
    h.doubles.Modal.Expect("frmEditSET", [act](Form& form) { act(static_cast<frmEditSET&>(form)); });
  }

  testing::EditorHarness h;
  bool left_open = false;
  bool is_public = false;
  bool was_cancelled = false;
  int32_t result = 0;
};

TEST_F(EventWindow, ButtonsFollowTheListAndTheClipboard) {
  // The three records stay in the vector; the count alone makes the list empty.
  h.ctx->State.LocalEventCount = 0;
  Open([](frmSET& f) {
    f.TabStrip.SelectedIndex(1);
    f.TabStrip_Click();
    EXPECT_FALSE(f.cmdModify.Enabled());
    EXPECT_FALSE(f.cmdDelete.Enabled());
    EXPECT_FALSE(f.cmdCopy.Enabled());
    EXPECT_FALSE(f.cmdPaste.Enabled());
    EXPECT_TRUE(f.cmdNew.Enabled());
    EXPECT_EQ(f.Caption(), "SET [지역] -『town.map』");
    // UserSelect updates the caption without a separate TabStrip_Click, which the tests call by
    // hand after setting SelectedIndex.
    f.TabStrip.UserSelect(2);
    EXPECT_EQ(f.Caption(), "SET [전역]");
    EXPECT_TRUE(f.cmdCopy.Enabled());
    f.lvPublicSET.SelectedIndex(1);
    f.cmdCopy_Click();
    EXPECT_TRUE(f.cmdPaste.Enabled()) << "something copied";
    f.cmdAccept_Click();
  });
  EXPECT_FALSE(was_cancelled);
  EXPECT_TRUE(is_public);
  // List rows count from 1 and event indices from 0, so row 1 is returned as 0.
  EXPECT_EQ(result, 0);
}

TEST_F(EventWindow, GetIndexFromBackupFindsMapEventsFirst) {
  // Now both scopes hold the name, apart from letter case, and both at index 1. Only the flag
  // tells which one the lookup found.
  h.ctx->State.PublicEvents[1].Name = "DOOR";
  Open([](frmSET& f) {
    bool pub = true;
    EXPECT_EQ(f.GetIndexFromBackup("door", &pub), 1);
    EXPECT_FALSE(pub);
    EXPECT_EQ(f.GetIndexFromBackup("레벨업", &pub), 0);
    EXPECT_TRUE(pub);
    pub = false;
    EXPECT_EQ(f.GetIndexFromBackup("없음", &pub), -1);
    EXPECT_FALSE(pub) << "left as it was";
  });
}

TEST_F(EventWindow, DeletingTheMiddleOfThreeRenumbersTheKeys) {
  // One confirmation for each of the three deletions below.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([this](frmSET& f) {
    f.TabStrip.SelectedIndex(1);
    f.TabStrip_Click();
    f.lvSET.SelectedIndex(2);
    f.cmdDelete_Click();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "[Door]\r\n이 이벤트를 삭제하시겠습니까?");
    ASSERT_EQ(f.lvSET.Count(), 2);
    EXPECT_EQ(f.lvSET.ListItems(1).Key, "K0");
    // This event was K2. A key's number is the event's index in the backup list, so the rows
    // behind a deleted one must move down, or K2 would point past the two events left.
    EXPECT_EQ(f.lvSET.ListItems(2).Key, "K1");
    EXPECT_EQ(f.lvSET.ListItems(2).Text, "끝");
    EXPECT_EQ(h.ctx->State.BackupLocalEventCount, 2);
    EXPECT_EQ(h.ctx->State.BackupLocalEvents[1].Name, "끝");
    EXPECT_TRUE(h.ctx->State.LocalEventsChanged);
    // No row is selected again between these deletions, so each one has to leave a selection for
    // the next.
    f.cmdDelete_Click();
    f.cmdDelete_Click();
    EXPECT_EQ(f.lvSET.Count(), 0);
    EXPECT_FALSE(f.cmdModify.Enabled());
    EXPECT_FALSE(f.cmdDelete.Enabled());
    EXPECT_FALSE(f.cmdCopy.Enabled());
  });
}

TEST_F(EventWindow, PasteRenamesATakenNameByTheLookupsRule) {
  // A fixed clock makes the pasted names predictable: 12 * 3600 + 34 * 60 + 56 = 45296 seconds
  // since midnight.
  h.doubles.LocalTime.time = {2026, 12, 13, 12, 34, 56};
  Open([this](frmSET& f) {
    f.TabStrip.SelectedIndex(1);
    f.TabStrip_Click();
    f.lvSET.SelectedIndex(2);
    f.cmdCopy_Click();
    f.TabStrip.UserSelect(2);
    f.cmdPaste_Click();
    const EditorState& s = h.ctx->State;
    ASSERT_EQ(s.BackupPublicEventCount, 3);
    EXPECT_EQ(s.BackupPublicEvents[2].Name, "이벤트#45296") << "Door is taken on the map tab";
    EXPECT_EQ(f.lvPublicSET.ListItems(3).Key, "K2");
    // The clock has not moved, so the timed name is itself taken now and a counter starting at 2
    // is added.
    f.cmdPaste_Click();
    EXPECT_EQ(s.BackupPublicEvents[3].Name, "이벤트#45296_2");
    f.cmdPaste_Click();
    EXPECT_EQ(s.BackupPublicEvents[4].Name, "이벤트#45296_3");
    EXPECT_TRUE(s.PublicEventsChanged);
    EXPECT_FALSE(s.LocalEventsChanged);
  });
  // Letter case alone makes no new name: the lookup could not tell them apart.
  EditorState& s = h.ctx->State;
  s.BackupLocalEvents = {{"START", "", ""}};
  s.BackupLocalEventCount = 1;
  s.BackupPublicEventCount = 0;
  Set().Events.Clipboard = {"Start", "", ""};
  // START already takes Start, so the paste falls back to the timed name. The seconds keep their
  // fraction.
  EXPECT_EQ(Set().Events.PasteName(1.5), "이벤트#1.5");
  EXPECT_EQ(TimedEventName(45296.73), "이벤트#45296.73");
}

TEST_F(EventWindow, PasteOnTheMapTabNeedsAMap) {
  h.ctx->State.MapOpen = false;
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([this](frmSET& f) {
    // Filled directly, so that the missing map is what stops the paste and not an empty clipboard.
    f.Events.Clipboard = {"새것", "", ""};
    f.TabStrip.SelectedIndex(1);
    f.TabStrip_Click();
    f.cmdPaste_Click();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "맵이 열리지 않았습니다");
    EXPECT_EQ(h.ctx->State.BackupLocalEventCount, 3);
    // No editor step is queued: the new event has to be refused before the script editor opens.
    f.cmdNew_Click();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "맵이 열리지 않았습니다");
  });
}

// The hour is written on a 12-hour clock with two digits: 15 becomes 03 in the afternoon, and 0
// becomes 12 in the morning.
TEST_F(EventWindow, NewScriptsBeginWithATimedComment) {
  EXPECT_EQ(NewScriptComment(2026, 3, 4, 15, 5, 9), "    ' -- 2026년 03월 04일 오후 03시 05분 09초 에 작성 시작 --");
  EXPECT_EQ(NewScriptComment(2026, 12, 31, 0, 30, 0), "    ' -- 2026년 12월 31일 오전 12시 30분 00초 에 작성 시작 --");
}

// Accept: answers x changed scopes.
struct AcceptCase {
  const char* name;
  bool public_changed, local_changed;
  // In the order asked, public before map. An unchanged scope asks nothing, so "only no" answers
  // the map question.
  std::vector<MsgAnswer> answers;
  bool public_committed, local_committed, stays_open;
  // Either none or two: one entry for the event selected on each tab, even when only the map's
  // changes are committed.
  int32_t history;  // entries added to SETHistory
  bool cancelled;
};

// Each scope is asked about and committed separately. "yes then cancel" keeps the public commit
// although the window stays open. After a Cancel to the public question the map question still
// comes; a Yes to it then commits nothing.
TEST_F(EventWindow, AcceptMatrix) {
  const AcceptCase cases[] = {
      {"nothing changed", false, false, {}, false, true, false, 0, false},
      {"yes yes", true, true, {MsgAnswer::Yes, MsgAnswer::Yes}, true, true, false, 2, false},
      {"public cancel", true, false, {MsgAnswer::Cancel}, false, false, true, 0, true},
      {"yes then cancel", true, true, {MsgAnswer::Yes, MsgAnswer::Cancel}, true, false, true, 0, true},
      {"cancel then yes", true, true, {MsgAnswer::Cancel, MsgAnswer::Yes}, false, false, true, 0, true},
      {"cancel then no", true, true, {MsgAnswer::Cancel, MsgAnswer::No}, false, false, false, 0, true},
      {"only no", false, true, {MsgAnswer::No}, false, false, false, 0, true},
      {"public no, map yes", true, true, {MsgAnswer::No, MsgAnswer::Yes}, false, true, false, 2, false},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorState& s = h.ctx->State;
    // A committed row leaves its renamed events in the live lists, so each row starts again from
    // one fresh event per scope.
    s.LocalEvents = {{"입구", "", ""}};
    s.LocalEventCount = 1;
    s.PublicEvents = {{"레벨업", "", ""}};
    s.PublicEventCount = 1;
    s.SETHistory = {};
    std::filesystem::remove(h.dir / "sethis.dat");  // the window reads the recent events as it opens
    s.MapChanged = false;
    // Removed so that finding the file afterwards proves this row wrote it.
    std::filesystem::remove(PublicFile());
    for (MsgAnswer a : c.answers) h.doubles.Boxes.Expect(a);
    Open([&](frmSET& f) {
      f.TabStrip.SelectedIndex(1);
      f.TabStrip_Click();
      f.lvSET.SelectedIndex(1);
      // Both tabs get a selected row, since the history takes an event from each.
      f.lvPublicSET.SelectedIndex(1);
      if (c.public_changed) {
        s.BackupPublicEvents[0].Name = "바뀜";
        // Changed(false) is the public scope's flag and Changed(true) the map's. Accept asks by
        // these flags, so an edit made directly in the backup list has to set one.
        f.Events.Changed(false) = true;
      }
      if (c.local_changed) {
        s.BackupLocalEvents[0].Name = "Changed";
        f.Events.Changed(true) = true;
      }
      f.cmdAccept_Click();
    });
    // No answer may be left over. This is what shows that the map question was still asked after a
    // Cancel.
    EXPECT_EQ(h.doubles.Boxes.Pending(), 0u);
    EXPECT_EQ(s.PublicEvents[0].Name == "바뀜", c.public_committed);
    EXPECT_EQ(std::filesystem::exists(PublicFile()), c.public_committed);
    // The "nothing changed" row counts as committed but has no new name to find, so both flags
    // must hold.
    EXPECT_EQ(s.LocalEvents[0].Name == "Changed", c.local_committed && c.local_changed);
    EXPECT_EQ(s.MapChanged, c.local_committed && c.local_changed) << "committed map events mark the map";
    EXPECT_EQ(left_open, c.stays_open);
    EXPECT_EQ(was_cancelled, c.cancelled);
    // Empty slots also sit in the history, so only the labelled ones are counted.
    const auto added = std::count_if(s.SETHistory.begin(), s.SETHistory.end(),
                                     [](const HistoryRecord& r) { return !r.Label.empty(); });
    EXPECT_EQ(added, c.history);
    if (c.history == 2) {
      EXPECT_EQ(s.SETHistory[0].MapFileName, "+전역+") << "the public pair first";
      EXPECT_EQ(s.SETHistory[1].MapFileName, "town.map");
    }
    if (c.public_committed) {
      // Read back from disk, since the check of the live list above says nothing about the file's
      // content.
      PublicEventTable table;
      ASSERT_TRUE(LoadPublicEvents(h.ctx->Game(), table));
      EXPECT_EQ(table.PublicEventCount, 1);
      EXPECT_EQ(table.PublicEvents[0].Name, "바뀜");
    }
  }
}

// The chosen event lies in the scope whose changes were turned down, so the Yes for the map does
// not rescue the choice. In the matrix the same two answers, given on the map tab, do return an
// event.
TEST_F(EventWindow, NoToThePublicQuestionOnThePublicTabChoosesNothing) {
  h.doubles.Boxes.Expect(MsgAnswer::No);
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  Open([](frmSET& f) {
    f.TabStrip.UserSelect(2);
    f.lvPublicSET.SelectedIndex(2);
    f.Events.Changed(false) = true;
    f.Events.Changed(true) = true;
    f.cmdAccept_Click();
    EXPECT_EQ(f.Tag, "-1");
  }, true);
  EXPECT_TRUE(was_cancelled);
}

TEST_F(EventWindow, EmptyPublicListWritesOneEmptyRecord) {
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  h.ctx->State.PublicEventCount = 0;
  Open([](frmSET& f) {
    // Without the flag accept would ask nothing and write no file.
    f.Events.Changed(false) = true;
    f.cmdAccept_Click();
  });
  const auto size = std::filesystem::file_size(PublicFile());
  EXPECT_EQ(size, 4u + 6u) << "the count 0 and one empty record";
}

TEST_F(EventWindow, AFailedPublicWriteKeepsEverythingAndTheWindow) {
  std::filesystem::create_directory(PublicFile());  // no file can be written there
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  // Answers the error box that follows the Yes.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([this](frmSET& f) {
    h.ctx->State.BackupPublicEvents[0].Name = "바뀜";
    f.Events.Changed(false) = true;
    f.cmdAccept_Click();
  });
  EXPECT_TRUE(left_open);
  // The live list still has the old name, so the file must be written before the backup list is
  // taken over.
  EXPECT_EQ(h.ctx->State.PublicEvents[0].Name, "레벨업");
  const auto& shown = h.doubles.Boxes.Shown().back();
  EXPECT_EQ(shown.icon, ui::MsgIcon::Critical);
  EXPECT_NE(shown.text.find("public.evt"), std::string::npos);
}

TEST_F(EventWindow, NewAcceptedAndYesWritesPublicEvt) {
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  // Handed to Open as `then`, which queues it behind the manager's own step.
  auto editor = [this] {
  ExpectEditor([](frmEditSET& e) {
    e.Form_Activate();
    EXPECT_EQ(e.Tag, "1");
    EXPECT_EQ(e.txtEventName.Text(), "새 이벤트");
    e.txtEventName.Text("인사");
    e.txtTrigger().SelStart(e.txtTrigger().Length());
    // The new script opens with a comment line. The leading line end puts the command on its own
    // line; without it the command would become part of that comment.
    e.txtTrigger().ReplaceSelection("\r\nCONVMSG 1, \"안녕\"");
    e.cmdAccept.UserClick();
  });
  };
  Open([](frmSET& f) {
    f.TabStrip.UserSelect(2);
    f.cmdNew_Click();
    ASSERT_EQ(f.lvPublicSET.Count(), 3);
    EXPECT_EQ(f.lvPublicSET.ListItems(3).Key, "K2");
    EXPECT_EQ(f.lvPublicSET.SelectedIndex(), 3);
    f.cmdAccept_Click();
  }, true, "", editor);
  // The new event is row 3 with key K2, and accept returns its index, 2.
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(is_public);
  PublicEventTable table;
  ASSERT_TRUE(LoadPublicEvents(h.ctx->Game(), table));
  ASSERT_EQ(table.PublicEventCount, 3);
  EXPECT_EQ(table.PublicEvents[2].Name, "인사");
  EXPECT_NE(table.PublicEvents[2].Script.find("CONVMSG 1, \"안녕\""), std::string::npos);
}

// The editor is cancelled, yet accept still asks about the public events: opening an event for
// modification is enough to count as a change.
TEST_F(EventWindow, ModifyCancelledStillAsksAndANamedEventOpensAtOnce) {
  auto editor = [this] {
  ExpectEditor([](frmEditSET& e) {
    EXPECT_EQ(e.Tag, "2");
    EXPECT_EQ(e.txtEventName.Text(), "Shared");
    EXPECT_EQ(e.txtEventDesc.Tag, "") << "a modified script is coloured at activation";
    e.cmdCancel.UserClick();
  });
  };
  h.doubles.Boxes.Expect(MsgAnswer::No);
  // No button opens the editor here. The name passed to SelectEvent does, and it also picks the
  // public tab, where Shared is found.
  Open([](frmSET& f) {
    EXPECT_EQ(f.TabStrip.SelectedIndex(), 2) << "the named event's scope";
    f.cmdAccept_Click();
  }, false, "Shared", editor);
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "전역 이벤트 설정이 수정되었습니다. 저장하시겠습니까?");
}

TEST_F(EventWindow, HeaderClicksSortAndFlip) {
  Open([](frmSET& f) {
    f.TabStrip.SelectedIndex(1);
    f.TabStrip_Click();
    f.ColumnClick(f.lvSET, 0);
    EXPECT_EQ(f.lvSET.ListItems(1).Text, "Door");
    // After sorting, a row's position no longer gives the event's index. Door is in row 1 but is
    // still event 1, as its key says.
    EXPECT_EQ(f.lvSET.ListItems(1).Key, "K1") << "keys stay with their events";
    // The direction flips even though another column is clicked. Descending by description puts 문
    // before 마지막 and the empty one last.
    f.ColumnClick(f.lvSET, 1);
    EXPECT_EQ(f.lvSET.ListItems(1).Text, "입구") << "descending by description";
  });
}

}  // namespace
}  // namespace velna::editor
