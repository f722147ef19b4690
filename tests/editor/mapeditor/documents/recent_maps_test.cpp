// The File menu's recent maps: captions and states as it opens, opening one, and a map that
// is gone, damaged or outside the maps folder.
#include <gtest/gtest.h>

#include <array>

#include "editor/mapeditor/documents/recent_maps.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/windows/frm_main.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteMap;

// Checks how the File menu offers recently used maps and what becomes of an entry whose map will
// not open. The constructor writes two maps before the editor starts; each test then puts its own
// history file in the game folder. `Items` runs the handler that fills the menu and reads the
// result back, so it has to follow a change before the captions are looked at. Clicking an entry
// either opens its map or shows a box and drops the entry.
struct RecentMaps : ::testing::Test {
  RecentMaps() {
    WriteMap(h.dir, "town.map", "마을", 20, 15);
    WriteMap(h.dir, "cave.map", "동굴", 20, 15);
    h.Start();
  }
  // A shorter list leaves the remaining records empty, and those show as a bare number: two
  // records give "&3. " to "&5. ".
  void WriteHistory(std::array<HistoryRecord, 5> list) {
    ASSERT_TRUE(WriteHistoryFile(fs::GameFolder(h.dir.Path()), "historys.dat", list));
  }
  frmMain& f() { return h.Main(); }
  // Each item as its caption, "+" when enabled.
  std::vector<std::string> Items() {
    mnuFile_Click(*h.ctx);
    std::vector<std::string> out;
    for (MenuItem* item : f().mnuHistorys) out.push_back(item->Caption() + (item->Enabled() ? " +" : ""));
    return out;
  }
  EditorHarness h;
};

TEST_F(RecentMaps, CaptionsAndStatesAsTheMenuOpens) {
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1. ", "&2. ", "&3. ", "&4. ", "&5. "}));
  EXPECT_FALSE(std::filesystem::exists(h.dir / "historys.dat")) << "reading never creates the file";
  EXPECT_FALSE(f().mnuSaveMap->Enabled()) << "no map open";

  WriteHistory({HistoryRecord{"마을", "town.map"}, HistoryRecord{"동굴", "cave.map"}});
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1. 마을 +", "&2. 동굴 +", "&3. ", "&4. ", "&5. "}));
  EXPECT_EQ(f().mnuHistorys[1]->Tag, "cave.map");

  f().mnuInstantCasting->Checked(true);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1. 마을", "&2. 동굴", "&3. ", "&4. ", "&5. "}));
  f().mnuInstantCasting->Checked(false);

  f().mnuHistorys[1]->RunClick();
  EXPECT_EQ(h.ctx->State.CurrentMapName, "cave.map");
  EXPECT_EQ(f().lblNotice.Caption(), "새로운 맵 입니다");
  // Called only to refresh the menu: the save item takes its caption from the map that is open
  // now.
  Items();
  EXPECT_EQ(f().mnuSaveMap->Caption(), "cave.map을(를) 저장");
  EXPECT_TRUE(f().mnuSaveMap->Enabled());
}

TEST_F(RecentMaps, AMapThatCannotBeOpenedIsDroppedOnce) {
  h.dir.Write("maps/broken.map", "not a map");
  WriteHistory({HistoryRecord{"사라진 맵", "gone.map"}, HistoryRecord{"깨진 맵", "broken.map"},
                HistoryRecord{"밖", "..\\town.map"}, HistoryRecord{"마을", "town.map"}});
  Items();
  struct Row {
    int16_t index;
    std::string box;
  } const rows[] = {
      {0, "맵이 없습니다 : gone.map"},
      {1, "맵 파일을 열 수 없습니다 : broken.map"},
      {2, "맵이 없습니다 : ..\\town.map"},
  };
  for (const Row& r : rows) {
    // The answer is queued first because the box comes up during the click.
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    f().mnuHistorys[static_cast<size_t>(r.index)]->RunClick();
    ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
    // `rfind` from position 0 tests the start only, so the box may say more after the file name.
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind(r.box, 0), 0u) << h.doubles.Boxes.Shown().back().text;
    EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Critical);
  }
  EXPECT_FALSE(h.ctx->State.MapOpen) << "the editor goes on with no map";
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1. 사라진 맵", "&2. 깨진 맵", "&3. 밖", "&4. 마을 +", "&5. "}))
      << "the labels stay, the entries are disabled";
  std::array<HistoryRecord, 5> read{};
  // Read back from disk: a dropped record keeps its label and loses its file name, and the good
  // one stays at index 3 instead of moving up.
  ReadHistoryFile(h.dir / "historys.dat", read);
  EXPECT_EQ(read[3], (HistoryRecord{"마을", "town.map"}));
  EXPECT_EQ(read[0], (HistoryRecord{"사라진 맵", ""}));
}

}  // namespace
}  // namespace velna::editor
