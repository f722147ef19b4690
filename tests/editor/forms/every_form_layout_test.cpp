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
#include "editor/distribution/frm_make_disk.h"
#include "editor/mapeditor/frm_templete.h"
#include "editor/mapeditor/frm_templete_info.h"
#include "editor/mapeditor/map_document.h"
#include "editor/mapeditor/npc_list.h"
#include "editor/scripteditor/frm_browse_trigger.h"
#include "editor/shell/editor_main.h"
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
      // The template's author line scrolls through its box, clipped by it.
      EXPECT_EQ(Lines(testing::LayoutFaults(main, {"lblDesc"})), "") << "tab " << tab;
    }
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
    // The page each window opens on (other pages need the data their openers load).
    EXPECT_EQ(Lines(testing::LayoutFaults(form)), "");
    form.hide();
    // No handler failed or ended the editor while the window showed and changed pages.
    EXPECT_NO_THROW(ctx->Kit.RethrowPending());
  }
}

}  // namespace
}  // namespace velna::editor
