// The insert buttons of the script editor, each with a pick, a cancel and a picker that is
// open already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/database/frm_counters.h"
#include "editor/scripteditor/fake_script_box.h"
#include "editor/scripteditor/frm_browse_trigger.h"
#include "editor/scripteditor/frm_edit_set.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/frm_sheet_pickers.h"
#include "editor/shell/windows/frm_database_lists.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// Fixture shared by the insert tests. The script editor form writes into a fake box, and the
// pickers it opens are answered by steps scripted on the harness, so a test only clicks a button
// and then reads the box's text.
struct Inserts : ::testing::Test {
  Inserts() {
    // A file of each kind for the sound buttons' pickers.
    for (const char* name : {"sounds/town.mid", "sounds/field.mp3", "sounds/door.wav"}) h.dir.Write(name, "x");
    h.Start();
    e().UseScriptBox(box);
    box.SetText("A B");
    // "B" selected: every insert replaces it.
    box.SelStart(2);
    box.SelLength(1);
  }
  // Looks the form up on each call. The tests count on getting the same form that was given the
  // box in the constructor.
  frmEditSET& e() { return h.ctx->Forms.Get<frmEditSET>(); }
  // A picker step that sets the window's answer and hides it.
  void Answer(const std::string& form, const std::string& tag) {
    // The step runs later, when a click opens the window, so the lambda holds its own copy of the
    // tag.
    h.doubles.Modal.Expect(form, [tag](Form& f) {
      f.Tag = tag;
      f.Hide();
    });
  }
  testing::EditorHarness h;
  FakeScriptBox box;
};

TEST_F(Inserts, SoundFilesSkillsItemsAndFaces) {
  struct Case {
    CommandButton& button;
    const char* form;
    const char* tag;
    const char* text;  // "" nothing inserted
  };
  frmEditSET& f = e();
  // The picked name replaces "B" with a blank and quotes of its own, so "A " plus " \"town.mid\""
  // shows two blanks. Quotes inside a name go in unchanged, and a face number gets none. A cancel
  // is "-1" for sound files, "999" for skills and items and an empty tag for faces, where "0" is a
  // real pick.
  const Case cases[] = {
      {f.cmdInsertMIDI, "frmOpenMidAndWav", "town.mid", "A  \"town.mid\""},
      {f.cmdInsertMP3, "frmOpenMidAndWav", "-1", ""},
      {f.cmdInsertWave, "frmOpenMidAndWav", "door \"x\".wav", "A  \"door \"x\".wav\""},
      {f.cmdInsertSkill, "frmSkill", "불꽃", "A  \"불꽃\""},
      {f.cmdInsertSkill, "frmSkill", "999", ""},
      {f.cmdInsrtItem, "frmItem", "물약", "A  \"물약\""},
      {f.cmdInsrtItem, "frmItem", "999", ""},
      {f.cmdInsertFace, "frmFaces", "0", "A  0"},
      {f.cmdInsertFace, "frmFaces", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button.Name) + " " + c.tag);
    // A pick in the row before has replaced the text, so it and the selection are set anew.
    box.SetText("A B");
    box.SelStart(2);
    box.SelLength(1);
    Answer(c.form, c.tag);
    c.button.UserClick();
    EXPECT_EQ(box.Text(), *c.text ? c.text : "A B");
    // Without this a cancel row would also pass if the button opened no window at all.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
  }
  // The last sound row to open this picker was the wave one, and its caption is still there.
  EXPECT_EQ(h.ctx->Forms.Get<frmOpenMidAndWav>().Caption(), "웨이브 파일을 선택해 주십시오");
}

// Each sound button opens the picker on its own kind, a game folder holding all three, and
// so does a refresh in it; the pick is the one inserted.
TEST_F(Inserts, EachSoundButtonListsItsOwnKindAlsoAfterARefresh) {
  // With the constructor's files each kind now has two. The upper case .MID must be listed with
  // the others.
  for (const char* name : {"sounds/cave.MID", "sounds/boss.mp3", "sounds/step.wav"}) h.dir.Write(name, "x");
  struct Case {
    CommandButton& button;
    const char* caption;
    std::vector<std::string> rows;
    const char* text;
  };
  frmEditSET& f = e();
  const Case cases[] = {
      {f.cmdInsertMIDI, "미디 파일을 선택해 주십시오", {"cave.MID", "town.mid"}, "A  \"town.mid\""},
      {f.cmdInsertMP3, "MP3 파일을 선택해 주십시오", {"boss.mp3", "field.mp3"}, "A  \"field.mp3\""},
      {f.cmdInsertWave, "웨이브 파일을 선택해 주십시오", {"door.wav", "step.wav"}, "A  \"step.wav\""},
  };
  const auto rows = [](const ListView& list) {
    std::vector<std::string> out;
    for (const auto& row : list.All()) out.push_back(row.Text);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    box.SetText("A B");
    box.SelStart(2);
    box.SelLength(1);
    std::vector<std::string> shown, refreshed;
    std::string caption;
    h.doubles.Modal.Expect("frmOpenMidAndWav", [&](Form& form) {
      auto& w = static_cast<frmOpenMidAndWav&>(form);
      // The rows are copied out before and after the refresh, as both lists have to be compared
      // once the window is done.
      caption = w.Caption();
      shown = rows(w.lvFilesList);
      w.cmdRefresh.UserClick();
      refreshed = rows(w.lvFilesList);
      // Rows count from 1, so 2 picks "town.mid" out of "cave.MID" and "town.mid".
      w.lvFilesList.SelectedIndex(2);
      w.cmdAccept.UserClick();
    });
    c.button.UserClick();
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(shown, c.rows);
    EXPECT_EQ(refreshed, c.rows);
    EXPECT_EQ(box.Text(), c.text);
  }
}

TEST_F(Inserts, ASkillOrItemListOnScreenCannotPickAgain) {
  // The list is on screen already, so the click must lead to a message box. No picker step is
  // scripted here.
  h.ctx->Forms.Get<frmSkill>().Show();
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  e().cmdInsertSkill.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text,
            "스킬 등록정보창에서 연 이벤트창에서 다시 스킬 등록정보창을 열 수 없습니다.\r\n다른 경로로 다시 시도해 주십시오");
  // Hidden again so that only the item list is open in the second half.
  h.ctx->Forms.Get<frmSkill>().Hide();
  h.ctx->Forms.Get<frmItem>().Show();
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  e().cmdInsrtItem.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("아이템 등록정보창에서", 0), 0u);
  h.ctx->Forms.Get<frmItem>().Hide();
  EXPECT_EQ(box.Text(), "A B");
}

TEST_F(Inserts, CountersTakeTheirScopeLetter) {
  struct Case {
    int32_t tab;
    const char* tag;
    const char* text;
  };
  // The tab gives the letter and the tag the number: tab 2 with "511" becomes P511, tab 1 with "0"
  // becomes L0. A tag of "-1" is a cancel.
  const Case cases[] = {{2, "511", "A P511"}, {1, "0", "A L0"}, {1, "-1", "A B"}};
  for (const Case& c : cases) {
    box.SetText("A B");
    box.SelStart(2);
    box.SelLength(1);
    h.doubles.Modal.Expect("frmCounters", [c](Form& form) {
      auto& f = static_cast<frmCounters&>(form);
      f.TabStrip.SelectedIndex(c.tab);
      f.Tag = c.tag;
      f.Hide();
    });
    e().cmdInsertCounter.UserClick();
    EXPECT_EQ(box.Text(), c.text);
  }
}

TEST_F(Inserts, PositionsAndNpcsComeFromThePositionPicker) {
  EditorState& s = h.ctx->State;
  struct Asked {
    std::string map;
    // Stays -1 until the picker is called, which shows below that no call was made.
    int32_t mode = -1;
    bool skip = false;
  } asked;
  bool pick = true;
  h.ctx->Calls.SelectMapPosition = [&](EditorContext&, Form*, std::string& map, int32_t& x, int32_t& y, int32_t mode,
                                       bool skip, int32_t&, int32_t&) {
    // Noted before the cancel check, so a cancelled call is recorded too.
    asked = {map, mode, skip};
    if (!pick) return false;
    // With skip set the caller's map name is left as it came in.
    if (!skip) map = "cave.map";
    x = mode == 4 ? 2 : 12;
    y = mode == 4 ? 2 : 7;
    return true;
  };
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  e().cmdInsertMapPos.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "맵이 열리지 않았습니다");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  e().cmdInsertNPC.UserClick();
  EXPECT_EQ(asked.mode, -1) << "no picker without a map";

  s.MapOpen = true;
  s.CurrentMapName = "town.map";
  // The name expected below is that of index 1; index 0 keeps its default values.
  s.NPCs = {NPCRecord{}, NPCRecord{}};
  s.NPCs[1].Name = "촌장 \"김\"";
  s.NPCCount = 2;
  // From here the box is not reset, so each insert lands behind the one before. The first replaces
  // "B" with ",12,7", the next adds a blank, the quoted map and the position, and the last the
  // quoted NPC name.
  e().cmdInsertMapPos.UserClick();
  EXPECT_EQ(box.Text(), "A ,12,7");
  EXPECT_EQ(asked.map, "town.map");
  EXPECT_TRUE(asked.skip);
  e().cmdInsertPos.UserClick();
  EXPECT_EQ(box.Text(), "A ,12,7 \"cave.map\",12,7");
  EXPECT_FALSE(asked.skip) << "another map is chosen first";
  e().cmdInsertNPC.UserClick();
  EXPECT_EQ(box.Text(), "A ,12,7 \"cave.map\",12,7\"촌장 \"김\"\"");
  EXPECT_EQ(asked.mode, 4);
  pick = false;
  e().cmdInsertPos.UserClick();
  EXPECT_EQ(box.Text(), "A ,12,7 \"cave.map\",12,7\"촌장 \"김\"\"");
}

TEST_F(Inserts, BrowserAnswersLoseTheirFunctionMark) {
  // A leading $ or # is dropped, a leading ? stays, and an empty key inserts nothing.
  const struct {
    const char* key;
    const char* text;
  } cases[] = {{"$CONVMSG", "A CONVMSG"}, {"#X", "A X"}, {"?X", "A ?X"}, {"", "A B"}};
  for (const auto& c : cases) {
    box.SetText("A B");
    box.SelStart(2);
    box.SelLength(1);
    Answer("frmBrowseTrigger", c.key);
    e().cmdInsertTrigger.UserClick();
    EXPECT_EQ(box.Text(), c.text);
  }
}

}  // namespace
}  // namespace velna::editor
