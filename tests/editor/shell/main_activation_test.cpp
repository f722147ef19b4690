// The main window's activation (first-start notices, the tip of the day once, the last map
// reopened, commands by MapOpen) and its tabs (panels, drag mode, NPC commands).
#include <gtest/gtest.h>

#include <QScreen>

#include <array>

#include "editor/shell/files/history_file.h"
#include "editor/shell/main_activation.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/pickers/frm_tip.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteMap;

std::string Setting(EditorHarness& h, const char* key) {
  // A key that was not stored reads as "(none)", which tells it apart from a stored empty text.
  const auto it = h.doubles.Settings.values.find({"Settings", key});
  return it == h.doubles.Settings.values.end() ? "(none)" : it->second;
}

// Closes the tip window as the author does: Esc, or the shortcut.
void AnswerTip(EditorHarness& h, const char* tag, bool keep_checked = true) {
  // Queue this before the command that opens the tip window. The tag has to be set before Hide, as
  // the code that showed the window acts on it afterwards: "NORMAL" only closes, "Direct" runs the
  // tip's command. With `keep_checked` the box stays as it was found; it is not ticked.
  h.doubles.Modal.Expect("frmTip", [tag, keep_checked](Form& f) {
    auto& tip = static_cast<frmTip&>(f);
    if (!keep_checked) tip.Check1.Value(0);
    tip.Tag = tag;
    tip.Hide();
  });
}

TEST(MainActivation, FirstStartShowsBothNoticesThenOneTipAndReopensTheLastMap) {
  EditorHarness h;
  WriteMap(h.dir, "town.map", "마을", 20, 15);
  std::array<HistoryRecord, 5> history{HistoryRecord{"마을", "town.map"}};
  ASSERT_TRUE(WriteHistoryFile(fs::GameFolder(h.dir.Path()), "historys.dat", history));
  // The harness starts with the notices seen and the tips turned off. Emptying the settings makes
  // this a first start, and the answers must be queued before Start, which activates the window.
  h.doubles.Settings.values.clear();
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  AnswerTip(h, "NORMAL");
  h.Start();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 2u);
  // `rfind` from position 0 gives 0 only when the text begins with these words, so the rest of the
  // notice may change freely.
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text.rfind("한국어 이외의 언어에서 벨르나를 실행할때의 문제점\r\n\r\n", 0), 0u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[1].text.rfind("Problem in running Velna on Non-Korean version", 0), 0u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[1].icon, ui::MsgIcon::Information);
  EXPECT_EQ(h.doubles.Modal.Shown(), std::vector<std::string>{"frmTip"}) << "once, though the reopen activates again";
  EXPECT_EQ(h.ctx->State.CurrentMapName, "town.map");
  EXPECT_TRUE(h.ctx->State.MapOpenAtActivate);
  EXPECT_EQ(Setting(h, "Notice_Unicode"), "Viewed");
  EXPECT_EQ(Setting(h, "Tip_Dialogue"), "Always");
  // The answer left "NORMAL" in the tag and the start put "OH" over it. A start that shows no tip
  // leaves the tag empty.
  EXPECT_EQ(h.ctx->Forms.Get<frmTip>().Tag, "OH");
  EXPECT_TRUE(h.Main().mnuEdit.Enabled());
  EXPECT_TRUE(h.ctx->State.MapLayer().Visible());

  // Later activations change nothing of this.
  h.Main().Form_Activate();
  EXPECT_EQ(h.doubles.Modal.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 2u);
}

// A settings file that cannot be stored does not remember the notices: they come once in a
// start all the same, however often the main window is activated again.
TEST(MainActivation, NoticesComeOncePerStartWhenTheSettingsCannotBeStored) {
  EditorHarness h;
  WriteMap(h.dir, "town.map", "마을", 20, 15);
  std::array<HistoryRecord, 5> history{HistoryRecord{"마을", "town.map"}};
  ASSERT_TRUE(WriteHistoryFile(fs::GameFolder(h.dir.Path()), "historys.dat", history));
  h.doubles.Settings.values.clear();
  // With writes refused, the setting cannot tell that the notices were shown, so the
  // once-per-start rule must hold without it. Only two answers are queued for the three
  // activations.
  h.doubles.Settings.refuse_writes = true;
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  AnswerTip(h, "NORMAL");
  h.Start();
  h.Main().Form_Activate();
  h.Main().Form_Activate();
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 2u) << "the Korean and the English notice, once each";
  EXPECT_EQ(Setting(h, "Notice_Unicode"), "(none)");
}

// Without a window manager nobody places a window: the tip and the registered maps open over
// the middle of the main window, as the notices do, not over its menus at (0,0).
TEST(MainActivation, TheTipAndTheMapsListOpenOverTheMiddleOfTheMainWindow) {
  EditorHarness h;
  // Both settings are put in before Start, so that it opens neither a notice nor a tip and the
  // windows below come only from the calls made here.
  h.doubles.Settings.values[{"Settings", "Tip_Dialogue"}] = "X";
  h.doubles.Settings.values[{"Settings", "Notice_Unicode"}] = "Viewed";
  h.Start();
  // A place away from the screen's corner, so that a window left at (0,0) would miss the middle by
  // far more than the 8 pixels allowed.
  h.Main().setGeometry(120, 90, 700, 500);
  QPoint tip_centre, maps_centre;
  // The place is read inside the answer, while the window is still shown, and kept for the compare
  // after the modal call has returned.
  h.doubles.Modal.Expect("frmTip", [&](Form& f) {
    tip_centre = f.frameGeometry().center();
    f.Hide();
  });
  ShowTipDialogue(*h.ctx);
  h.doubles.Modal.Expect("frmResistedMaps", [&](Form& f) {
    maps_centre = f.frameGeometry().center();
    f.Hide();
  });
  ChooseRegisteredMap(*h.ctx, "열기", "맵 열기");
  const QPoint middle = h.Main().frameGeometry().center();
  EXPECT_LE((tip_centre - middle).manhattanLength(), 8) << "within the frame a desktop may add";
  EXPECT_LE((maps_centre - middle).manhattanLength(), 8);

  // A main window at the screen's edge: the window stays whole on the screen.
  const QRect screen = h.Main().screen()->availableGeometry();
  // The window begins 100 pixels before the right edge and 80 above the bottom. Being 300 by 200,
  // its middle lies about 50 pixels past the right edge and 20 below the bottom, so centring alone
  // would put the list partly off the screen.
  h.Main().setGeometry(screen.right() - 100, screen.bottom() - 80, 300, 200);
  QRect maps_place;
  h.doubles.Modal.Expect("frmResistedMaps", [&](Form& f) {
    maps_place = f.frameGeometry();
    f.Hide();
  });
  ChooseRegisteredMap(*h.ctx, "열기", "맵 열기");
  EXPECT_TRUE(screen.contains(maps_place)) << maps_place.x() << "," << maps_place.y();
}

TEST(MainActivation, WithoutAMapTheCommandsWaitAndTipsTurnedOffStayOff) {
  EditorHarness h;
  h.Start();
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
  EXPECT_TRUE(h.doubles.Modal.Shown().empty());
  // The box mirrors the setting even though the tip was not shown.
  EXPECT_EQ(h.ctx->Forms.Get<frmTip>().Check1.Value(), 0);
  EXPECT_TRUE(h.ctx->Forms.Get<frmTip>().Tag.empty());
  EXPECT_FALSE(h.ctx->State.MapOpenAtActivate);
  for (MenuItem* m : {&h.Main().mnuEdit, &h.Main().mnuView, &h.Main().mnuEvent, &h.Main().mnuChar,
                      h.Main().mnuSingleRun, h.Main().mnuAreaSelect, h.Main().mnuSelectAll})
    EXPECT_FALSE(m->Enabled()) << m->Name;
  EXPECT_FALSE(h.Main().cmbCurrentLayer.Enabled());
  EXPECT_FALSE(h.Main().MapChipToolbar.Button("tbrBrush")->Enabled());

  // The help menu's tip command still shows it; checking the box there turns it on.
  h.doubles.Modal.Expect("frmTip", [](Form& f) {
    auto& tip = static_cast<frmTip&>(f);
    tip.Check1.Value(1);
    // "NORMAL" closes without running a tip's command, so only the ticked box has an effect here.
    tip.Tag = "NORMAL";
    tip.Hide();
  });
  h.Main().mnuTips->RunClick();
  EXPECT_EQ(Setting(h, "Tip_Dialogue"), "Always");
}

TEST(MainActivation, TheTipsShortcutRunsItsCommandAfterTheWindowCloses) {
  EditorHarness h;
  h.Start();
  EditorState& s = h.ctx->State;
  s.Tips.assign(2, TipRecord{});
  // Only the second tip has a command, and 15 is the number that runs the open-map menu item, as
  // the count below shows.
  s.Tips[1].LinkCommand = 15;
  s.LastTipCount = 1;
  int opened = 0;
  // The counter takes the place of the menu item's own click, so a run is seen without the map
  // list opening.
  h.Main().mnuOpenMap->Click = [&] { ++opened; };
  AnswerTip(h, "NORMAL");
  ShowTipDialogue(*h.ctx);
  EXPECT_EQ(opened, 0) << "Esc runs nothing";
  // The box is unticked in the same answer: one closing both runs the command and stores "X",
  // which turns the tips off.
  AnswerTip(h, "Direct", false);
  ShowTipDialogue(*h.ctx);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Setting(h, "Tip_Dialogue"), "X");
  // Numbers without a command are passed over. 0 matters most, as it is the link of a tip that
  // names none.
  for (uint8_t none : {0, 19, 255}) RunTipLinkCommand(*h.ctx, none);
  EXPECT_EQ(opened, 1);
}

TEST(MainActivation, TheCountShowsInFiveDigits) {
  EditorHarness h;
  h.Start();
  frmTip& tip = h.ctx->Forms.Get<frmTip>();
  // Joins the five labels from the ten-thousands down. It reads them anew at each call, so it must
  // be called after the window was shown with the new count.
  const auto digits = [&] {
    return tip.lblCount10000.Caption() + tip.lbl1000.Caption() + tip.lbl100.Caption() + tip.lbl10.Caption() +
           tip.lbl1.Caption();
  };
  // The count is set before the window is shown, since the labels are filled on showing. 7 gives
  // "00007", with zeros in the unused places.
  h.ctx->State.TotalCount = 7;
  AnswerTip(h, "NORMAL");
  ShowTipDialogue(*h.ctx);
  EXPECT_EQ(digits(), "00007");
  h.ctx->State.TotalCount = 12345;
  AnswerTip(h, "NORMAL");
  ShowTipDialogue(*h.ctx);
  EXPECT_EQ(digits(), "12345");
}

TEST(MainTabs, EachTabSetsTheDragModeAndItsCommands) {
  EditorHarness h;
  WriteMap(h.dir, "town.map", "마을", 20, 15);
  h.Start();
  h.Main().mnuOpenMap->Click = nullptr;
  ASSERT_TRUE(h.ctx->Calls.frmMain_Form_Activate);
  frmMain& f = h.Main();
  clsLayer5& map = h.ctx->State.MapLayer();
  // On the first tab the drag mode follows the tool: 0 gives 1, 1 gives 0 and 2 gives 255. The
  // template tab starts from tool 1 but ends with drag mode 1, as tool 0 does. The NPC tab gives
  // 255 even with tool 0.
  struct Row {
    int32_t tab;
    uint8_t tool;
    uint8_t drag;
    bool chip_attribute, npc_commands;
  } const rows[] = {
      {1, 0, 1, true, false},   {1, 1, 0, true, false}, {1, 2, 255, true, false},
      {2, 1, 1, false, false},  // the template tab chooses the brush
      {3, 0, 255, true, true},
  };
  for (const Row& r : rows) {
    // Tool and tab are both set before the click handler is called, because the drag mode it sets
    // depends on the two together.
    h.ctx->State.CurrentTool = r.tool;
    f.TabStrip.SelectedIndex(r.tab);
    TabStrip_Click(*h.ctx);
    EXPECT_EQ(map.DragAllow(), r.drag) << r.tab << "/" << int{r.tool};
    EXPECT_EQ(f.mnuMapChipAttribute->Enabled(), r.chip_attribute) << r.tab;
    // (mnuEditNPC then follows the NPC selection.)
    for (MenuItem* m : {f.mnuNewNPC, f.mnuNPCAttribute, f.mnuInstantEdit, f.mnuInstantCasting})
      EXPECT_EQ(m->Enabled(), r.npc_commands) << r.tab << " " << m->Name;
    // Each of these three panels belongs to one tab, so a switch must hide the panel of the tab
    // left as well as show the new one.
    EXPECT_EQ(f.tvTempletes.Visible(), r.tab == 2);
    EXPECT_EQ(f.tvNPC.Visible(), r.tab == 3);
    EXPECT_EQ(f.MapChipToolbar.Visible(), r.tab == 1);
  }
  EXPECT_EQ(h.ctx->State.CurrentTool, 0) << "the template tab took the brush";
}

}  // namespace
}  // namespace velna::editor
