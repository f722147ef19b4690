// A whole installation by the installer stub (the setup file started as the player starts it,
// answered from a script) beside `tar xzf` of the same files: 120 files of game-like data in
// twelve folders, the demo game, 2,000 folders of a small file each, and 2,000 and 20,000
// small files in one folder (each folder is read once, the game folder of 2,000 folders too:
// the cost grows with the files and the folders, as tar's does). Wall time per run; the
// children's CPU time as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_like_data.h"
#include "install/archive/archive_format.h"
#include "install/archive/archive_writer.h"
#include "install/common/system_paths.h"
#include "install/packager/stub_module.h"
#include "tools/demo/demo_game.h"

extern char** environ;

namespace velna::install {
namespace {

namespace fs = std::filesystem;

using bench::GameLikeData;

enum class Shape { Files120, Demo, Folders2000, OneFolder2000, OneFolder20000 };

int FileCount(Shape shape) {
  switch (shape) {
    case Shape::Files120: return 120;
    case Shape::Folders2000: return 2000;
    case Shape::OneFolder2000: return 2000;
    case Shape::OneFolder20000: return 20000;
    default: return 0;
  }
}

// The game's files, its setup file and its tar.gz, made once a shape.
struct Game {
  explicit Game(Shape shape) {
    std::string tmpl = (fs::temp_directory_path() / "velna-setup-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
    const fs::path src = root / "src";
    const int count = FileCount(shape);
    const bool one_folder = shape == Shape::OneFolder2000 || shape == Shape::OneFolder20000;
    for (int i = 0; i < count; ++i) {
      const std::string rel = shape == Shape::Files120 ? "d" + std::to_string(i % 12) + "/f" + std::to_string(i) + ".dat"
                              : one_folder            ? "many/f" + std::to_string(i) + ".dat"
                                                      : "m" + std::to_string(i) + "/f.dat";
      const auto data = GameLikeData(shape == Shape::Files120 ? 4096 + (i * 7919) % 65536 : one_folder ? 256 : 1024,
                                     static_cast<uint32_t>(i));
      fs::create_directories((src / rel).parent_path());
      std::ofstream(src / rel, std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    if (shape == Shape::Demo && !demo::MakeDemoGame(src)) std::abort();
    // The entries as the builder names them: the Windows form (CP949) below "Src", an empty
    // folder with its "\\".
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    char win_src[kPathSize], win_name[kPathSize];
    if (!FromSystemPath(src.c_str(), win_src)) std::abort();
    for (const auto& e : fs::recursive_directory_iterator(src)) {
      if (!FromSystemPath(e.path().c_str(), win_name)) std::abort();
      const std::string name = "Src" + std::string(win_name + std::strlen(win_src));
      if (e.is_directory() && fs::is_empty(e.path())) files.emplace_back(name + "\\", std::vector<uint8_t>{});
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files.emplace_back(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    setup = root / "Game.exe";
    const auto stub = InstallerStubModule();
    std::ofstream(setup, std::ios::binary)
        .write(reinterpret_cast<const char*>(stub.data()), static_cast<std::streamsize>(stub.size()));
    char win[kPathSize];
    if (!FromSystemPath(setup.c_str(), win)) std::abort();
    ArchiveWriter* w = ArchiveCreate(win, StubSize, kSingleFile);
    const std::string info = "[General]\r\nTitle=Game\r\nLanguage=1\r\nSpaceNeeded=1\r\n[DLLFiles]\r\n";
    auto entry = [&](const std::string& name, const std::vector<uint8_t>& data) {
      if (w == nullptr || ArchiveBeginEntry(w, name.c_str(), 0x5A210000u, 0xFFFFFFFFu, 0xFFFFFFFFu) != 0 ||
          ArchiveWrite(w, data.data(), static_cast<uint32_t>(data.size())) != 0 ||
          ArchiveEndEntry(w) != 0)
        std::abort();
    };
    entry("QBII", {info.begin(), info.end()});
    for (const auto& [name, data] : files) entry(name, data);
    if (ArchiveFinish(w) != 0) std::abort();
    fs::permissions(setup, fs::perms::owner_all);
    tarball = root / "game.tar.gz";
    if (Run({"/bin/tar", "czf", tarball.string(), "-C", src.string(), "."}, {}).status != 0)
      std::abort();
  }
  ~Game() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  struct Ran {
    int status;
    double wall, cpu;
  };
  // Runs a program with extra environment entries; its wall and CPU time.
  static Ran Run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> all_env;
    for (char** e = environ; *e != nullptr; ++e) all_env.emplace_back(*e);
    all_env.insert(all_env.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    std::vector<std::string> a = argv;
    for (auto& s : a) args.push_back(s.data());
    for (auto& s : all_env) envp.push_back(s.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, wall, cpu};
  }

  fs::path root, setup, tarball;
};

// Each made when first run.
Game& TheGame(Shape shape) {
  static std::map<Shape, std::unique_ptr<Game>> made;
  std::unique_ptr<Game>& game = made[shape];
  if (!game) game = std::make_unique<Game>(shape);
  return *game;
}

// Runs `run` once an iteration in a fresh folder under the game's root, timed by its child's
// wall time; the children's CPU time as a counter.
template <typename RunIn>
void TimeRuns(benchmark::State& state, const std::string& folder, const char* failed, RunIn run) {
  Game& game = TheGame(static_cast<Shape>(state.range(0)));
  double cpu = 0;
  int n = 0;
  for (auto _ : state) {
    const fs::path box = game.root / (folder + std::to_string(n++));
    fs::create_directories(box);
    const Game::Ran ran = run(game, box);
    if (ran.status != 0) {
      state.SkipWithError(failed);
      break;
    }
    state.SetIterationTime(ran.wall);
    cpu += ran.cpu;
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(box, ec);
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] =
      benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

void BM_SetupInstallsTheGame(benchmark::State& state) {
  TimeRuns(state, "box", "the setup failed", [](const Game& game, const fs::path& box) {
    fs::create_directories(box / "tmp");
    std::ofstream(box / "answers") << "welcome next\nfolder install " << (box / "game").string()
                                   << "\nquestion yes\ncompletion ok\n";
    return Game::Run(
        {game.setup.string()},
        {"HOME=" + (box / "home").string(), "XDG_DATA_HOME=" + (box / "data").string(),
         "TEMP=" + (box / "tmp").string(), "DISPLAY=", "WAYLAND_DISPLAY=",
         "VLNINST_ANSWERS=" + (box / "answers").string()});
  });
}
// 0: 120 files, 1: the demo, 2: 2,000 folders; 3, 4: 2,000 and 20,000 files in one folder.
BENCHMARK(BM_SetupInstallsTheGame)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SetupInstallsTheGame)->DenseRange(3, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TarExtractsTheSameFiles(benchmark::State& state) {
  TimeRuns(state, "tar", "tar failed", [](const Game& game, const fs::path& out) {
    return Game::Run({"/bin/tar", "xzf", game.tarball.string(), "-C", out.string()}, {});
  });
}
BENCHMARK(BM_TarExtractsTheSameFiles)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TarExtractsTheSameFiles)->DenseRange(3, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velna::install
