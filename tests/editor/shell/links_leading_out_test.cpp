// A game folder whose files or folders are links leading out of it (an author who shares one
// database between games, a game folder someone sent): every command that writes, makes or
// removes a file leaves what lies outside as it was, and says which link it refused, as the
// reads do. Caught before: opening 대표 NPC emptied the link's target (47,175 bytes became 0)
// or made a file outside through a link to nothing; a movement pattern, an area and a file
// copied in by the dialogue were written into the folder a "datas" link leads to; deleting a
// map removed the file a "maps" link leads to, and its backup went where "_MAPBAK" leads; an
// emptied skill list kept a Skills.dat that leads out and said it was saved; the end's files,
// a map's backup and a template folder were refused without a word of why.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/database/frm_delegate.h"
#include "editor/database/frm_npc.h"
#include "editor/database/frm_skill.h"
#include "editor/database/movement_pattern_toolbar.h"
#include "editor/mapeditor/areas/area_files.h"
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/map_open_save.h"
#include "editor/mapeditor/documents/registered_maps.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/mapeditor/templates/templete_commands.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/editor_end.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/database/movement_patterns.h"
#include "platform/fs/files.h"
#include "platform/sys/local_time.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;
using testing::EditorHarness;

// Every entry below `root` with what it holds, to tell that nothing there changed.
std::map<std::string, std::string> Snapshot(const sfs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (sfs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(root).string();
    if (it->is_regular_file(ec)) {
      const auto bytes = fs::ReadWholeFile(it->path());
      out[rel] = bytes ? std::string(bytes->begin(), bytes->end()) : "?";
    } else {
      out[rel] = "folder";
    }
  }
  return out;
}

// The author's game and, beside it, what its links lead to: a whole delegate.dat, and
// folders of patterns, areas and maps of another game.
struct LinkedOutGame {
  LinkedOutGame() {
    testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
    sfs::create_directories(h.dir / "datas");
    outside.Write("delegate.dat", std::string(47175, 'd'));
    outside.Write("mapchips.inf", std::string(637, 'c'));
    outside.Write("datas/theirs.ptn", "their pattern");
    outside.Write("maps/town.map", "their map");
    outside.Write("Skills.dat", "their skills");
    outside.Write("templete/마을/집.tmp", "their template");
    sfs::create_directories(outside / "_MAPBAK");
  }
  // `name` of the game folder made a link to `target` of the outside folder.
  void Link(const std::string& name, const std::string& target) const {
    std::error_code ec;
    sfs::remove_all(h.dir / name, ec);
    sfs::create_symlink(outside / target, h.dir / name);
  }
  EditorHarness h;
  testsupport::TempDir outside;
};

frmNPC& PatternWindow(EditorHarness& h) {
  frmNPC& f = h.ctx->Forms.Get<frmNPC>();
  f.lvMovementPattern.Clear();
  PatternToolbar_ButtonClick(*h.ctx, f, *f.Toolbar.Button("tbrPause"));
  return f;
}

TEST(LinksLeadingOut, NoCommandChangesWhatALinkLeadsToOutsideAndEachSaysWhichLink) {
  const struct {
    const char* what;
    const char* link;    // in the game folder, made before the start
    const char* target;  // in the outside folder
    std::vector<ui::MsgAnswer> answers;  // to the boxes the command shows, in turn
    // The command as the author gives it; what it says beyond the log and the boxes.
    std::function<std::string(LinkedOutGame&)> command;
  } rows[] = {
      {"opening 대표 NPC, delegate.dat a link to a file outside", "delegate.dat", "delegate.dat", {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         g.h.Main().mnuExpAutoDistribute->RunClick();
         return std::string();
       }},
      {"opening 대표 NPC, delegate.dat a link to nothing outside", "delegate.dat", "none.dat", {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         g.h.Main().mnuExpAutoDistribute->RunClick();
         return std::string();
       }},
      {"대표 NPC's 확인, delegate.dat made a link out while the window is open", nullptr, nullptr, {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         frmDelegate& f = g.h.ctx->Forms.Get<frmDelegate>();
         EXPECT_TRUE(f.Activate());
         f.Show();
         f.Rows.Row(2).txtValue.UserText("300");
         g.Link("delegate.dat", "delegate.dat");
         f.cmdAccept_Click();
         EXPECT_TRUE(f.Visible()) << "the edits stay on screen";
         EXPECT_EQ(f.Current().Money, 300);
         return std::string();
       }},
      {"a movement pattern saved, datas a link to a folder outside", "datas", "datas", {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         frmNPC& f = PatternWindow(g.h);
         g.h.doubles.FileDialogs.ExpectFile(g.h.dir / "datas" / "walk");
         PatternToolbar_ButtonClick(*g.h.ctx, f, *f.Toolbar.Button("tbrSave"));
         return std::string();
       }},
      {"a pattern over one there, datas a link to a folder outside", "datas", "datas", {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         frmNPC& f = PatternWindow(g.h);
         g.h.doubles.FileDialogs.ExpectFile(g.h.dir / "datas" / "theirs.ptn");
         PatternToolbar_ButtonClick(*g.h.ctx, f, *f.Toolbar.Button("tbrSave"));
         return std::string();
       }},
      {"a pattern chosen elsewhere copied in, datas a link to a folder outside", "datas", "datas", {ui::MsgAnswer::Yes, ui::MsgAnswer::Ok},  // copy? then the failure
       [](LinkedOutGame& g) {
         g.h.dir.Write("mine.ptn", *EncodePatternFile(std::vector<std::string>{"X"}));
         frmNPC& f = PatternWindow(g.h);
         g.h.doubles.FileDialogs.ExpectFile(g.h.dir / "mine.ptn");
         PatternToolbar_ButtonClick(*g.h.ctx, f, *f.Toolbar.Button("tbrLoad"));
         return std::string();
       }},
      {"an area saved, datas a link to a folder outside", "datas", "datas", {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         EXPECT_TRUE(OpenMapFile(*g.h.ctx, "town.map"));
         mnuSelectAll_Click(*g.h.ctx);
         g.h.doubles.FileDialogs.ExpectFile(g.h.dir / "datas" / "all.ara");
         mnuSaveArea_Click(*g.h.ctx);
         return std::string();
       }},
      {"a map deleted with a backup, _MAPBAK a link to a folder outside", "_MAPBAK", "_MAPBAK", {},
       [](LinkedOutGame& g) {
         sys::FixedLocalTime clock;
         const std::string why = MapRegistry(g.h.ctx->Game()).Delete("town.map", true, clock);
         EXPECT_TRUE(sfs::exists(g.h.dir / "maps" / "town.map")) << "a deletion not backed up deletes nothing";
         return why;
       }},
      {"a map deleted, maps a link to a folder outside", "maps", "maps", {},
       [](LinkedOutGame& g) {
         sys::FixedLocalTime clock;
         return MapRegistry(g.h.ctx->Game()).Delete("town.map", false, clock);
       }},
      {"the end's files, mapchips.inf a link to a file outside", "mapchips.inf", "mapchips.inf", {},
       [](LinkedOutGame& g) { return WriteFilesAtEnd(*g.h.ctx); }},
      {"a map saved, _MAPBAK a link to a folder outside", "_MAPBAK", "_MAPBAK", {},
       [](LinkedOutGame& g) {
         EXPECT_TRUE(OpenMapFile(*g.h.ctx, "town.map"));
         EXPECT_TRUE(mnuSaveMap_Click(*g.h.ctx)) << "saved without its backup";
         return std::string();
       }},
      {"an emptied skill list saved, Skills.dat made a link out", nullptr, nullptr, {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         g.h.ctx->State.Skills.assign(1, SkillRecord{});
         g.h.ctx->State.SkillCount = 0;
         g.Link("Skills.dat", "Skills.dat");
         g.h.doubles.Modal.Expect("frmSkill", [](Form& form) {
           auto& w = static_cast<frmSkill&>(form);
           w.cmdAccept.UserClick();
           EXPECT_TRUE(w.Visible()) << "a refused save keeps the window";
           w.cmdCancel.UserClick();
         });
         bool cancelled = false;
         FillSkillPickerList(*g.h.ctx, "", false, false, cancelled);
         return std::string();
       }},
      {"a template folder made, templete a link to a folder outside", "templete", "templete", {ui::MsgAnswer::Ok},
       [](LinkedOutGame& g) {
         TempleteToolbar_ButtonClick(*g.h.ctx, "tbrNewFolder");
         return std::string();
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    LinkedOutGame g;
    if (row.link) g.Link(row.link, row.target);
    // One of the editor's own files is told at the start.
    if (row.link && std::string(row.link) == "mapchips.inf") g.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    g.h.Start();
    // The floating area's picture is another part's: not drawn here.
    g.h.ctx->Calls.PasteAreaBuffer = [](EditorContext&) {};
    g.h.ctx->Calls.MoveArea = [](EditorContext&) {};
    const auto outside_before = Snapshot(g.outside.Path());
    const size_t boxes_before = g.h.doubles.Boxes.Shown().size();
    for (const ui::MsgAnswer a : row.answers) g.h.doubles.Boxes.Expect(a);
    const std::string said = row.command(g);
    EXPECT_EQ(Snapshot(g.outside.Path()), outside_before) << "changed outside the game folder";
    EXPECT_EQ(g.h.doubles.Boxes.Shown().size() - boxes_before, row.answers.size());
    EXPECT_NE((g.h.Log() + said).find("leads out of the game folder"), std::string::npos) << g.h.Log() << said;
  }
}

// 새 폴더 in a library whose folder is a link leading out says which link. Caught before: "허락되지
// 않은 이름입니다 : 제목없음", as if the kit's own name were the fault.
TEST(LinksLeadingOut, ANewFolderInALibraryThatLeadsOutNamesTheLink) {
  const struct {
    const char* library;
    std::function<void(EditorContext&)> command;
  } rows[] = {
      {"templete", [](EditorContext& ctx) { TempleteToolbar_ButtonClick(ctx, "tbrNewFolder"); }},
      {"npc", [](EditorContext& ctx) { NPCToolBar_ButtonClick(ctx, "tbrNewFolder"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.library);
    LinkedOutGame g;
    sfs::create_directories(g.outside / row.library);
    g.Link(row.library, row.library);
    g.h.Start();
    const auto outside_before = Snapshot(g.outside.Path());
    g.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    row.command(*g.h.ctx);
    ASSERT_FALSE(g.h.doubles.Boxes.Shown().empty());
    EXPECT_EQ(g.h.doubles.Boxes.Shown().back().text, "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : " +
                                                         (g.h.dir / row.library).string() + " -> " +
                                                         (g.outside / row.library).string());
    EXPECT_EQ(Snapshot(g.outside.Path()), outside_before) << "made outside";
  }
}

// The editor's own files that a link takes out of the game folder are told at the start, each
// with its link, and are not its own: the end writes none of them and names none. Caught before:
// they started as empty tables without a word, and the end then said it could not save them.
TEST(LinksLeadingOut, TheEditorsOwnFilesLeadingOutAreToldAtTheStartAndLeftAlone) {
  for (const char* file : {"mapchips.inf", "bookmark.inf", "recentxy.dat"}) {
    SCOPED_TRACE(file);
    LinkedOutGame g;
    g.outside.Write(file, std::string(40, 'o'));
    g.Link(file, file);
    g.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    g.h.Start();
    const auto& shown = g.h.doubles.Boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "다음 파일을 읽지 못했습니다.\r\n\r\n" + std::string(file) +
                                 "\r\n\r\n게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : " + (g.h.dir / file).string() +
                                 " -> " + (g.outside / file).string());
    const auto outside_before = Snapshot(g.outside.Path());
    EXPECT_TRUE(OpenMapFile(*g.h.ctx, "town.map"));
    EXPECT_EQ(WriteFilesAtEnd(*g.h.ctx), "") << "the end names it";
    EXPECT_EQ(Snapshot(g.outside.Path()), outside_before);
    EXPECT_TRUE(sfs::is_symlink(g.h.dir / file));
  }
}

}  // namespace
}  // namespace velna::editor
