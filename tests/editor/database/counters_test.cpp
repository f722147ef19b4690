// The counter names window: renames, the accept questions and their outcomes, the picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "editor/database/frm_counters.h"
#include "editor/shell/pickers/event_pickers.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// Starts each test with an open, unchanged map whose name the local caption shows, and with
// default local names, so that a test's own renames are the only differences.
struct Counters : ::testing::Test {
  Counters() {
    h.Start();
    h.ctx->State.MapOpen = true;
    h.ctx->State.CurrentMapName = "first.map";
    h.ctx->State.MapChanged = false;
    // As opening a map names them.
    for (int i = 0; i < kLocalCounterCount; ++i)
      h.ctx->State.LocalCounterNames[static_cast<size_t>(i)] = DefaultLocalCounterName(i);
  }
  // The list's Tag carries the mode and the accept button's Tag the caption's title, so both are
  // set before the window is shown and activated. The window's own Tag is its result: "-1" stands
  // unless an accept puts a counter number there. Each call hands out the same window object, so a
  // reference from an earlier call stays good.
  frmCounters& Open(const std::string& mode = "MODIFY", const std::string& title = "카운터 등록정보") {
    frmCounters& f = h.ctx->Forms.Get<frmCounters>();
    f.lvCounters.Tag = mode;
    f.cmdAccept.Tag = title;
    f.Tag = "-1";
    f.Show();
    f.Form_Activate();
    return f;
  }
  // Plays a label edit in the control's place: the handler is asked first, and the row takes the
  // new text only if it did not cancel. Rows count from 1 and the name arrays from 0, so row 3 is
  // counter 2.
  static void Rename(ListView& list, frmCounters& f, int32_t row, std::string name) {
    bool cancel = false;
    if (&list == &f.lvCounters)
      f.lvCounters_AfterLabelEdit(row, name, cancel);
    else
      f.lvPublicCounters_AfterLabelEdit(row, name, cancel);
    if (!cancel) list.ListItems(row).Text = name;
  }
  testing::EditorHarness h;
};

TEST_F(Counters, LoadActivateAndCaptions) {
  // Counter 6 is row 7. Icon 2 is expected for a name of its own, icon 1 for a default one such as
  // row 301, counter 300.
  h.ctx->State.LocalCounterNames[6] = "문 열림";
  frmCounters& f = Open();
  ASSERT_EQ(f.lvCounters.Count(), 32);
  ASSERT_EQ(f.lvPublicCounters.Count(), 512);
  EXPECT_EQ(f.TabStrip.Count(), 2) << "two tabs: no R counters";
  EXPECT_EQ(f.lvCounters.ListItems(7).Text, "문 열림");
  EXPECT_EQ(f.lvCounters.ListItems(7).SmallIcon, 2);
  EXPECT_EQ(f.lvPublicCounters.ListItems(301).Text, "300번 카운터");
  EXPECT_EQ(f.lvPublicCounters.ListItems(301).SmallIcon, 1);
  EXPECT_EQ(f.lvCounters.ColumnHeaders, (std::vector<std::string>{"이름", "설명"}));
  EXPECT_EQ(f.Caption(), "카운터 등록정보 [지역] -『first.map』");
  f.TabStrip.UserSelect(2);
  EXPECT_EQ(f.Caption(), "카운터 등록정보 [전역]");
  EXPECT_FALSE(f.lvCounters.Visible());
  EXPECT_TRUE(f.lvPublicCounters.Visible());
  f.TabStrip.UserSelect(1);
  f.cmdCancel.UserClick();
}

TEST_F(Counters, RenamesRefuseBlankNamesAndKeepBlanksAroundOthers) {
  frmCounters& f = Open();
  Rename(f.lvCounters, f, 3, "   ");
  // A refused rename leaves the old text and does not count as a change.
  EXPECT_EQ(f.lvCounters.ListItems(3).Text, "2번 카운터");
  EXPECT_FALSE(f.LocalNamesChanged);
  Rename(f.lvCounters, f, 3, " 열쇠 ");
  // The edit goes into the window's own copy; the State keeps the old name, as the check after the
  // cancel shows.
  EXPECT_EQ(f.EditLocalNames[2], " 열쇠 ");
  EXPECT_TRUE(f.LocalNamesChanged);
  EXPECT_FALSE(f.GlobalNamesChanged);
  f.cmdCancel.UserClick();
  EXPECT_EQ(f.Tag, "-1");
  EXPECT_EQ(h.ctx->State.LocalCounterNames[2], "2번 카운터");
  Open();
  EXPECT_EQ(f.lvCounters.ListItems(3).Text, "2번 카운터") << "the edits are gone at the next opening";
  EXPECT_FALSE(f.LocalNamesChanged);
  f.cmdCancel.UserClick();
}

// The global question comes first, then the local one. A local No closes the window without a
// result, even after a global Cancel. A local Yes is taken unless the global answer was Cancel,
// which keeps the window open. A local Cancel keeps it open too, but a global Yes before it has
// already written the file.
TEST_F(Counters, AcceptOutcomes) {
  // nullopt: the question is not asked (nothing of that scope renamed).
  const struct {
    std::optional<MsgAnswer> global, local;
    // In order: counters.dat is written, the local names reach the State, the window closes, and
    // its Tag gets the selected counter.
    bool written, local_taken, closes, tag_set;
  } cases[] = {
      {{}, {}, false, true, true, true},
      {MsgAnswer::Yes, {}, true, true, true, true},
      {MsgAnswer::No, {}, false, false, true, false},
      {MsgAnswer::Cancel, {}, false, false, false, false},
      {{}, MsgAnswer::Yes, false, true, true, true},
      {{}, MsgAnswer::No, false, false, true, false},
      {MsgAnswer::Yes, MsgAnswer::Yes, true, true, true, true},
      {MsgAnswer::Yes, MsgAnswer::No, true, false, true, false},
      {MsgAnswer::No, MsgAnswer::Yes, false, true, true, true},
      {MsgAnswer::No, MsgAnswer::No, false, false, true, false},
      {MsgAnswer::Cancel, MsgAnswer::Yes, false, false, false, false},
      {MsgAnswer::Cancel, MsgAnswer::No, false, false, true, false},
      {MsgAnswer::Yes, MsgAnswer::Cancel, true, false, false, false},
      {MsgAnswer::No, MsgAnswer::Cancel, false, false, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(++n);
    // All cases share one harness, so the file, both names and the map mark are put back; a file
    // left by an earlier case would pass for one written by this one.
    std::filesystem::remove(h.dir.Path() / "counters.dat");
    EditorState& s = h.ctx->State;
    s.GlobalCounterNames[2] = "2번 카운터";
    s.LocalCounterNames[4] = "4번 카운터";
    s.MapChanged = false;
    frmCounters& f = Open();
    // Row 8 is counter 7, the "7" expected in Tag when the accept gives a result.
    f.lvCounters.SelectedIndex(8);
    if (c.global) Rename(f.lvPublicCounters, f, 3, "열쇠");
    if (c.local) Rename(f.lvCounters, f, 5, "문");
    if (c.global) h.doubles.Boxes.Expect(*c.global);
    if (c.local) h.doubles.Boxes.Expect(*c.local);
    // Shown() still holds the boxes of earlier cases, so this case's boxes start at this index.
    const size_t boxes = h.doubles.Boxes.Shown().size();
    f.cmdAccept.UserClick();
    // No answer left over means that each expected question was asked.
    EXPECT_EQ(h.doubles.Boxes.Pending(), 0u);
    const auto& shown = h.doubles.Boxes.Shown();
    ASSERT_EQ(shown.size() - boxes,
              static_cast<size_t>(c.global.has_value()) + static_cast<size_t>(c.local.has_value()));
    if (c.global) {
      EXPECT_EQ(shown[boxes].text, "전역 카운터 이름이 수정되었습니다. 저장하시겠습니까?");
      EXPECT_EQ(shown[boxes].buttons, ui::MsgButtons::YesNoCancel);
      EXPECT_EQ(shown[boxes].icon, ui::MsgIcon::Question);
      EXPECT_EQ(shown[boxes].title, "Kestrovane Games Velna");
    }
    if (c.local) {
      EXPECT_EQ(shown.back().text, "지역 카운터 이름이 수정되었습니다. 저장하시겠습니까?");
    }
    EXPECT_EQ(std::filesystem::exists(h.dir.Path() / "counters.dat"), c.written);
    EXPECT_EQ(s.GlobalCounterNames[2], c.written ? "열쇠" : "2번 카운터");
    // local_taken is also true in rows without a local rename, where the default name must stay,
    // hence the test of c.local.
    EXPECT_EQ(s.LocalCounterNames[4], c.local && c.local_taken ? "문" : "4번 카운터");
    EXPECT_EQ(s.MapChanged, c.local.has_value() && c.local_taken) << "accepted local renames mark the map";
    EXPECT_EQ(f.Visible(), !c.closes);
    if (c.closes) {
      EXPECT_EQ(f.Tag, c.tag_set ? "7" : "-1");
    }
    // A window left open is cancelled so that the next case starts with a fresh opening.
    if (!c.closes) f.cmdCancel.UserClick();
  }
}

TEST_F(Counters, CountersFileBytesAndAFailedWrite) {
  frmCounters& f = Open();
  Rename(f.lvPublicCounters, f, 3, "열쇠");
  // counters.dat cannot be replaced: a box names it, the window and the edit stay.
  std::filesystem::create_directory(h.dir.Path() / "counters.dat");
  // Yes answers the save question, Ok the box about the failed write.
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  f.cmdAccept.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "다음 파일을 저장하지 못했습니다.\r\n\r\ncounters.dat");
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.EditGlobalNames[2], "열쇠");
  EXPECT_EQ(h.ctx->State.GlobalCounterNames[2], "2번 카운터");

  // With the directory gone, the same window accepts again without a new rename: the edit is still
  // pending, so the question comes back.
  std::filesystem::remove(h.dir.Path() / "counters.dat");
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  f.cmdAccept.UserClick();
  EXPECT_FALSE(f.Visible());
  // 512 counted strings "N번 카운터" (N's digits + 9 bytes in CP949: 7,058 bytes in all), but
  // counter 2 is "열쇠" (4 bytes for 10).
  const auto bytes = h.dir.Read("counters.dat");
  // The 7,058 bytes count a two-byte length before each string: 1,426 digits + 512 * 9 + 512 * 2.
  // The shorter name takes off 6.
  EXPECT_EQ(bytes.size(), 7052u);
  // Lengths are stored low byte first. "0번 카운터" has 10 bytes, so counter 0 fills bytes 0 to 11,
  // counter 1 has its length at 12 and its text at 14 to 23, and counter 2 follows at 24 and 26.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2)), (std::vector<uint8_t>{10, 0}));
  const std::string second = *text::ToCp949("1번 카운터");
  // The explicit size 2 keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 14), std::string("\x0a\x00", 2));
  EXPECT_EQ(std::string(bytes.begin() + 14, bytes.begin() + 24), second);
  EXPECT_EQ(std::string(bytes.begin() + 24, bytes.begin() + 26), std::string("\x04\x00", 2));
  EXPECT_EQ(std::string(bytes.begin() + 26, bytes.begin() + 30), *text::ToCp949("열쇠"));

  Open();
  f.cmdAccept.UserClick();
  EXPECT_FALSE(f.Visible()) << "after a saved rename the next accept asks nothing";
}

TEST_F(Counters, SelectModePicksByDoubleClick) {
  // Queued before the call, because the window is modal: SelectCounter returns only after this
  // function has played the user's part.
  h.doubles.Modal.Expect("frmCounters", [](Form& form) {
    auto& f = static_cast<frmCounters&>(form);
    f.Form_Activate();
    f.TabStrip.UserSelect(1);
    f.lvCounters.UserDblClick(8);
  });
  // Starts as true, so the false expected below must come from SelectCounter.
  bool cancelled = true;
  uint8_t scope = 0;
  // Row 8 comes back as counter 7, and scope tells which list it is from: 1 for local, 2 for
  // global.
  EXPECT_EQ(SelectCounter(*h.ctx, "삽입할 카운터를 선택하십시오", true, cancelled, scope), 7);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(scope, 1);
  h.doubles.Modal.Expect("frmCounters", [](Form& form) {
    auto& f = static_cast<frmCounters&>(form);
    f.Form_Activate();
    f.TabStrip.UserSelect(2);
    f.lvPublicCounters.UserDblClick(301);
  });
  EXPECT_EQ(SelectCounter(*h.ctx, "삽입할 카운터를 선택하십시오", true, cancelled, scope), 300);
  EXPECT_EQ(scope, 2);
  // In modify mode a double-click chooses nothing.
  frmCounters& f = Open("MODIFY");
  f.lvPublicCounters.UserDblClick(5);
  EXPECT_TRUE(f.Visible());
  f.cmdCancel.UserClick();
}

TEST_F(Counters, FindAndKeys) {
  frmCounters& f = Open();
  f.TabStrip.UserSelect(2);
  Rename(f.lvPublicCounters, f, 41, "Gate open");
  Rename(f.lvPublicCounters, f, 42, "Gateway");
  // Only "Gate open" holds "gate" as a word of its own; "Gateway" merely begins with it.
  f.txtFind.UserText("gate");
  f.Find();
  EXPECT_EQ(f.lvPublicCounters.SelectedIndex(), 41) << "a whole word, letter case aside";
  f.txtFind.UserText("없는 이름");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  f.Find();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "카운터를 찾을 수 없습니다 :『없는 이름』");
  EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Exclamation);
  // A search without a hit leaves the typed text in place.
  EXPECT_EQ(f.txtFind.Text(), "없는 이름");

  // Esc while the local list has the focus does not close the window.
  f.TabStrip.UserSelect(1);
  // The focus handlers are called by hand; the second Esc closes the window only because the list
  // has lost the focus before it.
  f.lvCounters_GotFocus();
  int16_t key = input::vk::Escape;
  f.Form_KeyDown(key, 0);
  EXPECT_TRUE(f.Visible());
  f.lvCounters_LostFocus();
  // Set again in case the handler changed the variable it was given.
  key = input::vk::Escape;
  f.Form_KeyDown(key, 0);
  EXPECT_FALSE(f.Visible());
  // Closing with Esc gives the same result as the cancel button.
  EXPECT_EQ(f.Tag, "-1");
}

}  // namespace
}  // namespace velna::editor
