// The demo game shipped as an author ships it: the game-disk builder stages it with the
// runtime and runs the real install builder; the setup is installed by its stub as a player
// installs it, and every map of the installed copy loads with its tile sheet.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/distribution/make_disk.h"
#include "editor/shell/editor_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"
#include "tools/demo/demo_game.h"

extern char** environ;

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

// Runs the program with the environment entries added; its exit code (-1 when it could not
// run or did not end by itself).
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> all_env;
  for (char** e = environ; *e != nullptr; ++e) all_env.emplace_back(*e);
  all_env.insert(all_env.end(), env.begin(), env.end());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : all_env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(DemoDisk, TheDemoShipsThroughTheGameDiskAndEveryInstalledMapLoads) {
  testsupport::TempDir editor, kit, out, player, temp;
  const demo::DemoGameResult made = demo::MakeDemoGame(editor.Path());
  ASSERT_TRUE(made) << made.Errors.front();
  // Beside the editor's program, as in the build tree: the install builder and the runtime.
  sfs::create_directories(kit / "packager");
  sfs::create_symlink(VELNA_PACKAGER_PROGRAM, kit / "packager/packager");
  sfs::create_symlink(VELNA_RUNTIME_PROGRAM, kit / "velnarun");

  EditorTestServices doubles;
  std::ostringstream log;
  auto ctx = std::make_unique<EditorContext>(doubles.Services(), editor.Path(), kit.Path());
  ctx->LogStream = &log;
  EditorMain(*ctx);
  qt::QtEventPump pump;
  qt::QtProcessStarter real(&pump);
  doubles.Processes.while_running = [&](const sys::RecordingProcessStarter::Started& s) {
    std::string error;
    EXPECT_TRUE(real.RunAndWait(s.program, s.args, s.working_folder, error, {})) << error;
  };
  setenv("PACKAGER_ANSWERS", "ok", 1);
  setenv("TEMP", temp.Path().c_str(), 1);
  MakeDiskRequest request;
  request.GameName = "작은 마을 이야기";
  request.Destination = out.Path().string();
  EXPECT_TRUE(BuildGameDisk(*ctx, request, [](bool) {}));
  unsetenv("PACKAGER_ANSWERS");
  unsetenv("TEMP");
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
  const sfs::path setup = out / "작은 마을 이야기.exe";
  ASSERT_TRUE(sfs::is_regular_file(setup));
  std::cout << "[ setup    ] " << sfs::file_size(setup) << " bytes\n";

  // The player's machine: a home, a data folder and a temporary folder of its own.
  const sfs::path answers = player / "answers.txt";
  std::ofstream(answers) << "welcome next\nfolder install\ncompletion ok\n";
  ASSERT_EQ(RunProgram({setup.string()}, {"HOME=" + (player / "home").string(), "XDG_DATA_HOME=" + (player / "data").string(),
                                   "TMPDIR=" + temp.Path().string(), "TEMP=" + temp.Path().string(),
                                   "TMP=" + temp.Path().string(), "DISPLAY=", "WAYLAND_DISPLAY=",
                                   "VLNINST_ANSWERS=" + answers.string()}),
            0);
  const sfs::path game = player / "data/velna/Program Files/작은 마을 이야기";
  ASSERT_TRUE(sfs::is_directory(game / "maps"));

  // Every map loads as the runtime loads it, with the sheet it names found in the game folder.
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  const fs::GameFolder installed(game);
  size_t maps = 0;
  for (const auto& e : sfs::directory_iterator(game / "maps")) {
    SCOPED_TRACE(e.path().filename().string());
    ASSERT_EQ(TestMapFile(e.path()), std::nullopt);
    clsLayer5 view(host);
    MapObjectPart objects;
    LoadMapFile(host, view, e.path(), objects);
    const auto sheet = installed.Find(NormalizeMapChipFile(objects.MapChipFile));
    ASSERT_TRUE(sheet) << objects.MapChipFile;
    clsDirectDraw surface;
    InitializeSurfaceArgs args;
    args.FilePath = sheet->string();
    ASSERT_TRUE(surface.InitializeSurface(&dd, args)) << *sheet;
    EXPECT_GT(surface.Width(), 0);
    ++maps;
  }
  EXPECT_GE(maps, 5u);

  // The runtime the player got carries no debug information, and starts from its folder.
  const sfs::path runtime = game / "작은 마을 이야기";
  EXPECT_LT(sfs::file_size(runtime), sfs::file_size(VELNA_RUNTIME_PROGRAM));
  EXPECT_EQ(RunProgram({runtime.string(), "?"}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}), 0);
}

}  // namespace
}  // namespace velna::editor
