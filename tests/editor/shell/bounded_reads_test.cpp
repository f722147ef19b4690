// The editor's own files and the files an author picks are read only as far as their formats
// reach: one past its limit (a sparse file of gigabytes costs no disk) is refused at once with
// a box naming it, and the editor goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/database/frm_npc.h"
#include "editor/database/movement_pattern_toolbar.h"
#include "editor/mapeditor/areas/area_files.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/map_open_save.h"
#include "editor/mapeditor/documents/registered_maps.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/macros_tips.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/templates/npc_templete_file.h"
#include "platform/sys/settings_store.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;
using testing::EditorHarness;

constexpr uint64_t kHuge = uint64_t{3} << 30;

// A file of `size` bytes that are all zero but for `head`; holes cost nothing.
void Sparse(const stdfs::path& file, uint64_t size, std::string_view head = {}) {
  stdfs::create_directories(file.parent_path());
  { std::ofstream(file, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size())); }
  stdfs::resize_file(file, size);
}

// An NPC template whose movement pattern claims 2^31 lines: no head of it holds the record.
std::string PatternClaimingTwoGigabytes() {
  NPCRecord npc = testing::PlacedNPC("큰 NPC", 0, 0);
  npc.MovementPattern = {"X"};
  const std::vector<uint8_t> bytes = *EncodeNPCTemplete(npc);
  std::string text(bytes.begin(), bytes.end());
  // One dimension of one line from 0, then the line "X".
  const std::string array("\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00X", 13);
  const size_t at = text.find(array);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(text.find(array, at + 1), std::string::npos);
  if (at != std::string::npos) text.replace(at + 2, 4, std::string("\x00\x00\x00\x80", 4));
  return text;
}

TEST(BoundedReads, AFilePastItsLimitIsRefusedWithABoxNamingIt) {
  const struct Case {
    const char* what;
    const char* file;
    uint64_t size;
    std::function<void(EditorHarness&, const stdfs::path&)> read;
    std::function<void(EditorHarness&)> after;  // what the editor holds then
    std::string head = {};                        // the file's first bytes; zeros after them
  } cases[] = {
      {"macros", "macros.dat", kMaxTextFileBytes + 1, [](EditorHarness& h, auto&) { LoadMacros(*h.ctx); },
       [](EditorHarness& h) { EXPECT_TRUE(h.ctx->State.MacroNames.empty()); }},
      {"tips", "helps/release/tips.txt", kHuge, [](EditorHarness& h, auto&) { LoadTips(*h.ctx); },
       [](EditorHarness& h) { EXPECT_EQ(h.ctx->State.Tips.size(), 1u); }},
      {"help page", "helps/release/big.txt", kHuge,
       [](EditorHarness& h, const stdfs::path& p) { ShowTextFileInViewer(*h.ctx, p.string(), &h.Main(), false); },
       [](EditorHarness& h) { EXPECT_FALSE(h.ctx->Forms.IsLoaded<frmHelpViewer>()); }},
      {"movement pattern", "datas/big.ptn", kHuge,
       [](EditorHarness& h, const stdfs::path& p) {
         h.doubles.FileDialogs.ExpectFile(p);
         frmNPC& f = h.ctx->Forms.Get<frmNPC>();
         PatternToolbar_ButtonClick(*h.ctx, f, *f.Toolbar.Button("tbrLoad"));
       },
       [](EditorHarness& h) { EXPECT_EQ(h.ctx->Forms.Get<frmNPC>().lvMovementPattern.Count(), 0); }},
      {"area", "datas/big.ara", kHuge, [](EditorHarness& h, const stdfs::path& p) { LoadAreaFile(*h.ctx, p.string()); },
       [](EditorHarness& h) { EXPECT_EQ(h.ctx->State.AreaBuffer.X, -1) << "no area taken up"; }},
      {"NPC template", "npc/마을/big.npc", kHuge,
       [](EditorHarness& h, const stdfs::path&) {
         NPCToolBar_ButtonClick(*h.ctx, "tbrRefresh");
         TreeView& tree = h.Main().tvNPC;
         for (const auto& n : tree.All())
           if (n.Text == "big") tree.SelectedIndex(n.Index);
         ASSERT_EQ(tree.Nodes(tree.SelectedIndex()).Text, "big");
         tvNPC_NodeClick(*h.ctx);
       },
       [](EditorHarness& h) { EXPECT_NE(h.ctx->State.CurrentNPC.Name, "big"); }, PatternClaimingTwoGigabytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorHarness h;
    h.Start();
    const stdfs::path file = h.dir / c.file;
    Sparse(file, c.size, c.head);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    c.read(h, file);
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
    // Named by its place in the game folder, as the data names its files.
    std::string in_game = c.file;
    std::replace(in_game.begin(), in_game.end(), '/', '\\');
    EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "다음 파일을 읽지 못했습니다.\r\n\r\n" + in_game);
    EXPECT_NE(h.Log().find(std::to_string(c.size) + " bytes"), std::string::npos) << h.Log();
    c.after(h);
  }
}

// The registered maps are listed from their headers only: a map of gigabytes costs its head.
TEST(BoundedReads, TheMapListReadsHeadsOnly) {
  EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
  stdfs::resize_file(h.dir / "maps" / "town.map", kHuge);
  Sparse(h.dir / "maps" / "zero.map", kHuge);
  const auto maps = MapRegistry(h.ctx->Game()).List();
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_TRUE(maps[0].IsMap);
  EXPECT_EQ(maps[0].Description, "마을");
  EXPECT_EQ(maps[0].Width, 20);
  EXPECT_FALSE(maps[1].IsMap);
}

// Saving over a map file that has grown past any map's size keeps no copy of it (it would
// take gigabytes) but saves the map all the same.
TEST(BoundedReads, AnOldMapPastItsLimitIsNotCopiedAndTheSaveGoesOn) {
  EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
  stdfs::create_directories(h.dir / "_MAPBAK");
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  stdfs::resize_file(h.dir / "maps" / "town.map", kHuge);
  ASSERT_TRUE(mnuSaveMap_Click(*h.ctx));
  EXPECT_TRUE(stdfs::is_empty(h.dir / "_MAPBAK"));
  EXPECT_NE(h.Log().find("saved without a backup"), std::string::npos);
  EXPECT_LT(stdfs::file_size(h.dir / "maps" / "town.map"), uint64_t{1} << 20) << "the map as saved";
}

// A settings file past its limit is named before the editor starts on the default values,
// and the start does not replace it.
TEST(BoundedReads, ASettingsFilePastItsLimitIsNamedAtStartAndKept) {
  EditorHarness h;
  const stdfs::path ini = h.dir / "config" / "velna.ini";
  Sparse(ini, kHuge, "[Settings]\nTotal_Count=6\n");
  auto store = sys::MakeIniSettingsStoreAt(ini);
  EditorServices services = h.doubles.Services();
  services.Settings = store.get();
  h.ctx.reset();
  h.ctx = std::make_unique<EditorContext>(services, h.dir.Path());
  h.ctx->LogStream = &h.log;
  for (int i = 0; i < 3; ++i) h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);  // the name, then the two notices
  h.doubles.Modal.Expect("frmTip", [](Form& tip) { tip.Hide(); });
  h.Start();
  ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text,
            "다음 설정 파일을 읽지 못했습니다. 설정은 처음 값으로 쓰고, 이 파일은 바꾸지 않습니다.\r\n\r\n" +
                ini.string());
  EXPECT_NE(h.Log().find("more than its format can hold"), std::string::npos) << h.Log();
  EXPECT_EQ(h.ctx->State.TotalCount, 1) << "the stored count was not read";
  EXPECT_EQ(stdfs::file_size(ini), kHuge);
}

}  // namespace
}  // namespace velna::editor
