// 지금 실행 and the single run with the real runtime: whichever way the editor and the kit's
// runtime lie beside the game, the runtime plays the game open in the editor, from its start
// or on the map of "/S:", and a game folder's runtime that is not the kit's is refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/sys/opened_program_start.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/process_end.h"
#include "tools/demo/demo_game.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

// Starts what it is handed for real, as the editor's own starter does, and keeps the process
// ids.
class RealStarts final : public sys::ProcessStarter {
 public:
  bool StartOpened(int program, const sfs::path& named, const std::vector<std::string>& args,
                   const sfs::path& working_folder, std::string& error) override {
    const auto pid = sys::StartOpenedProgram(program, named, args, working_folder, error);
    if (pid) pids.push_back(*pid);
    return pid.has_value();
  }
  bool RunAndWait(const sfs::path&, const std::vector<std::string>&, const sfs::path&, std::string& error,
                  const std::function<bool()>&) override {
    error = "not waited for here";
    return false;
  }
  void EndWaited() override {}
  std::vector<pid_t> pids;
};

// The runtime's per-user folders (settings, instance lock) in a folder of the test's while
// it starts.
class UserFolders {
 public:
  explicit UserFolders(const sfs::path& home) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
      const char* was = std::getenv(name);
      kept_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
      ::setenv(name, home.c_str(), 1);
    }
  }
  ~UserFolders() {
    for (const auto& [name, was] : kept_) was ? ::setenv(name, was->c_str(), 1) : ::unsetenv(name);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> kept_;
};

// A map whose loading event leaves `mark` in the game folder's trgg_err.log (a jump to a
// label that is not there) and then ends the game.
void WriteMarkMap(const testsupport::TempDir& game, const std::string& name, const std::string& mark) {
  MapObjectPart o;
  o.LocalEventCount = 1;
  o.LocalEvents[0].Name = "도착";
  o.LocalEvents[0].Script = "GOTO " + mark + "\r\nEND";
  o.MapEventHeader.MapLoadingEvent = "도착";
  o.StartPosition.X = 64;
  o.StartPosition.Y = 64;
  o.MapChipFile = "mapchips.bmp";
  testing::WriteMap(game, name, name, 20, 15, o);
}

// The demo game, started at a map that marks the run from the start, and a map that marks a
// single run.
void WriteGame(const testsupport::TempDir& game) {
  const demo::DemoGameResult made = demo::MakeDemoGame(game.Path());
  ASSERT_TRUE(made) << made.Errors.front();
  WriteMarkMap(game, "start.map", "from-the-start");
  WriteMarkMap(game, "single.map", "single-run");
  const fs::GameFolder folder(game.Path());
  SystemCaptionTable captions;
  GameInfoRecord info;
  ASSERT_TRUE(LoadGameSettings(folder, captions, info));
  info.StartPosition.MapName = "start.map";
  info.StartPosition.X = 64;
  info.StartPosition.Y = 64;
  ASSERT_TRUE(SaveGameSettings(folder, captions, info));
}

// An editor started on `game` from `kit` whose runs start real programs.
struct RealRunEditor {
  RealRunEditor(const sfs::path& game, const sfs::path& kit) {
    services.Processes = &starts;
    ctx = std::make_unique<EditorContext>(services, game, kit);
    ctx->LogStream = &log;
    EditorMain(*ctx);
  }
  EditorTestServices doubles;
  RealStarts starts;
  EditorServices services = doubles.Services();
  std::ostringstream log;
  std::unique_ptr<EditorContext> ctx;
};

struct Layout {
  const char* name;
  bool editor_in_game;  // the editor's own copy in the game folder: the kit folder is the game's
  // What the game folder holds of the runtime: a link to the kit's, nothing, or a copy.
  enum { Link, None, Copy } runtime;
};

class RunGameRuntime : public ::testing::TestWithParam<Layout> {};

TEST_P(RunGameRuntime, TheRuntimePlaysTheGameOpenInTheEditor) {
  const Layout& l = GetParam();
  testsupport::TempDir game, kit, home;
  WriteGame(game);
  if (HasFatalFailure()) return;
  // The kit's folder as the build makes it: the runtime linked in beside the editor.
  sfs::create_symlink(VELNA_RUNTIME_PROGRAM, kit / "velnarun");
  if (l.runtime == Layout::Link) sfs::create_symlink(kit / "velnarun", game / "velnarun");
  if (l.runtime == Layout::Copy) sfs::copy_file(VELNA_RUNTIME_PROGRAM, game / "velnarun");

  RealRunEditor editor(game.Path(), l.editor_in_game ? game.Path() : kit.Path());
  ASSERT_TRUE(OpenMapFile(*editor.ctx, "single.map"));
  frmMain& f = editor.ctx->Forms.Get<frmMain>();

  const UserFolders users(home.Path());
  for (MenuItem* run : {f.mnuRunNow, f.mnuSingleRun}) {
    SCOPED_TRACE(run->Name);
    sfs::remove(game / "trgg_err.log");
    const size_t before = editor.starts.pids.size();
    run->RunClick();
    ASSERT_EQ(editor.starts.pids.size(), before + 1) << (editor.doubles.Boxes.Shown().empty() ? "" : editor.doubles.Boxes.Shown().back().text);
    const pid_t runtime = editor.starts.pids.back();
    // Its loading event ends the game: its end is awaited, bounded against a hang only.
    const bool ended = testsupport::EndsWithin(runtime, 120000);
    if (!ended) ::kill(runtime, SIGKILL);
    ASSERT_TRUE(ended) << "the runtime did not end";
    const std::vector<uint8_t> bytes = game.Read("trgg_err.log");
    const std::string said(bytes.begin(), bytes.end());
    EXPECT_NE(said.find(run == f.mnuRunNow ? "from-the-start" : "single-run"), std::string::npos)
        << "the game's map ran its loading event: " << said;
    EXPECT_FALSE(sfs::exists(kit / "trgg_err.log")) << "nothing played in the kit's folder";
  }
  EXPECT_TRUE(editor.doubles.Boxes.Shown().empty()) << editor.doubles.Boxes.Shown().back().text;
}

INSTANTIATE_TEST_SUITE_P(Layouts, RunGameRuntime,
                         ::testing::Values(Layout{"ThroughALinkInTheGameFolder", false, Layout::Link},
                                           Layout{"GameFolderWithoutARuntime", false, Layout::None},
                                           Layout{"EditorAndRuntimeCopiedIntoTheGame", true, Layout::Copy}),
                         [](const auto& info) { return std::string(info.param.name); });

// A map whose name holds blanks runs alone as it is named: the runtime gets the name whole.
TEST(RunGameSingleRun, AMapNameWithBlanksIsCarriedWhole) {
  testsupport::TempDir game, kit, home;
  WriteGame(game);
  if (HasFatalFailure()) return;
  WriteMarkMap(game, "north road.Map", "north-road");
  sfs::create_symlink(VELNA_RUNTIME_PROGRAM, kit / "velnarun");
  RealRunEditor editor(game.Path(), kit.Path());
  ASSERT_TRUE(OpenMapFile(*editor.ctx, "north road.Map"));
  const UserFolders users(home.Path());
  editor.ctx->Forms.Get<frmMain>().mnuSingleRun->RunClick();
  ASSERT_EQ(editor.starts.pids.size(), 1u);
  const bool ended = testsupport::EndsWithin(editor.starts.pids.back(), 120000);
  if (!ended) ::kill(editor.starts.pids.back(), SIGKILL);
  ASSERT_TRUE(ended) << "the runtime did not end";
  const std::vector<uint8_t> bytes = game.Read("trgg_err.log");
  const std::string said(bytes.begin(), bytes.end());
  EXPECT_NE(said.find("north-road"), std::string::npos) << "the map ran its loading event: " << said;
}

// A whole program in the game folder's runtime place that is not the kit's runtime is refused
// in words, and nothing runs.
TEST(RunGameForeignRuntime, IsRefusedAndNothingRuns) {
  testsupport::TempDir game, kit;
  WriteGame(game);
  if (HasFatalFailure()) return;
  sfs::create_symlink(VELNA_RUNTIME_PROGRAM, kit / "velnarun");
  sfs::copy_file(VELNA_PACKAGER_PROGRAM, game / "velnarun");
  RealRunEditor editor(game.Path(), kit.Path());
  editor.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  editor.ctx->Forms.Get<frmMain>().mnuRunNow->RunClick();
  EXPECT_TRUE(editor.starts.pids.empty());
  ASSERT_FALSE(editor.doubles.Boxes.Shown().empty());
  const std::string text = editor.doubles.Boxes.Shown().back().text;
  EXPECT_EQ(text.rfind("게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("게임을 실행하지 않았습니다.")) << text;
}

}  // namespace
}  // namespace velna::editor
