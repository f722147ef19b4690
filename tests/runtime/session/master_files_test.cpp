// Which of the master's files a joiner gets: each once, in order, and nothing from outside the
// game folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/fs/game_file_limit.h"
#include "platform/fs/game_folder.h"
#include "runtime/session/file_send.h"
#include "runtime/session/master_files.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/elf_program.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

// A data folder that is a link to a folder elsewhere is not walked: nothing under it reaches
// the joiner, and the join fails in words rather than leave the game's maps out unsaid.
TEST(MasterFiles, ADataFolderThatIsALinkFailsTheJoin) {
  SessionFixture f;
  testsupport::TempDir elsewhere;
  elsewhere.Write("secret.map", "secret");
  const stdfs::path game = f.master->h.game.Path();
  stdfs::remove_all(game / "maps");
  stdfs::create_directory_symlink(elsewhere.Path(), game / "maps");
  const std::vector<OutgoingFile> files = GameFilesToSend(f.master->ctx());
  for (const OutgoingFile& file : files) EXPECT_EQ(file.Path.find("secret"), std::string::npos);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].Problem, std::string(kUnsendablePrefix) + "maps\\ - 링크입니다");

  SessionPeer& j = f.AddJoiner();
  EXPECT_FALSE(f.Join(j));
  for (const std::string& name : FilesUnder(j.h.game.Path() / "remotes")) EXPECT_EQ(name.find("secret"), std::string::npos);
  ASSERT_FALSE(j.boxes.empty());
  EXPECT_NE(j.boxes.back().find(files[1].Problem), std::string::npos) << j.boxes.back();
}

// The game folder cannot be listed for want of descriptors (in a child whose every descriptor
// is taken): the list says so instead of sending the information file alone.
TEST(MasterFiles, AListingThatFailsForWantOfDescriptorsSaysSo) {
  SessionFixture f;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int highest = 0;
    for (const auto& e : stdfs::directory_iterator("/proc/self/fd")) highest = std::max(highest, std::stoi(e.path().filename()));
    const rlimit lowered{static_cast<rlim_t>(highest + 1), static_cast<rlim_t>(highest + 1)};
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    while (::open("/dev/null", O_RDONLY) >= 0) {
    }
    const std::vector<OutgoingFile> files = GameDataFilesToSend(f.master->ctx());
    const std::string said = files.size() == 1 ? files[0].Problem : "files: " + std::to_string(files.size());
    (void)!::write(out[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(said, std::string(kUnsendablePrefix) + "게임 폴더 - 폴더의 목록을 읽을 수 없습니다");
}

// Two files beside game.inf: every root file is sent once, the information record first and
// game.inf right after it.
TEST(MasterFiles, EachRootFileIsSentOnceWithGameInfSecond) {
  SessionFixture f;
  f.master->h.game.Write("a.dat", "a");
  f.master->h.game.Write("b.dat", "b");
  std::vector<std::string> paths;
  for (const OutgoingFile& file : GameFilesToSend(f.master->ctx())) paths.push_back(file.Path);
  ASSERT_GE(paths.size(), 4u);
  EXPECT_EQ(paths[0], "\\remotes\\시험\\gameinfo.dat");
  EXPECT_EQ(paths[1], "\\remotes\\시험\\game.inf");
  for (const char* name : {"a.dat", "b.dat", "game.inf"})
    EXPECT_EQ(std::count(paths.begin(), paths.end(), std::string("\\remotes\\시험\\") + name), 1) << name;
  std::vector<std::string> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no file twice";
}

// A file of exactly the size cap is sent; one byte more is left out and named.
TEST(MasterFiles, AFileOfExactlyTheSizeCapIsSent) {
  SessionFixture f;
  const stdfs::path maps = f.master->h.game.Path() / "maps";
  for (const auto& [name, size] : {std::pair{"cap.map", fs::kMaxGameFileBytes}, std::pair{"over.map", fs::kMaxGameFileBytes + 1}}) {
    std::ofstream(maps / name).close();
    stdfs::resize_file(maps / name, size);  // sparse: nothing is written
  }
  std::vector<std::string> left_out;
  const std::vector<OutgoingFile> files = GameFilesToSend(f.master->ctx(), &left_out);
  const auto cap = std::find_if(files.begin(), files.end(), [](const auto& x) { return x.Path.ends_with("\\cap.map"); });
  ASSERT_NE(cap, files.end());
  EXPECT_EQ(cap->Size, fs::kMaxGameFileBytes);
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const auto& x) { return x.Path.ends_with("over.map"); }), 0);
  EXPECT_EQ(left_out, std::vector<std::string>{"게임 전송에서 빠진 파일 : maps\\over.map - 크기가 너무 큽니다"});
}

// Of two links in the game, the join fails naming the first in the order the game is sent.
TEST(MasterFiles, TheFirstUnsendableEntryIsNamed) {
  SessionFixture f;
  const stdfs::path game = f.master->h.game.Path();
  f.master->h.game.Write("maps/real.map", "m");
  stdfs::create_symlink(game / "maps/real.map", game / "maps/a.map");
  stdfs::create_symlink(game / "maps/real.map", game / "maps/b.map");
  const std::vector<OutgoingFile> files = GameFilesToSend(f.master->ctx());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].Problem, std::string(kUnsendablePrefix) + "maps\\a.map - 링크입니다");
}

// The kit's programs in the game folder are known by their names (the editor's, the runtime's
// and the one this runtime runs as, in any case) and by being programs: whatever file has
// such a name now (a runtime rebuilt or updated under the running master) stays out quietly
// when it is a program or a link to one, and anything else of those names is the game's and
// goes as the rest goes.
TEST(MasterFiles, TheKitsProgramsAreKnownByNameAndByBeingPrograms) {
  struct Row {
    const char* what;
    const char* name;  // the root entry
    // Sets the entry up; `kit` is a folder outside the game holding a program.
    void (*arrange)(const stdfs::path& entry, const stdfs::path& kit);
    bool runs_as_it;     // the master runs as this entry
    bool sent;           // it reaches the joiner
    const char* fails;   // the join fails naming it, or nullptr
  } const rows[] = {
      {"the editor, a program", "velnamk",
       [](const stdfs::path& e, const stdfs::path&) { testsupport::WriteProgramFile(e); }, false, false, nullptr},
      {"the runtime in capitals, a link to the kit's program", "VELNARUN",
       [](const stdfs::path& e, const stdfs::path& k) { stdfs::create_symlink(k / "velnarun", e); }, false, false,
       nullptr},
      {"a file named as the editor that is game data", "velnamk",
       [](const stdfs::path& e, const stdfs::path&) { std::ofstream(e) << "data"; }, false, true, nullptr},
      {"a runtime cut after its ELF header", "velnarun",
       [](const stdfs::path& e, const stdfs::path&) {
         testsupport::WriteProgramFile(e, testsupport::ElfProgram().substr(0, 64));
       },
       false, true, nullptr},
      {"a link of the runtime's name to game data", "velnarun",
       [](const stdfs::path& e, const stdfs::path&) { stdfs::create_symlink(e.parent_path() / "game.inf", e); },
       false, false, "velnarun"},
      {"the installed runtime replaced under the running master", "작은 마을 이야기",
       [](const stdfs::path& e, const stdfs::path&) {
         testsupport::WriteProgramFile(e);
         testsupport::WriteProgramFile(e.string() + ".new");
         stdfs::rename(e.string() + ".new", e);
       },
       true, false, nullptr},
      {"game data of the running runtime's name", "작은 마을 이야기",
       [](const stdfs::path& e, const stdfs::path&) { std::ofstream(e) << "data"; }, true, true, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SessionFixture f;
    testsupport::TempDir kit;
    testsupport::WriteProgramFile(kit / "velnarun");
    const stdfs::path entry = f.master->h.game.Path() / r.name;
    r.arrange(entry, kit.Path());
    if (r.runs_as_it) f.master->ctx().Resources.ProgramFile = entry;
    std::vector<std::string> left_out;
    const std::vector<OutgoingFile> files = GameDataFilesToSend(f.master->ctx(), &left_out);
    EXPECT_TRUE(left_out.empty()) << left_out.front();
    if (r.fails) {
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(files[0].Problem, std::string(kUnsendablePrefix) + r.fails + " - 링크입니다");
      continue;
    }
    const std::string path = std::string("\\remotes\\시험\\") + r.name;
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [&](const OutgoingFile& x) { return x.Path == path; }),
              r.sent ? 1 : 0);
    for (const OutgoingFile& x : files) EXPECT_TRUE(x.Problem.empty()) << x.Problem;
  }
}

}  // namespace
}  // namespace velna::runtime::testing
