// The open and save commands around the save question, the registered maps and the writer.
#include "editor/mapeditor/documents/map_open_save.h"

#include <QTest>

#include <chrono>
#include <filesystem>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_resisted_maps.h"
#include "gamedata/map/map_files.h"
#include "platform/ui/message_box.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

struct OpenSave : testing::CanvasFixture {
  OpenSave() { testing::WriteMap(h.dir, "cave.map", "동굴", 30, 20); }
  // The registered-maps dialogue chooses the row of `file`, or is closed when empty.
  void Choose(std::string file) {
    h.doubles.Modal.Expect("frmResistedMaps", [file](Form& f) {
      auto& m = static_cast<frmResistedMaps&>(f);
      for (int32_t i = 1; i <= m.lvMapsList.Count(); ++i)
        if (m.lvMapsList.ListItems(i).SubItem(1) == file) m.lvMapsList.UserSelect(i);
      (file.empty() ? m.cmdCancel : m.cmdAccept).UserClick();
    });
  }
};

// Keys as the author presses them in the registered maps (routed to the form as in the
// program): Enter opens the chosen map from the list, in 맵 열기 and in the position picker's
// map choice alike; Enter on a button that has the focus is that button's; Escape closes.
TEST_F(OpenSave, EnterOpensTheChosenMapAndEscapeCloses) {
  h.ctx->Kit.InstallKeyRouter();
  struct Row {
    const char* what;
    const char* focus;  // the control the key goes to
    Qt::Key key;
    const char* chosen;  // the map chosen, "" for none
  } const rows[] = {
      {"Enter in the list", "lvMapsList", Qt::Key_Return, "cave.map"},
      {"Enter of the keypad in the list", "lvMapsList", Qt::Key_Enter, "cave.map"},
      {"Enter on 열기", "cmdAccept", Qt::Key_Return, "cave.map"},
      {"Enter on 닫기", "cmdCancel", Qt::Key_Return, ""},
      {"Enter on 삭제, not answered yes", "cmdDelete", Qt::Key_Return, ""},
      {"Escape", "lvMapsList", Qt::Key_Escape, ""},
  };
  for (const Row& r : rows) {
    for (const char* caption : {"열기", "선택"}) {
      SCOPED_TRACE(std::string(r.what) + ", " + caption);
      if (std::string(r.focus) == "cmdDelete") h.doubles.Boxes.Expect(ui::MsgAnswer::No);
      h.doubles.Modal.Expect("frmResistedMaps", [&r](Form& f) {
        auto& m = static_cast<frmResistedMaps&>(f);
        for (int32_t i = 1; i <= m.lvMapsList.Count(); ++i)
          if (m.lvMapsList.ListItems(i).SubItem(1) == "cave.map") m.lvMapsList.UserSelect(i);
        auto* control = f.findChild<QWidget*>(r.focus);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        QTest::keyClick(control, r.key);
        if (f.Visible()) f.Hide();  // a key that did nothing leaves it to the test
      });
      EXPECT_EQ(ChooseRegisteredMap(*h.ctx, caption, "맵 열기"), r.chosen);
    }
  }
  // 맵 열기 itself opens the map the key chose.
  h.doubles.Modal.Expect("frmResistedMaps", [](Form& f) {
    auto& m = static_cast<frmResistedMaps&>(f);
    for (int32_t i = 1; i <= m.lvMapsList.Count(); ++i)
      if (m.lvMapsList.ListItems(i).SubItem(1) == "cave.map") m.lvMapsList.UserSelect(i);
    QTest::keyClick(f.findChild<QWidget*>("lvMapsList"), Qt::Key_Return);
  });
  mnuOpenMap_Click(*h.ctx);
  EXPECT_EQ(s().CurrentMapName, "cave.map");
}

TEST_F(OpenSave, SaveWritesTheMapAndPutsItFirstInTheRecentList) {
  Map().SetLayer1(3, 3, 7);
  s().MapChanged = true;
  EXPECT_TRUE(mnuSaveMap_Click(*h.ctx));
  EXPECT_FALSE(s().MapChanged);
  EXPECT_EQ(TestMapFile(h.dir / "maps" / "small.map"), std::nullopt);
  EXPECT_EQ(s().MapHistory[0], (HistoryRecord{"작은 맵", "small.map"}));
  EXPECT_TRUE(mnuSaveMap_Click(*h.ctx));
  EXPECT_NE(s().MapHistory[1], s().MapHistory[0]) << "saving twice leaves one entry";
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  EXPECT_EQ(Map().GetLayer1(3, 3), 7);
}

// A map that is a link staying inside the game folder is saved where the link leads, and the
// link stays a link, as every write through the game folder goes.
TEST_F(OpenSave, AMapThatIsALinkInsideIsSavedWhereItLeadsAndStaysALink) {
  namespace sfs = std::filesystem;
  sfs::create_directories(h.dir / "shared");
  sfs::rename(h.dir / "maps" / "small.map", h.dir / "shared" / "small.map");
  sfs::create_symlink("../shared/small.map", h.dir / "maps" / "small.map");
  Map().SetLayer1(3, 3, 7);
  s().MapChanged = true;
  EXPECT_TRUE(mnuSaveMap_Click(*h.ctx));
  EXPECT_TRUE(sfs::is_symlink(h.dir / "maps" / "small.map")) << "replaced with a plain file";
  EXPECT_EQ(TestMapFile(h.dir / "shared" / "small.map"), std::nullopt);
  ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  EXPECT_EQ(Map().GetLayer1(3, 3), 7);
}

TEST_F(OpenSave, FailedSaveGetsABoxNamingTheFileAndKeepsTheFlag) {
  const auto before = s().MapHistory;
  std::filesystem::remove_all(h.dir / "maps");
  h.dir.Write("maps", "a file where the folder was");
  s().MapChanged = true;
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_FALSE(mnuSaveMap_Click(*h.ctx));
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_NE(h.doubles.Boxes.Shown()[0].text.find("small.map"), std::string::npos);
  EXPECT_TRUE(s().MapChanged);
  EXPECT_EQ(s().MapHistory, before);
}

TEST_F(OpenSave, SaveWithoutAnOpenMapDoesNothing) {
  testing::EditorHarness fresh;
  fresh.Start();
  EXPECT_FALSE(mnuSaveMap_Click(*fresh.ctx));
  EXPECT_TRUE(fresh.doubles.Boxes.Shown().empty());
}

TEST_F(OpenSave, OpenAsksAboutChangesFirst) {
  const struct {
    ui::MsgAnswer answer;
    bool dialogue;
    bool saved;
  } cases[] = {{ui::MsgAnswer::Cancel, false, false}, {ui::MsgAnswer::No, true, false}, {ui::MsgAnswer::Yes, true, true}};
  const auto small = h.dir / "maps" / "small.map";
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenMapFile(*h.ctx, "small.map"));
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(small, old);
    Map().SetLayer1(1, 1, 9);
    s().MapChanged = true;
    h.doubles.Boxes.Expect(c.answer);
    if (c.dialogue) Choose("cave.map");
    Main().mnuOpenMap->RunClick();
    const int answer = static_cast<int>(c.answer);
    EXPECT_EQ(s().CurrentMapName, c.dialogue ? "cave.map" : "small.map") << answer;
    EXPECT_EQ(std::filesystem::last_write_time(small) != old, c.saved) << answer;
    if (c.dialogue) {
      EXPECT_EQ(Notice(), "새로운 맵 입니다") << answer;
    }
  }
}

TEST_F(OpenSave, ClosedOrRefusedChoiceKeepsTheOpenMap) {
  Main().lblNotice.Caption("그대로");
  Choose("");
  Main().mnuOpenMap->RunClick();
  EXPECT_EQ(s().CurrentMapName, "small.map");
  EXPECT_EQ(Notice(), "그대로");

  h.dir.Write("maps/bad.map", "not a map at all");
  Choose("bad.map");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Main().mnuOpenMap->RunClick();
  EXPECT_EQ(s().CurrentMapName, "small.map");
  EXPECT_EQ(Notice(), "그대로") << "a refused map is no new map";
}

}  // namespace
}  // namespace velna::editor
