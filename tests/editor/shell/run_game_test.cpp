// Running the game: the runtime's arguments by the Run menu's check marks, and what comes
// before the start (the save question, a map without a file, a missing runtime).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/run_game.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/elf_program.h"

namespace velna::editor {
namespace {

using Args = std::vector<std::string>;

struct RunGameTest : ::testing::Test {
  RunGameTest() {
    testing::WriteMap(h.dir, "060312.map", "보통 맵", 20, 15);
    testing::WriteMap(h.dir, "빈 칸 맵.map", "빈칸", 20, 15);
    testsupport::WriteProgramFile(h.dir / "velnarun");
    h.Start();
  }
  frmMain& f() { return h.Main(); }
  const sys::RecordingProcessStarter& Starts() { return h.doubles.Processes; }
  testing::EditorHarness h;
};

TEST_F(RunGameTest, ArgumentsPerMenuState) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "060312.map"));
  struct Row {
    const char* what;
    bool debugging, full_screen, mouse, single;
    Args args;
  };
  const Row rows[] = {
      {"as the editor starts, from the start", true, false, true, false, {"/D", "/W", "/M"}},
      {"as the editor starts, single run", true, false, true, true, {"/D", "/W", "/M", "/S:060312.map"}},
      {"full screen, nothing else", false, true, false, false, {}},
      {"full screen single run", false, true, false, true, {"/S:060312.map"}},
      {"debugging only, windowed", true, false, false, false, {"/D", "/W"}},
  };
  for (const Row& r : rows) {
    f().mnuDebugging->Checked(r.debugging);
    f().mnuFullScreen->Checked(r.full_screen);
    f().mnuMouseCursor->Checked(r.mouse);
    (r.single ? f().mnuSingleRun : f().mnuRunNow)->RunClick();
    ASSERT_FALSE(Starts().started.empty()) << r.what;
    const auto& started = Starts().started.back();
    EXPECT_EQ(started.args, r.args) << r.what;
    EXPECT_EQ(started.program, h.dir.Path() / "velnarun") << r.what;
    EXPECT_EQ(started.working_folder, h.dir.Path()) << r.what;
  }
  EXPECT_EQ(RuntimeArguments(true, false, true, true, "빈 칸 맵.map"),
            (Args{"/D", "/W", "/M", "/S:빈 칸 맵.map"}))
      << "a name with blanks is one argument, unquoted";
}

TEST_F(RunGameTest, ChecksFlipOnlyBySelfAndStartAsDesigned) {
  EXPECT_TRUE(f().mnuDebugging->Checked());
  EXPECT_FALSE(f().mnuFullScreen->Checked());
  EXPECT_TRUE(f().mnuMouseCursor->Checked());
  for (MenuItem* m : {f().mnuDebugging, f().mnuFullScreen, f().mnuMouseCursor, f().mnuDummyIgnoreSliding,
                      f().mnuDummyNPCSliding}) {
    const bool before = m->Checked();
    m->RunClick();
    EXPECT_NE(m->Checked(), before) << m->Name;
  }
}

TEST_F(RunGameTest, CancelInTheSaveQuestionStartsNothing) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "060312.map"));
  MarkChanged(*h.ctx);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Cancel);
  RunGame(*h.ctx, false);
  EXPECT_TRUE(Starts().started.empty());
  // Yes saves before the runtime starts.
  std::vector<std::string> order;
  h.ctx->Calls.mnuSaveMap_Click = [&](EditorContext&) {
    order.push_back("save");
    return true;
  };
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
  RunGame(*h.ctx, true);
  order.push_back(Starts().started.empty() ? "none" : "start");
  EXPECT_EQ(order, (std::vector<std::string>{"save", "start"}));
}

TEST_F(RunGameTest, DisabledSingleRunStartsNothing) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "060312.map"));
  f().mnuSingleRun->Enabled(false);
  RunGame(*h.ctx, true);
  EXPECT_TRUE(Starts().started.empty());
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

TEST_F(RunGameTest, MapWithoutAFileAsksToSaveFirst) {
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& form) {
    static_cast<frmMapAttribute&>(form).cmdAccept.UserClick();
  });
  mnuNewMap_Click(*h.ctx);
  ASSERT_TRUE(h.ctx->State.MapOpen);
  // No: nothing starts.
  h.doubles.Boxes.Expect(ui::MsgAnswer::No);
  RunGame(*h.ctx, true);
  EXPECT_TRUE(Starts().started.empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().back().buttons, ui::MsgButtons::YesNo);
  // Yes, and the save fails: a box, nothing starts.
  int saves = 0;
  h.ctx->Calls.mnuSaveMap_Click = [&saves](EditorContext&) {
    ++saves;
    return false;
  };
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, true);
  EXPECT_TRUE(Starts().started.empty());
  EXPECT_EQ(saves, 1);
  // Yes, and the save writes the file: the single run starts.
  h.ctx->Calls.mnuSaveMap_Click = [this](EditorContext& ctx) {
    h.dir.Write("maps/" + ctx.State.CurrentMapName, "saved");
    return true;
  };
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
  RunGame(*h.ctx, true);
  ASSERT_EQ(Starts().started.size(), 1u);
  EXPECT_EQ(Starts().started[0].args.back(), "/S:" + h.ctx->State.CurrentMapName);
  // A run from the start needs no map file.
  RunGame(*h.ctx, false);
  EXPECT_EQ(Starts().started.size(), 2u);
}

TEST_F(RunGameTest, MissingOrFailingRuntimeGetsABoxNamingIt) {
  std::filesystem::remove(h.dir / "velnarun");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, false);
  EXPECT_TRUE(Starts().started.empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text,
            "게임 실행 파일을 찾을 수 없습니다.\r\n\r\n" + (h.dir / "velnarun").string());
  // No program: refused as the game disk refuses it, nothing started.
  h.dir.Write("velnarun", "#!/bin/sh\n");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, false);
  EXPECT_TRUE(Starts().started.empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.", 0), 0u);
  EXPECT_TRUE(h.doubles.Boxes.Shown().back().text.ends_with("게임을 실행하지 않았습니다."));
  testsupport::WriteProgramFile(h.dir / "velnarun");
  h.doubles.Processes.succeed = false;
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, false);
  // The file that failed is named (a box without it would leave the author guessing which).
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "실행 파일을 시작할 수 없습니다 : velnarun\r\n\r\ncannot start");
}

// A game folder moved or removed while it is open: the box says so, not that the runtime is
// missing or failed (the choice of the runtime, or its start in that folder, fails on it).
TEST_F(RunGameTest, AGameFolderThatWentIsSaidInWordsOfItsOwn) {
  const std::filesystem::path away = h.dir.Path().string() + ".away";
  const std::string gone =
      "게임 폴더를 찾을 수 없습니다.\r\n\r\n" + h.dir.Path().string() + "\r\n\r\n게임을 실행하지 않았습니다.";
  // Gone before the run.
  std::filesystem::rename(h.dir.Path(), away);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, false);
  std::filesystem::rename(away, h.dir.Path());
  EXPECT_TRUE(Starts().started.empty());
  ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, gone);
  // Gone between the choice of the runtime and its start, which then fails in it.
  h.doubles.Processes.while_starting = [&] { std::filesystem::rename(h.dir.Path(), away); };
  h.doubles.Processes.succeed = false;
  h.doubles.Processes.failure = "No such file or directory";
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, false);
  std::filesystem::rename(away, h.dir.Path());
  ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, gone);
}

// The folder gone is said before anything asks about the map: F5 and Shift+F5 alike, over a
// saved map or a new one. Caught before: Shift+F5 found no file for the map and asked to save
// it first.
TEST_F(RunGameTest, AGameFolderThatWentIsSaidByEitherRunBeforeAnyQuestion) {
  const std::filesystem::path away = h.dir.Path().string() + ".away";
  const std::string gone =
      "게임 폴더를 찾을 수 없습니다.\r\n\r\n" + h.dir.Path().string() + "\r\n\r\n게임을 실행하지 않았습니다.";
  const struct {
    const char* what;
    bool single_run;
    bool new_map;  // no file of its own yet
  } runs[] = {
      {"F5 over a saved map", false, false},
      {"Shift+F5 over a saved map", true, false},
      {"Shift+F5 over a new map", true, true},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.what);
    if (r.new_map) {
      h.doubles.Modal.Expect("frmMapAttribute", [](Form& form) {
        static_cast<frmMapAttribute&>(form).cmdAccept.UserClick();
      });
      mnuNewMap_Click(*h.ctx);
    } else {
      ASSERT_TRUE(OpenMapFile(*h.ctx, "060312.map"));
    }
    h.ctx->State.MapChanged = false;
    const size_t boxes = h.doubles.Boxes.Shown().size();
    std::filesystem::rename(h.dir.Path(), away);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    RunGame(*h.ctx, r.single_run);
    std::filesystem::rename(away, h.dir.Path());
    EXPECT_TRUE(Starts().started.empty());
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), boxes + 1);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, gone);
  }
}

// The editor in the kit's folder, the game elsewhere: the run takes the kit's runtime beside
// the editor, as the game disk does, and a program of another name's in the game folder is
// refused, never run.
TEST(RunGameKit, TheKitsRuntimeBesideTheEditorRunsTheGame) {
  testsupport::TempDir kit;
  testsupport::WriteProgramFile(kit / "velnarun");
  testing::FolderSpec spec;
  spec.KitFolder = kit.Path();
  testing::EditorHarness h(spec);
  h.Start();
  RunGame(*h.ctx, false);
  ASSERT_EQ(h.doubles.Processes.started.size(), 1u) << (h.doubles.Boxes.Shown().empty() ? "" : h.doubles.Boxes.Shown().back().text);
  // The kit's file runs, as the game folder's runtime, in the game folder.
  const auto& started = h.doubles.Processes.started[0];
  struct stat kits {};
  ASSERT_EQ(::stat((kit / "velnarun").c_str(), &kits), 0);
  EXPECT_TRUE(started.opened);
  EXPECT_EQ(started.device, static_cast<uint64_t>(kits.st_dev));
  EXPECT_EQ(started.inode, static_cast<uint64_t>(kits.st_ino));
  EXPECT_EQ(started.program, h.dir / "velnarun");
  EXPECT_EQ(started.working_folder, h.dir.Path());

  // The game's own file of that name, another program: refused, naming it by its place.
  testsupport::WriteProgramFile(h.dir / "velnarun", testsupport::ElfProgram() + "another");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  RunGame(*h.ctx, false);
  EXPECT_EQ(h.doubles.Processes.started.size(), 1u);
  const std::string text = h.doubles.Boxes.Shown().back().text;
  EXPECT_EQ(text.rfind("게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("게임을 실행하지 않았습니다.")) << text;
}

}  // namespace
}  // namespace velna::editor
