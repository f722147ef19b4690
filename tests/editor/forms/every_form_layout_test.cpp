// Every window the editor opens, on the demo game, as the real widgets lay it out: no control
// lies on another unless it sits in a frame or a tab page, every caption fits its control by
// the font's metrics, no label shows a literal "&", every toolbar button is shown with its
// picture, and every window fits a 1024 x 768 screen.
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "editor/database/exp_table_input.h"
#include "editor/database/frm_delegate.h"
#include "editor/database/frm_item.h"
#include "editor/database/frm_modify_item.h"
#include "editor/database/frm_npc.h"
#include "editor/database/frm_player_class.h"
#include "editor/database/frm_skill.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/distribution/frm_capture_key.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/distribution/frm_make_disk.h"
#include "editor/mapeditor/documents/map_attributes.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/npcs/npc_list.h"
#include "editor/mapeditor/templates/frm_templete.h"
#include "editor/mapeditor/templates/frm_templete_info.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/scripteditor/frm_browse_trigger.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/main_commands.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/pickers/frm_char_image.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/frm_sheet_pickers.h"
#include "editor/shell/pickers/frm_tip.h"
#include "editor/shell/windows/frm_location.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_resisted_maps.h"
#include "editor/shell/windows/frm_set.h"
#include "editor/shell/windows/frm_splash.h"
#include "editor/shell/windows/frm_tileimage_attribute.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "tests/editor/demo_game_suite.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/forms/form_layout_check.h"
#include "tools/demo/demo_game.h"

namespace velna::editor {
namespace {

struct EveryForm : DemoGameSuite {
  void SetUp() override {
    // Windows shown and hidden one after another must not end the application's loops.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ctx = std::make_unique<EditorContext>(doubles.Services(), dir->Path());
    ctx->LogStream = &log;
    EditorMain(*ctx);
  }
  void TearDown() override {
    ctx.reset();
    QGuiApplication::setQuitOnLastWindowClosed(true);
  }
  static std::string Lines(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += f + "\n";
    return out;
  }
  EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<EditorContext> ctx;
};

TEST_F(EveryForm, MainWindowWithAMapOpenIsWholeAtSmallAndLargeScreens) {
  ASSERT_TRUE(OpenMapFile(*ctx, "town.map")) << log.str();
  frmMain& main = ctx->Forms.Get<frmMain>();
  main.Show();
  for (const QSize size : {QSize(1024, 768), QSize(1600, 1200)}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    main.resize(size);
    for (int tab = 1; tab <= main.TabStrip.Count(); ++tab) {
      main.TabStrip.UserSelect(tab);
      // The template's author line reads whole in its box.
      EXPECT_EQ(Lines(testing::LayoutFaults(main)), "") << "tab " << tab;
    }
    // and stands still: the timer scrolls only a line too long for the box.
    const QLabel* line = main.findChild<QLabel*>("lblDesc");
    ASSERT_NE(line, nullptr);
    const QPoint at = line->pos();
    Timer1_Timer(*ctx);
    EXPECT_EQ(line->pos(), at);
    // The notice beside the tabs reads whole, the longest ones too.
    for (const char* notice : {"새로운 맵 입니다", "영역을 채웠습니다", "맵 칩 모드가 아닙니다", "사용할 수 없습니다",
                               "맵 템플릿이 선택되어 있습니다", "같은 이름을 전부 선택했습니다.",
                               "맵칩에 기본 레이어가 없습니다", "영역 붙여넣기를 취소했습니다",
                               "길/벽 모드에서 사용 못합니다", "다시 홍수 채우기를 했습니다"}) {
      main.lblNotice.Caption(notice);
      EXPECT_EQ(Lines(testing::LayoutFaults(main)), "") << notice;
    }
    main.lblNotice.Caption("");
  }
}

template <class F>
Form& Open(EditorContext& ctx) {
  return ctx.Forms.Get<F>();
}

TEST_F(EveryForm, EveryOtherWindowOpensWholeOnA1024By768Screen) {
  const std::pair<const char*, std::function<Form&(EditorContext&)>> forms[] = {
      {"frmNav", Open<frmNav>},
      {"frmSplash", Open<frmSplash>},
      {"frmTip", Open<frmTip>},
      {"frmHelpBrowse", Open<frmHelpBrowse>},
      {"frmHelpViewer", Open<frmHelpViewer>},
      {"frmCharImage", Open<frmCharImage>},
      {"frmFaces", Open<frmFaces>},
      {"frmItemImages", Open<frmItemImages>},
      {"frmItemIcons", Open<frmItemIcons>},
      {"frmSkillImages", Open<frmSkillImages>},
      {"frmOpenMidAndWav", Open<frmOpenMidAndWav>},
      {"frmResistedMaps", Open<frmResistedMaps>},
      {"frmMapAttribute", Open<frmMapAttribute>},
      {"frmTileimageAttribute", Open<frmTileimageAttribute>},
      {"frmSelectPosition", Open<frmSelectPosition>},
      {"frmLocation", Open<frmLocation>},
      {"frmTempleteInfo", Open<frmTempleteInfo>},
      {"frmTemplete", Open<frmTemplete>},
      {"frmNPCs", Open<frmNPCs>},
      {"frmPlayerCharacter", Open<frmPlayerCharacter>},
      {"frmExpInput", Open<frmExpInput>},
      {"frmSkill", Open<frmSkill>},
      {"frmSkillModify", Open<frmSkillModify>},
      {"frmNPC", Open<frmNPC>},
      {"frmItem", Open<frmItem>},
      {"frmModifyItem", Open<frmModifyItem>},
      {"frmDelegate", Open<frmDelegate>},
      {"frmBrowseTrigger", Open<frmBrowseTrigger>},
      {"frmCaptureKey", Open<frmCaptureKey>},
      {"frmMakeDisk", Open<frmMakeDisk>},
  };
  ASSERT_TRUE(OpenMapFile(*ctx, "town.map")) << log.str();
  frmMain& main = ctx->Forms.Get<frmMain>();
  main.Show();
  for (const auto& [name, open] : forms) {
    SCOPED_TRACE(name);
    Form& form = open(*ctx);
    form.show();
    EXPECT_LE(form.frameGeometry().width(), 1024);
    EXPECT_LE(form.frameGeometry().height(), 768);
    // The page each window opens on; every page is walked below, with the opener's data.
    EXPECT_EQ(Lines(testing::LayoutFaults(form)), "");
    form.hide();
    // No handler failed or ended the editor while the window showed and changed pages.
    EXPECT_NO_THROW(ctx->Kit.RethrowPending());
  }
}

// The database editors and the dialogs with pages, opened as the author opens them on the
// demo game (the opener loads the records), every page checked while the window is up.
TEST_F(EveryForm, EveryPageOfEachEditorShowsWholeWithTheDemosRecords) {
  using Step = ScriptedModalHost::Step;
  // A list window: its first row chosen and opened for editing, then the list closed.
  auto edit_first = [](ListView& list, CommandButton& modify) {
    return [&list, &modify](Form& f) {
      list.UserSelect(1);
      modify.UserClick();
      f.Hide();
    };
  };
  struct Opening {
    const char* name;  // the window checked
    std::vector<std::pair<const char*, Step>> on_the_way;  // windows it opens from, in order
    std::function<void(EditorContext&)> open;
  };
  ASSERT_TRUE(OpenMapFile(*ctx, "town.map")) << log.str();
  ctx->Forms.Get<frmMain>().Show();
  frmSkill& skills = ctx->Forms.Get<frmSkill>();
  frmItem& items = ctx->Forms.Get<frmItem>();
  frmSET& events = ctx->Forms.Get<frmSET>();
  // Over a main window filling a 1024 x 768 screen, whose map the screen page shows.
  auto game_info = [](EditorContext& c) {
    c.Forms.Get<frmMain>().resize(1024, 768);
    ShowGameInfo(c);
  };
  // The screen page's component dialog for one entry, then the game information closed.
  auto edit_component = [](int16_t entry) {
    return [entry](Form& f) {
      static_cast<frmGameInfo&>(f).Screen.EditScreenComponent(entry);
      f.Hide();
    };
  };
  const Opening openings[] = {
      {"frmNPC", {}, [](EditorContext& c) {
         c.State.SelectedNPCs = {1};
         mnuEditNPC_Click(c);
       }},
      {"frmSkill", {}, mnuSkills_Click},
      {"frmSkillModify", {{"frmSkill", edit_first(skills.lvSkillsList, skills.cmdModify)}}, mnuSkills_Click},
      {"frmItem", {}, mnuItem_Click},
      {"frmModifyItem", {{"frmItem", edit_first(items.lvItemsList, items.cmdModify)}}, mnuItem_Click},
      {"frmPlayerCharacter", {}, mnuPlayerCharacter_Click},
      {"frmDelegate", {}, mnuExpAutoDistribute_Click},
      {"frmMapAttribute", {}, mnuMapAttribute_Click},
      {"frmNPCs", {}, mnuNPCs_Click},
      {"frmAbout", {}, mnuAbout_Click},
      {"frmSET", {}, mnuSET_Click},
      {"frmEditSET", {{"frmSET", edit_first(events.lvSET, events.cmdModify)}}, mnuSET_Click},
      {"frmCounters", {}, [](EditorContext& c) {
         bool cancelled = false;
         uint8_t scope = 0;
         SelectCounter(c, "카운터 등록정보", false, cancelled, scope);
       }},
      {"frmGameInfo", {}, game_info},
      // A text (font and two colours) and a window (docking side and its options).
      {"frmPosSet", {{"frmGameInfo", edit_component(8)}}, game_info},
      {"frmPosSet", {{"frmGameInfo", edit_component(21)}}, game_info},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    for (const auto& [name, step] : o.on_the_way) doubles.Modal.Expect(name, step);
    bool checked = false;
    doubles.Modal.Expect(o.name, [&](Form& form) {
      checked = true;
      EXPECT_LE(form.frameGeometry().width(), 1024);
      EXPECT_LE(form.frameGeometry().height(), 768);
      EXPECT_EQ(Lines(testing::EveryPageFaults(form)), "");
      form.Hide();
    });
    EXPECT_NO_THROW(o.open(*ctx));
    EXPECT_TRUE(checked);
    EXPECT_EQ(doubles.Modal.Pending(), 0u);
    EXPECT_NO_THROW(ctx->Kit.RethrowPending());
  }
  // The help browser stays up beside the main window, not modal.
  mnuRelease_Click(*ctx);
  EXPECT_EQ(Lines(testing::EveryPageFaults(ctx->Forms.Get<frmHelpBrowse>())), "");
  EXPECT_NO_THROW(ctx->Kit.RethrowPending());
}

}  // namespace
}  // namespace velna::editor
