// The shared pickers, the help, the tips and the about box on the bundled demo game, each
// opener answered by the scripted author.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "editor/shell/char_images.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/frm_about.h"
#include "editor/shell/pickers/frm_char_image.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/frm_tip.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/windows/frm_database_lists.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/script/help_files.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/demo_game_suite.h"
#include "tests/editor/editor_fixture.h"
#include "tools/demo/demo_game.h"

namespace velna::editor {
namespace {

// Starts the whole editor on the demo game and drives its shared windows from a script. A test
// first queues its part with Answer, then calls the opener; the modal double runs that part in
// place of a person, and the opener returns once the window is hidden. What the part did to the
// window comes back as the opener's result, while the doubles keep the boxes, sounds and settings
// for later checks. A part must therefore be queued before the call that opens its window.
struct DemoOpeners : DemoGameSuite {
  DemoOpeners() {
    ctx = std::make_unique<EditorContext>(doubles.Services(), dir->Path());
    // Attached before EditorMain so that start-up messages land in the log too; the last test
    // searches the whole text.
    ctx->LogStream = &log;
    EditorMain(*ctx);
  }
  // The context goes first, while the doubles and the log it was given still exist.
  ~DemoOpeners() override { ctx.reset(); }
  // The author answers the named window: `play` acts on it, then it must be hidden.
  template <class F>
  void Answer(const char* form, std::function<void(F&)> play) {
    // The cast is unchecked, so `F` has to be the class of the window called `form`. `play` is
    // captured by copy because it runs later, inside the opener.
    doubles.Modal.Expect(form, [play](Form& f) { play(static_cast<F&>(f)); });
  }
  static void Key(Form& f, int16_t code) { f.Form_KeyDown(code, 0); }

  EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<EditorContext> ctx;
};

TEST_F(DemoOpeners, SheetCharacterSkillAndItemPickers) {
  using Pick = int32_t (*)(EditorContext&, std::string_view);
  const std::pair<const char*, Pick> sheets[] = {
      {"frmFaces", &PickFace}, {"frmItemImages", &PickItemImage}, {"frmItemIcons", &PickItemIcon},
      {"frmSkillImages", &PickSkillImage}};
  for (const auto& [form, pick] : sheets) {
    Answer<Form>(form, [](Form& f) {
      // The sheet pickers hand their answer over as text in Tag: "3" has to come back as the
      // number 3.
      f.Tag = "3";
      f.Hide();
    });
    EXPECT_EQ(pick(*ctx, "그림을 고르세요"), 3) << form;
  }
  Answer<frmCharImage>("frmCharImage", [](frmCharImage& f) {
    f.Form_Activate();  // as the window comes up
    f.Accept();
  });
  bool cancelled = false;
  EXPECT_GE(ChooseCharImage(*ctx, "캐릭터 이미지", true, cancelled), 0);
  EXPECT_FALSE(cancelled);

  ASSERT_GT(ctx->State.SkillCount, 0);
  Answer<frmSkill>("frmSkill", [](frmSkill& f) {
    // List rows count from one and the records from zero, so row 1 is Skills[0].
    f.lvSkillsList.UserSelect(1);
    f.cmdAccept.UserClick();
  });
  // Starts at the wrong value, so the check below shows that the opener clears it.
  cancelled = true;
  EXPECT_EQ(FillSkillPickerList(*ctx, "스킬을 고르세요", true, false, cancelled), ctx->State.Skills[0].Name);
  EXPECT_FALSE(cancelled);
  ASSERT_GT(ctx->State.ItemCount, 0);
  Answer<frmItem>("frmItem", [](frmItem& f) {
    f.lvItemsList.UserSelect(1);
    f.cmdAccept.UserClick();
  });
  EXPECT_EQ(FillItemPickerList(*ctx, "아이템을 고르세요", true), ctx->State.Items[0].Name);
  // Nothing pending means the scripted parts were all used: no opener returned without showing its
  // window.
  EXPECT_EQ(doubles.Modal.Pending(), 0u);
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
}

TEST_F(DemoOpeners, SoundLists) {
  Answer<frmOpenMidAndWav>("frmOpenMidAndWav", [](frmOpenMidAndWav& f) {
    const int32_t row = f.lvFilesList.FindItem("menuhit.wav", [](std::string_view a, std::string_view b) { return a == b; });
    // A row of 0 or less counts as not found. A failed ASSERT leaves just this lambda, not the
    // whole test.
    ASSERT_GT(row, 0);
    f.lvFilesList.UserSelect(row);
    f.cmdPreHear.UserClick();
    f.cmdAccept.UserClick();
  });
  EXPECT_EQ(OpenSoundList(*ctx, "WAVW", "웨이브 파일을 선택해 주십시오"), "menuhit.wav");

  std::vector<std::string> midis;
  Answer<frmOpenMidAndWav>("frmOpenMidAndWav", [&](frmOpenMidAndWav& f) {
    for (const auto& row : f.lvFilesList.All()) midis.push_back(row.Text);
    f.lvFilesList.UserSelect(2);
    f.cmdPreHear.UserClick();
    f.close();
  });
  EXPECT_EQ(OpenSoundList(*ctx, "MIDS", "등록된 미디 음악들"), "-1");
  EXPECT_EQ(midis, (std::vector<std::string>{"cave.mid", "march.mid", "town.mid"}));
  // The one start is march.mid, row 2 of the list; hearing the wave in the first window does not
  // count as music. The empty name afterwards shows that the tune does not outlast its window.
  EXPECT_EQ(doubles.Sound.MusicStarts(), 1);
  EXPECT_TRUE(doubles.Sound.Music().empty());

  Answer<frmOpenMidAndWav>("frmOpenMidAndWav", [](frmOpenMidAndWav& f) { f.lvFilesList_DblClick(); });
  EXPECT_EQ(OpenSoundList(*ctx, "MP3", "MP3 파일을 선택해 주십시오"), "field.mp3");
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
}

TEST_F(DemoOpeners, HelpBrowserViewerAndReferencePage) {
  ShowHelpBrowser(*ctx, 1);
  frmHelpBrowse& b = ctx->Forms.Get<frmHelpBrowse>();
  EXPECT_GE(b.lvRelease.Count(), 3);
  frmHelpViewer& v = ctx->Forms.Get<frmHelpViewer>();
  std::string shown;
  // Opened from the browser, the viewer is not modal: its opener waits by pumping the desktop. The
  // hook reads the page during that wait, then ends it with Esc.
  doubles.Desktop.OnPump = [&] {
    shown = v.txtViewer.Text();
    Key(v, input::vk::Escape);
  };
  b.lvRelease.UserDblClick(1);
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(b.Visible());
  b.TabStrip.UserSelect(2);
  ASSERT_EQ(b.lvUpdate.Count(), 1);
  EXPECT_EQ(b.lvUpdate.ListItems(1).Text, "1.00 - 첫 판");
  b.cmdCancel.UserClick();

  const auto page = script::HelpPagePath(ctx->Game(), script::CommandHelpFile("FADETO"));
  ASSERT_TRUE(page);
  Answer<frmHelpViewer>("frmHelpViewer", [&](frmHelpViewer& f) {
    shown = f.txtViewer.Text();
    Key(f, input::vk::Escape);
  });
  ShowTextFileInViewer(*ctx, page->string(), &ctx->Forms.Get<frmMain>(), false);
  EXPECT_NE(shown.find("FADETO 인수"), std::string::npos) << shown;
  // The browser was closed with its cancel button above, and Esc in a modal viewer must not bring
  // it back.
  EXPECT_FALSE(b.Visible());
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
}

TEST_F(DemoOpeners, TipOfTheDayAndAboutBox) {
  frmTip& tip = ctx->Forms.Get<frmTip>();
  // A value other than the expected one, so that "NORMAL" below must have been set while the
  // window was shown.
  tip.Tag = "Already";
  const int16_t first = ctx->State.LastTipCount;
  Answer<frmTip>("frmTip", [](frmTip& f) {
    f.imgNextCapture_Click();
    Key(f, input::vk::Escape);
  });
  ctx->Modal().ShowModal(tip, &ctx->Forms.Get<frmMain>());
  EXPECT_EQ(tip.Tag, "NORMAL");
  // The counter wraps at the end of the tips: with 5 tips and a first value of 4, (4 + 1) % 5
  // gives 0.
  EXPECT_EQ(ctx->State.LastTipCount, (first + 1) % static_cast<int16_t>(ctx->State.Tips.size()));
  const std::pair<std::string, std::string> key{"Settings", "Last_Tip_Count"};
  EXPECT_EQ(doubles.Settings.values[key], std::to_string(ctx->State.LastTipCount));
  // The demo's tips offer shortcuts too.
  bool linked = false;
  for (const TipRecord& t : ctx->State.Tips) linked = linked || (t.LinkCommand >= 1 && t.LinkCommand <= 18);
  EXPECT_TRUE(linked);

  Answer<frmAbout>("frmAbout", [](frmAbout& f) { f.cmdAccept.UserClick(); });
  ShowAboutBox(*ctx);
  EXPECT_EQ(doubles.Modal.Pending(), 0u);
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
  EXPECT_EQ(log.str().find("not played"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace velna::editor
