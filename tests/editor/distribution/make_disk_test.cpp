// The game-disk window: names and volume texts, the install builder's settings, the staging
// folder it is handed, the boxes of every refusal, and a whole build with the real builder.
#include <gtest/gtest.h>

#include <elf.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "editor/distribution/frm_make_disk.h"
#include "editor/distribution/make_disk.h"
#include "editor/distribution/shipped_runtime.h"
#include "editor/shell/editor_end.h"
#include "editor/shell/termination_signal.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_desktop.h"
#include "platform/sys/build_mark.h"
#include "platform/sys/kit_programs.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/elf_program.h"
#include "tests/support/odd_files.h"
#include "tests/support/process_end.h"
#include "tests/support/swapped_file.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

// Every file below `root`, as "folder/name", sorted.
std::set<std::string> Tree(const sfs::path& root) {
  std::set<std::string> out;
  for (const auto& e : sfs::recursive_directory_iterator(root))
    out.insert(sfs::relative(e.path(), root).generic_string() + (e.is_directory() ? "/" : ""));
  return out;
}

using testsupport::ElfProgram;

// `bytes` as a file its owner may run.
void WriteProgram(const sfs::path& dir, const std::string& name, const std::string& bytes = ElfProgram()) {
  testsupport::WriteProgramFile(dir / name, bytes);
}
void WriteProgram(const testsupport::TempDir& dir, const std::string& name, const std::string& bytes = ElfProgram()) {
  WriteProgram(dir.Path(), name, bytes);
}

TEST(MakeDiskTexts, GameNames) {
  struct Row {
    const char* typed;
    const char* name;  // nullptr: refused
  } const rows[] = {
      {"Quest", "Quest"},
      {"  용사의 모험 ", "용사의 모험"},
      {"", nullptr},
      {"   ", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"a/b", nullptr},
      {"a\\b", nullptr},
      {"a|b", nullptr},
      {"a:b", nullptr},
      {"a*b", nullptr},
      {"a?b", nullptr},
      {"a\"b", nullptr},
      {"a<b", nullptr},
      {"a>b", nullptr},
      {"a\tb", nullptr},
      {"a\x01z", nullptr},
      {"CON", nullptr},            // a device of the game's system
      {"nul.txt", nullptr},
      {"maps", nullptr},           // a staged folder
      {"GAME.INF", nullptr},       // a staged file, any case
      {"readme.txt", nullptr},     // every text file is staged
      {"\xF0\x9F\x98\x80", nullptr},  // no CP949 form
  };
  for (const Row& r : rows) {
    const auto got = CheckedGameName(r.typed);
    if (r.name) {
      ASSERT_TRUE(got) << r.typed;
      EXPECT_EQ(*got, r.name);
    } else {
      EXPECT_FALSE(got) << r.typed;
    }
  }
  EXPECT_TRUE(CheckedGameName(std::string(251, 'a')));
  EXPECT_FALSE(CheckedGameName(std::string(252, 'a')));
  // Korean syllables are two bytes each in CP949: 125 fit, 126 do not.
  std::string korean;
  for (int i = 0; i < 125; ++i) korean += "가";
  EXPECT_TRUE(CheckedGameName(korean));
  EXPECT_FALSE(CheckedGameName(korean + "가"));
}

TEST(MakeDiskTexts, VolumeNumbers) {
  for (const char* ok : {"1.4", "2", " 7 ", "0", "-3", "2147483647"}) EXPECT_TRUE(IsVolumeNumber(ok)) << ok;
  for (const char* bad : {"", " ", "abc", "1.4M", "3000000000", "nan", "inf", "1,4"})
    EXPECT_FALSE(IsVolumeNumber(bad)) << bad;
}

TEST(MakeDiskTexts, PackagerSettingsNameNoLibrary) {
  MakeDiskRequest r;
  r.Single = true;
  EXPECT_EQ(PackagerIniText(r),
            "[Install file language]\r\nLanguage=0\r\n[Install file volume size]\r\nVolumeSize=-1\r\n[DLL files]\r\n");
  r.Single = false;
  r.VolumeText = "1.4";
  EXPECT_EQ(PackagerIniText(r),
            "[Install file language]\r\nLanguage=0\r\n[Install file volume size]\r\nVolumeSize=1.4M\r\n[DLL files]\r\n");
}

// A game folder with some files that are staged and some that are not. The install builder
// and the runtime are the kit's, beside the editor's program: in the game folder itself unless
// `kit` is given.
struct DiskGame {
  explicit DiskGame(const sfs::path& kit = {}) : h(testing::FolderSpec{.KitFolder = kit}) {
    h.Start();
    const auto& d = h.dir;
    testsupport::WriteProgramFile((kit.empty() ? d.Path() : kit) / "packager/packager",
                                  testsupport::KitBuilderProgram());
    if (kit.empty()) WriteProgram(d, "velnarun");
    sfs::create_directories(d / "maps/old");
    d.Write("maps/a.map", "m");
    d.Write("maps/.hidden", "h");
    d.Write("maps/old/b.map", "b");
    sfs::create_symlink(d / "game.inf", d / "maps/link.map");
    d.Write("FACES.bmp", "f");
    d.Write("skillimg.bmp", "s");
    d.Write("game.inf", "g");
    d.Write("Items.DAT", "i");
    d.Write("ReadMe.TXT", "r");
    d.Write(".hidden.txt", "h");
    d.Write("notes.dat", "not staged");
    sfs::create_directories(dest / "out");
    form().HomeFolder = dest / "home";
    sfs::create_directories(form().HomeFolder);
  }
  frmMakeDisk& form() { return h.ctx->Forms.Get<frmMakeDisk>(); }
  sys::RecordingProcessStarter& processes() { return h.doubles.Processes; }
  // Presses "예" with the window shown, as the menu shows it.
  void Build() {
    h.doubles.Modal.Expect("frmMakeDisk", [this](Form&) { form().cmdView.UserClick(); });
    mnuMakeDisk_Click(*h.ctx);
  }
  testing::EditorHarness h;
  testsupport::TempDir dest;
};

struct MakeDiskTest : ::testing::Test, DiskGame {};

TEST_F(MakeDiskTest, TheStagingFolderHoldsTheGameAndTheRuntimeUnderTheGamesName) {
  form().txtGameName.Text("Quest");
  form().txtDest.Text((dest / "out/").string());
  std::set<std::string> staged;
  bool windows_disabled = false;
  processes().while_running = [&](const sys::RecordingProcessStarter::Started& s) {
    ASSERT_EQ(s.args.size(), 1u);
    const std::string& fields = s.args[0];
    const std::string source = fields.substr(0, fields.find('|'));
    ASSERT_EQ(source.rfind("C:\\", 0), 0u) << source;
    std::string unix_source = source.substr(2);
    for (char& c : unix_source)
      if (c == '\\') c = '/';
    staged = Tree(unix_source);
    EXPECT_EQ(fields.substr(source.size()), "|Quest|{ProgramFiles}\\Quest|C:" +
                                                [&] {
                                                  std::string w = (dest / "out").string();
                                                  for (char& c : w)
                                                    if (c == '/') c = '\\';
                                                  return w;
                                                }() + "\\Quest.exe|0");
    windows_disabled = !form().isEnabled() && !h.Main().isEnabled();
  };
  Build();
  ASSERT_EQ(processes().waited.size(), 1u);
  EXPECT_EQ(processes().started[0].program, h.dir / "packager/packager");
  EXPECT_EQ(processes().started[0].working_folder, h.dir / "packager");
  // A link that stays inside the game folder is followed, as the runtime follows it. Each file
  // ships under its name in the game folder, as the install builder ships it from there: a setup
  // from one route then replaces what the other installed (the very spelling first: the game's
  // faces.bmp, not the stray FACES.bmp). Caught before: Items.DAT and skillimg.bmp were staged as
  // items.dat and Skillimg.bmp.
  for (const char* in : {"chars/", "maps/", "saves/", "skins/", "vscenes/", "sounds/", "pals/", "maps/a.map",
                         "maps/link.map", "faces.bmp", "skillimg.bmp", "game.inf", "Quest", "Items.DAT", "ReadMe.TXT",
                         "chars/hero.bmp"})
    EXPECT_TRUE(staged.count(in)) << in;
  // A folder's own files only, no dot files; the runtime only as the game's name.
  for (const char* out : {"maps/.hidden", "maps/old/", "maps/old/b.map", "notes.dat", "velnarun", "packager/",
                          "FACES.bmp", "items.dat", "Skillimg.bmp", ".hidden.txt"})
    EXPECT_FALSE(staged.count(out)) << out;
  EXPECT_TRUE(windows_disabled);
  EXPECT_TRUE(form().isEnabled());
  EXPECT_TRUE(h.Main().isEnabled());
  EXPECT_FALSE(form().Visible());
  EXPECT_FALSE(sfs::exists(h.dir / "Temp")) << "the staging folder goes whole, and the Temp folder made for it";
  const auto ini = h.dir.Read("packager/packager.ini");
  EXPECT_EQ(std::string(ini.begin(), ini.end()), PackagerIniText({}));
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// Without a window manager nobody places a window: the game-disk window opens over the
// middle of the main window, as the tip and the maps list do, not over its menus at (0,0).
TEST_F(MakeDiskTest, TheWindowOpensOverTheMiddleOfTheMainWindow) {
  h.Main().setGeometry(120, 90, 700, 500);
  QPoint centre;
  h.doubles.Modal.Expect("frmMakeDisk", [&](Form& f) {
    centre = f.frameGeometry().center();
    f.Hide();
  });
  mnuMakeDisk_Click(*h.ctx);
  EXPECT_LE((centre - h.Main().frameGeometry().center()).manhattanLength(), 8) << "within the frame a desktop may add";
}

TEST_F(MakeDiskTest, VolumesAndAMissingFolderFallBackToTheHomeFolder) {
  form().txtGameName.Text("Quest");
  form().txtDest.Text((dest / "nowhere").string());
  form().optMulti.Value(true);
  EXPECT_TRUE(form().txtVolume.Enabled());
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Build();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "지정한 디렉토리가 없습니다.\r\n\r\n[" + (dest / "nowhere").string() +
                                                 "]\r\n\r\n" + (dest / "home").string() + "에 설치 파일을 만들겠습니다");
  ASSERT_EQ(processes().started.size(), 1u);
  const std::string& fields = processes().started[0].args[0];
  EXPECT_NE(fields.find("home\\Quest.exe|0"), std::string::npos) << fields;
  const auto ini = h.dir.Read("packager/packager.ini");
  EXPECT_NE(std::string(ini.begin(), ini.end()).find("VolumeSize=1.4M\r\n"), std::string::npos);
}

TEST_F(MakeDiskTest, RefusalsShowABoxAndBuildNothing) {
  struct Row {
    const char* what;
    std::function<void(DiskGame&)> arrange;
    std::string box_start;
    bool stays_shown;
  } const rows[] = {
      {"no packager folder", [](DiskGame& t) { sfs::remove_all(t.h.dir / "packager"); },
       "벨르나 게임디스크 제작기를 찾을 수 없습니다.\r\n\r\n", true},
      {"no packager program", [](DiskGame& t) { sfs::remove(t.h.dir / "packager/packager"); },
       "벨르나 게임디스크 제작기를 실행할 수 없습니다.", true},
      {"a file named packager beside the editor",
       [](DiskGame& t) {
         sfs::remove_all(t.h.dir / "packager");
         t.h.dir.Write("packager", "not a folder");
       },
       "벨르나 게임디스크 제작기를 찾을 수 없습니다.\r\n\r\n", true},
      {"a name with a slash", [](DiskGame& t) { t.form().txtGameName.Text("a/b"); },
       "이 이름으로는 설치 파일을 만들 수 없습니다.", true},
      {"no runtime", [](DiskGame& t) { sfs::remove(t.h.dir / "velnarun"); }, "게임 실행 파일을 찾을 수 없습니다.",
       true},
  };
  for (const Row& r : rows) {
    DiskGame t;
    t.form().txtDest.Text((t.dest / "out").string());
    r.arrange(t);
    t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    bool shown_after = false;
    t.h.doubles.Modal.Expect("frmMakeDisk", [&](Form&) {
      t.form().Show();
      t.form().cmdView.UserClick();
      shown_after = t.form().Visible();
      t.form().Hide();
    });
    mnuMakeDisk_Click(*t.h.ctx);
    ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u) << r.what;
    EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text.rfind(r.box_start, 0), 0u) << r.what << t.h.doubles.Boxes.Shown()[0].text;
    EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_TRUE(t.processes().started.empty()) << r.what;
    EXPECT_FALSE(sfs::exists(t.h.dir / "packager/packager.ini")) << r.what;
    EXPECT_EQ(shown_after, r.stays_shown) << r.what;
  }
}

// A refusal quotes a name of any length cut to a few of the box's lines, so the box and its
// button stay on the screen.
TEST_F(MakeDiskTest, ARefusalQuotesALongNameCut) {
  form().txtDest.Text((dest / "out").string());
  form().txtGameName.Text(std::string(size_t{1} << 20, 'a') + "/");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.doubles.Modal.Expect("frmMakeDisk", [this](Form&) {
    form().Show();
    form().cmdView.UserClick();
    form().Hide();
  });
  mnuMakeDisk_Click(*h.ctx);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  const std::string& text = h.doubles.Boxes.Shown()[0].text;
  EXPECT_EQ(text.rfind("이 이름으로는 설치 파일을 만들 수 없습니다.\r\n\r\n[" + std::string(300, 'a') + "...]", 0), 0u);
  EXPECT_LT(text.size(), 1000u);
  EXPECT_TRUE(processes().started.empty());
}

// What the author reads for a file swapped after its check.
std::string KoreanReason(testsupport::SwapKind kind) {
  switch (kind) {
    case testsupport::SwapKind::Link: return "확인한 뒤 링크로 바뀌었습니다.";
    case testsupport::SwapKind::Fifo: return "보통 파일이 아닙니다.";
    default: return "확인한 뒤 다른 파일로 바뀌었습니다.";
  }
}

// The runtime is swapped after its check, as the staging begins: a link to a file outside, a
// FIFO, another file of the same size. Nothing of it is staged, no open waits on the FIFO,
// and the build stops at its box, naming the file.
TEST(MakeDiskStaging, ARuntimeSwappedAfterItsCheckIsNotStaged) {
  for (const testsupport::Swap& row : testsupport::Swaps()) {
    SCOPED_TRACE(row.what);
    DiskGame t;
    testsupport::TempDir outside;
    std::string secret = ElfProgram();  // as long as the runtime
    secret.replace(0, 7, "SECRET!");
    outside.Write("secret", secret);
    const sfs::path runtime = t.h.dir / "velnarun";
    const sfs::path chosen = sfs::canonical(runtime);  // as the check found it
    MakeDiskRequest request;
    request.GameName = "Quest";
    request.Destination = (t.dest / "out").string();
    request.FallbackFolder = t.form().HomeFolder;
    const auto busy = [&](bool on) {
      if (on) {
        ASSERT_TRUE(testsupport::SwapFile(runtime, row.kind, outside / "secret"));
      }
    };
    t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    bool ran = true;
    EXPECT_FALSE(testsupport::WaitedOnFifo(runtime, [&] { ran = BuildGameDisk(*t.h.ctx, request, busy); }))
        << "the staging waited on the FIFO";
    EXPECT_FALSE(ran);
    EXPECT_TRUE(t.processes().started.empty());
    EXPECT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
    if (!t.h.doubles.Boxes.Shown().empty()) {
      EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text,
                "게임 파일을 복사할 수 없습니다.\r\n\r\n" + chosen.string() + "\r\n" + KoreanReason(row.kind));
    }
    EXPECT_FALSE(sfs::exists(t.h.dir / "Temp")) << "the staging goes";
  }
}

// Between the checks and the copy (the moment the windows are disabled) a game file is
// swapped: a tile sheet for a link out of the game folder or for a FIFO, a staged folder for
// a link to a folder outside. No byte from outside is staged, no open waits, and what cannot
// be copied stops the build at its box, named by its place in the game folder.
TEST(MakeDiskStaging, NothingFromOutsideTheGameFolderIsStaged) {
  struct Row {
    const char* what;
    const char* swapped;  // the game's entry swapped
    bool fifo;            // for a FIFO, else for a link to the same name outside
    const char* why;      // the box's reason, or nullptr when the build goes on
  } const rows[] = {
      {"a sheet swapped for a link out", "cave.bmp", false, "게임 폴더 밖을 가리킵니다."},
      {"a sheet swapped for a FIFO", "cave.bmp", true, "보통 파일이 아닙니다."},
      {"a folder swapped for a link out", "maps", false, "게임 폴더 밖을 가리킵니다."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DiskGame t;
    testsupport::TempDir outside;
    outside.Write("cave.bmp", "SECRET!");
    outside.Write("maps/cave.map", "SECRET!");
    MapObjectPart objects;
    objects.MapChipFile = "cave.bmp";
    testing::WriteMap(t.h.dir, "cave.map", "동굴", 4, 3, objects);
    t.h.dir.Write("cave.bmp", "sheet");
    const sfs::path swapped = t.h.dir / r.swapped;
    MakeDiskRequest request;
    request.GameName = "Quest";
    request.Destination = (t.dest / "out").string();
    request.FallbackFolder = t.form().HomeFolder;
    const auto busy = [&](bool on) {
      if (!on) return;
      sfs::rename(swapped, swapped.string() + ".old");
      if (r.fifo)
        ASSERT_EQ(::mkfifo(swapped.c_str(), 0644), 0);
      else
        sfs::create_symlink(outside / r.swapped, swapped);
    };
    bool secret_staged = false;
    t.processes().while_running = [&](const sys::RecordingProcessStarter::Started& s) {
      std::string unix_source = s.args[0].substr(2, s.args[0].find('|') - 2);
      std::replace(unix_source.begin(), unix_source.end(), '\\', '/');
      for (const auto& e : sfs::recursive_directory_iterator(unix_source)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find("SECRET!") != std::string::npos) secret_staged = true;
      }
    };
    t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    bool ran = false;
    EXPECT_FALSE(testsupport::WaitedOnFifo(swapped, [&] { ran = BuildGameDisk(*t.h.ctx, request, busy); }))
        << "the staging waited on the FIFO";
    EXPECT_FALSE(secret_staged);
    EXPECT_FALSE(sfs::exists(t.h.dir / "Temp")) << "the staging goes";
    EXPECT_FALSE(ran);
    EXPECT_TRUE(t.processes().started.empty());
    ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
    EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text,
              std::string("게임 파일을 복사할 수 없습니다.\r\n\r\n") + r.swapped + "\r\n" + r.why);
  }
}

// The staging folder's files, as "folder/name", after a build through the window.
std::set<std::string> StagedBy(DiskGame& t, std::map<std::string, std::string>* bytes = nullptr,
                               const std::string& game_name = "Quest") {
  std::set<std::string> staged;
  t.processes().while_running = [&](const sys::RecordingProcessStarter::Started& s) {
    std::string unix_source = s.args[0].substr(2, s.args[0].find('|') - 2);
    std::replace(unix_source.begin(), unix_source.end(), '\\', '/');
    staged = Tree(unix_source);
    if (bytes)
      for (const std::string& f : staged)
        if (!f.ends_with("/")) {
          std::ifstream in(sfs::path(unix_source) / f, std::ios::binary);
          (*bytes)[f].assign(std::istreambuf_iterator<char>(in), {});
        }
  };
  t.form().txtGameName.Text(game_name);
  t.form().txtDest.Text((t.dest / "out").string());
  // A refused build leaves the window shown; the author closes it.
  t.h.doubles.Modal.Expect("frmMakeDisk", [&](Form&) {
    t.form().cmdView.UserClick();
    t.form().Hide();
  });
  mnuMakeDisk_Click(*t.h.ctx);
  return staged;
}

// Only the kit's own runtime ships: the one beside the editor's program, which must be a
// whole program; the game folder's `velnarun` only when it is that very file, and where the
// editor's folder is the game folder, a file of it, not a link out. Anything else stops the
// build before anything is written, with a box that names the game's files by their place and
// no path of the author's machine.
TEST(MakeDiskRuntime, OnlyTheKitsOwnRuntimeShips) {
  struct Row {
    const char* what;
    bool kit_apart;  // the editor's program lies outside the game folder
    std::function<void(const testsupport::TempDir& game, const sfs::path& kit, const sfs::path& outside)> arrange;
    const char* box;      // the box's first line, or nullptr when it ships
    const char* naming;   // what the box says of the game's entry, when it names one
  } const rows[] = {
      {"the kit's, the game folder has none", true, [](auto&, auto&, auto&) {}, nullptr, nullptr},
      {"the game folder's a link to the kit's", true,
       [](auto& g, auto& k, auto&) { sfs::create_symlink(k / "velnarun", g / "velnarun"); }, nullptr, nullptr},
      {"the game folder's a link to a file outside", true,
       [](auto& g, auto&, auto& o) { sfs::create_symlink(o / "secret.txt", g / "velnarun"); },
       "게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.",
       "velnarun → 게임 폴더 밖의 파일을 가리킵니다."},
      {"the game folder's a link to another file inside", true,
       [](auto& g, auto&, auto&) {
         WriteProgram(g, "tools/other");
         sfs::create_symlink("tools/other", g / "velnarun");
       },
       "게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.", "velnarun → 게임 폴더의 tools\\other"},
      {"the game folder's another program", true, [](auto& g, auto&, auto&) { WriteProgram(g, "VelnaRun"); },
       "게임 폴더의 VelnaRun은(는) 벨르나의 게임 실행 파일이 아닙니다.", nullptr},
      {"the game folder's a FIFO", true,
       [](auto& g, auto&, auto&) { ASSERT_EQ(::mkfifo((g / "velnarun").c_str(), 0644), 0); },
       "게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.", nullptr},
      {"the game folder's a link to nothing", true,
       [](auto& g, auto&, auto&) { sfs::create_symlink("gone", g / "velnarun"); },
       "게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.", "velnarun → 없는 파일을 가리킵니다."},
      {"the editor in the game folder, its velnarun a link to a file outside", false,
       [](auto& g, auto&, auto& o) { sfs::create_symlink(o / "secret.txt", g / "velnarun"); },
       "게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.",
       "velnarun → 게임 폴더 밖의 파일을 가리킵니다."},
      {"the editor in the game folder, its velnarun a link to a program outside", false,
       [](auto& g, auto&, auto& o) {
         WriteProgram(o, "program");
         sfs::create_symlink(o / "program", g / "velnarun");
       },
       "게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.",
       "velnarun → 게임 폴더 밖의 파일을 가리킵니다."},
      {"the editor in the game folder, its velnarun a link to a program inside", false,
       [](auto& g, auto&, auto&) {
         WriteProgram(g, "bin/velnarun");
         sfs::create_symlink("bin/velnarun", g / "velnarun");
       },
       nullptr, nullptr},
      {"the kit's a text that may run", true,
       [](auto&, auto& k, auto&) {
         std::ofstream(k / "velnarun") << "#!/bin/sh\n";
         sfs::permissions(k / "velnarun", sfs::perms::owner_all);
       },
       "게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.", nullptr},
      {"the kit's cut after its ELF header", true,
       [](auto&, auto& k, auto&) { testsupport::WriteProgramFile(k / "velnarun", ElfProgram().substr(0, 64)); },
       "게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.", nullptr},
      {"the kit's cut inside what it loads", true,
       [](auto&, auto& k, auto&) { testsupport::WriteProgramFile(k / "velnarun", ElfProgram().substr(0, 255)); },
       "게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.", nullptr},
      {"the kit's a program nobody may run", true,
       [](auto&, auto& k, auto&) { sfs::permissions(k / "velnarun", sfs::perms::owner_read); },
       "게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.", nullptr},
      {"the kit has none", true, [](auto&, auto& k, auto&) { sfs::remove(k / "velnarun"); },
       "게임 실행 파일을 찾을 수 없습니다.", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir kit, outside;
    outside.Write("secret.txt", "SECRET!");
    WriteProgram(kit, "velnarun");
    DiskGame t(r.kit_apart ? kit.Path() : sfs::path());
    if (!r.kit_apart) sfs::remove(t.h.dir / "velnarun");
    r.arrange(t.h.dir, kit.Path(), outside.Path());
    if (r.box) t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    std::set<std::string> staged;
    EXPECT_FALSE(testsupport::WaitedOnFifo(t.h.dir / "velnarun", [&] { staged = StagedBy(t); }));
    if (!r.box) {
      EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty());
      ASSERT_TRUE(staged.count("Quest"));
      continue;
    }
    EXPECT_TRUE(t.processes().started.empty());
    EXPECT_FALSE(sfs::exists(t.h.dir / "packager/packager.ini")) << "nothing is written";
    EXPECT_FALSE(sfs::exists(kit / "packager/packager.ini")) << "nothing is written";
    ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
    const std::string& text = t.h.doubles.Boxes.Shown()[0].text;
    EXPECT_EQ(text.rfind(r.box, 0), 0u) << text;
    if (r.naming) {
      EXPECT_NE(text.find(std::string("\r\n\r\n") + r.naming + "\r\n\r\n"), std::string::npos) << text;
    }
    // The game's files by their place: no path of the machine where the game comes from.
    if (r.box == std::string_view("게임 폴더의 velnarun은(는) 벨르나의 게임 실행 파일이 아닙니다.") ||
        r.box == std::string_view("게임 폴더의 VelnaRun은(는) 벨르나의 게임 실행 파일이 아닙니다.")) {
      for (const sfs::path& machine : {kit.Path(), outside.Path(), t.h.dir.Path()})
        EXPECT_EQ(text.find(machine.string()), std::string::npos) << text;
      // Where the editor stands in the game folder, the entry refused is the one beside it:
      // the box says what to do instead of naming it again.
      EXPECT_NE(text.find(r.kit_apart ? "\r\n\r\n벨르나의 게임 실행 파일: 편집기 프로그램 옆의 velnarun\r\n\r\n"
                                      : "\r\n\r\n편집기가 게임 폴더에 있어 게임 폴더의 velnarun을(를) 씁니다. "
                                        "편집기와 함께 받은 velnarun을(를) 그 자리에 복사하거나, 게임 폴더의 "
                                        "편집기 대신 키트 폴더의 편집기를 쓰십시오.\r\n\r\n"),
                std::string::npos)
          << text;
    }
  }
}

// What the box says to do where the editor stands in the game folder, whose own entry is the
// one refused.
constexpr const char* kCopiedEditorAdvice =
    "\r\n\r\n편집기가 게임 폴더에 있어 게임 폴더의 packager\\packager을(를) 씁니다. 편집기와 함께 받은 "
    "packager\\packager을(를) 그 자리에 복사하거나, 게임 폴더의 편집기 대신 키트 폴더의 편집기를 쓰십시오.\r\n\r\n";

// Only the kit's own install builder runs: `packager/packager` beside the editor's program,
// a whole program that carries this build's mark; the game folder's only where it is that same
// file. A game someone sent with a script or another program there, or a link out of it, is
// refused before anything runs or is written.
TEST(MakeDiskBuilder, OnlyTheKitsOwnInstallBuilderRuns) {
  struct Row {
    const char* what;
    bool kit_apart;
    std::function<void(const testsupport::TempDir& game, const sfs::path& kit, const sfs::path& outside)> arrange;
    const char* box;   // the box's first line, or nullptr when the kit's builder runs
    const char* says;  // what else the box says, when the row asks
  } const rows[] = {
      {"the game folder has none", true, [](auto&, auto&, auto&) {}, nullptr, nullptr},
      {"the editor in the game folder, the kit's builder there", false, [](auto&, auto&, auto&) {}, nullptr, nullptr},
      {"the game folder's a link to the kit's", true,
       [](auto& g, auto& k, auto&) {
         sfs::create_directories(g / "packager");
         sfs::create_symlink(k / "packager/packager", g / "packager/packager");
       },
       nullptr, nullptr},
      {"the game folder's a two-line script", true,
       [](auto& g, auto&, auto&) {
         g.Write("Packager/packager", "#!/bin/sh\necho ran > \"$HOME/ran\"\n");
         sfs::permissions(g / "Packager/packager", sfs::perms::owner_all);
       },
       "게임 폴더의 Packager\\packager은(는) 벨르나 게임디스크 제작기가 아닙니다.", nullptr},
      {"the game folder's another program", true,
       [](auto& g, auto&, auto&) { WriteProgram(g, "packager/packager"); },
       "게임 폴더의 packager\\packager은(는) 벨르나 게임디스크 제작기가 아닙니다.",
       "\r\n\r\n벨르나 게임디스크 제작기: 편집기 프로그램 옆의 packager\\packager\r\n\r\n"},
      {"the editor in the game folder, its builder a script", false,
       [](auto& g, auto&, auto&) {
         g.Write("packager/packager", "#!/bin/sh\n");
         sfs::permissions(g / "packager/packager", sfs::perms::owner_all);
       },
       "벨르나 게임디스크 제작기를 실행할 수 없습니다.", nullptr},
      // A game someone sent, opened with a copy of the editor in its folder: a whole program
      // there is not the kit's builder unless it carries this build's mark.
      {"the editor in the game folder, its builder another program", false,
       [](auto& g, auto&, auto&) { WriteProgram(g, "packager/packager"); },
       "게임 폴더의 packager\\packager은(는) 벨르나 게임디스크 제작기가 아닙니다.", kCopiedEditorAdvice},
      {"the editor in the game folder, its builder of another build", false,
       [](auto& g, auto&, auto&) {
         WriteProgram(g, "packager/packager",
                      ElfProgram() + VELNA_BUILD_MARK_LEAD "packager" VELNA_BUILD_MARK_SEPARATOR +
                          std::string(32, '0'));
       },
       "게임 폴더의 packager\\packager은(는) 벨르나 게임디스크 제작기가 아닙니다.", kCopiedEditorAdvice},
      {"the editor in the game folder, its builder a copy of the runtime's mark", false,
       [](auto& g, auto&, auto&) {
         WriteProgram(g, "packager/packager", ElfProgram() + sys::ProgramBuildMark(sys::kRuntimeProgram));
       },
       "게임 폴더의 packager\\packager은(는) 벨르나 게임디스크 제작기가 아닙니다.", kCopiedEditorAdvice},
      {"the kit's of another build", true,
       [](auto&, auto& k, auto&) { testsupport::WriteProgramFile(k / "packager/packager", ElfProgram()); },
       "벨르나 게임디스크 제작기가 이 편집기와 같은 빌드의 것이 아닙니다.",
       "\r\n\r\n벨르나 게임디스크 제작기: 편집기 프로그램 옆의 packager\\packager\r\n\r\n"},
      {"the editor in the game folder, its builder a link to a program outside", false,
       [](auto& g, auto&, auto& o) {
         WriteProgram(o, "program");
         sfs::remove(g / "packager/packager");
         sfs::create_symlink(o / "program", g / "packager/packager");
       },
       "게임 폴더의 packager\\packager은(는) 벨르나 게임디스크 제작기가 아닙니다.", kCopiedEditorAdvice},
      {"the kit's cut after its ELF header", true,
       [](auto&, auto& k, auto&) {
         testsupport::WriteProgramFile(k / "packager/packager", ElfProgram().substr(0, 64));
       },
       "벨르나 게임디스크 제작기를 실행할 수 없습니다.", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir kit, outside;
    WriteProgram(kit, "velnarun");
    DiskGame t(r.kit_apart ? kit.Path() : sfs::path());
    r.arrange(t.h.dir, kit.Path(), outside.Path());
    if (r.box) t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    StagedBy(t);
    const sfs::path kit_folder = r.kit_apart ? kit.Path() : t.h.dir.Path();
    if (!r.box) {
      EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty());
      ASSERT_EQ(t.processes().started.size(), 1u);
      EXPECT_EQ(t.processes().started[0].program, kit_folder / "packager/packager");
      EXPECT_EQ(t.processes().started[0].working_folder, kit_folder / "packager");
      EXPECT_TRUE(sfs::exists(kit_folder / "packager/packager.ini")) << "its settings beside it";
      continue;
    }
    EXPECT_TRUE(t.processes().started.empty());
    for (const sfs::path& folder : {kit.Path(), t.h.dir.Path()}) {
      EXPECT_FALSE(sfs::exists(folder / "packager/packager.ini")) << "nothing is written";
      EXPECT_FALSE(sfs::exists(folder / "Temp")) << "nothing is staged";
    }
    ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
    const std::string& text = t.h.doubles.Boxes.Shown()[0].text;
    EXPECT_EQ(text.rfind(r.box, 0), 0u) << text;
    if (r.says) {
      EXPECT_NE(text.find(r.says), std::string::npos) << text;
    }
    if (!r.kit_apart) {
      EXPECT_EQ(text.find("편집기 프로그램 옆의"), std::string::npos) << "not the refused entry again: " << text;
    }
    if (text.rfind("게임 폴더의", 0) == 0) {
      for (const sfs::path& machine : {kit.Path(), outside.Path(), t.h.dir.Path()})
        EXPECT_EQ(text.find(machine.string()), std::string::npos) << text;
    }
  }
}

// A staged folder or file that is a link staying inside the game folder is followed (the
// runtime plays such a game) and the setup holds all of it; what the game holds and cannot
// be staged (a link out, a FIFO, a link to nothing) stops the build with a box naming it by
// its place in the game folder, before the install builder runs.
TEST(MakeDiskStaging, LinksInsideAreFollowedAndWhatCannotBeStagedStopsTheBuild) {
  struct Row {
    const char* what;
    std::function<void(const testsupport::TempDir& game, const sfs::path& outside)> arrange;
    std::vector<const char*> staged;  // when it builds
    const char* refusal;              // else what the box names, and why
  } const rows[] = {
      {"maps a link to a folder inside",
       [](auto& g, auto&) {
         sfs::rename(g / "maps", g / "data");
         sfs::create_symlink("data", g / "maps");
       },
       {"maps/a.map", "maps/link.map"}, nullptr},
      {"sounds a link to a folder inside",
       [](auto& g, auto&) {
         g.Write("data/sounds/step.wav", "w");
         sfs::create_symlink("data/sounds", g / "sounds");
       },
       {"sounds/step.wav"}, nullptr},
      {"faces.bmp a link inside",
       [](auto& g, auto&) {
         for (const char* n : {"FACES.bmp", "faces.bmp"}) sfs::remove(g / n);
         g.Write("art/faces.bmp", "f");
         sfs::create_symlink("art/faces.bmp", g / "faces.bmp");
       },
       {"faces.bmp"}, nullptr},
      {"faces.bmp a link out",
       [](auto& g, auto& o) {
         for (const char* n : {"FACES.bmp", "faces.bmp"}) sfs::remove(g / n);
         sfs::create_symlink(o / "secret", g / "faces.bmp");
       },
       {}, "faces.bmp\r\n게임 폴더 밖을 가리킵니다."},
      {"maps a FIFO",
       [](auto& g, auto&) {
         sfs::remove_all(g / "maps");
         ASSERT_EQ(::mkfifo((g / "maps").c_str(), 0644), 0);
       },
       {}, "maps\r\n폴더가 아닙니다."},
      {"a map a FIFO", [](auto& g, auto&) { ASSERT_EQ(::mkfifo((g / "maps/b.map").c_str(), 0644), 0); }, {},
       "maps\\b.map\r\n보통 파일이 아닙니다."},
      {"maps a link out",
       [](auto& g, auto& o) {
         sfs::remove_all(g / "maps");
         sfs::create_symlink(o, g / "maps");
       },
       {}, "maps\r\n게임 폴더 밖을 가리킵니다."},
      {"a map a link to nothing", [](auto& g, auto&) { sfs::create_symlink("gone.map", g / "maps/b.map"); }, {},
       "maps\\b.map\r\n찾을 수 없습니다. (없는 파일을 가리키는 링크이거나 지워졌습니다)"},
      {"a text a link out", [](auto& g, auto& o) { sfs::create_symlink(o / "secret", g / "notes.txt"); }, {},
       "notes.txt\r\n게임 폴더 밖을 가리킵니다."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DiskGame t;
    testsupport::TempDir outside;
    outside.Write("secret", "SECRET!");
    r.arrange(t.h.dir, outside.Path());
    if (r.refusal) t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    std::set<std::string> staged;
    const sfs::path fifo = sfs::is_fifo(t.h.dir / "maps") ? t.h.dir / "maps" : t.h.dir / "maps/b.map";
    EXPECT_FALSE(testsupport::WaitedOnFifo(fifo, [&] { staged = StagedBy(t); }));
    EXPECT_FALSE(sfs::exists(t.h.dir / "Temp")) << "the staging goes";
    if (!r.refusal) {
      EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty());
      for (const char* in : r.staged) EXPECT_TRUE(staged.count(in)) << in;
      continue;
    }
    EXPECT_TRUE(t.processes().started.empty()) << "no setup without all of the game";
    ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
    EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text, std::string("게임 파일을 복사할 수 없습니다.\r\n\r\n") + r.refusal);
  }
}

// Every "*.txt" of the game folder is staged; a folder named like one (or a link to a folder
// inside) is no text of the game's, and the build passes it over.
TEST(MakeDiskStaging, AFolderNamedLikeATextFileIsPassedOver) {
  struct Row {
    const char* what;
    const char* name;
    void (*arrange)(const testsupport::TempDir& game);
  } const rows[] = {
      {"a folder", "notes.txt", [](const testsupport::TempDir& g) { g.Write("notes.txt/inside.txt", "i"); }},
      {"a link to a folder inside", "docs.txt",
       [](const testsupport::TempDir& g) {
         g.Write("docs/a.txt", "a");
         sfs::create_symlink("docs", g / "docs.txt");
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DiskGame t;
    r.arrange(t.h.dir);
    const std::set<std::string> staged = StagedBy(t);
    EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty()) << t.h.doubles.Boxes.Shown()[0].text;
    ASSERT_EQ(t.processes().started.size(), 1u);
    EXPECT_TRUE(staged.count("ReadMe.TXT"));
    EXPECT_FALSE(staged.count(r.name));
    EXPECT_FALSE(staged.count(std::string(r.name) + "/"));
  }
}

// Every file the disk ships is one game file: two names the game takes for one (a map and
// the same with a dot at its end, a text in two cases) or a name the game could not keep (only
// blanks) stop the build, naming them, before the install builder runs. Caught before: both
// were shipped, and the player's setup installed one over the other.
TEST(MakeDiskStaging, TwoSpellingsOfOneGameFileStopTheBuildNamingBoth) {
  struct Row {
    const char* what;
    std::vector<const char*> files;
    std::string refusal;
  } const rows[] = {
      {"a map and the same with a dot", {"maps/arena.map", "maps/arena.map."},
       "maps\\arena.map\r\n'maps\\arena.map.' 파일과 게임에서 같은 파일입니다. 하나만 남기세요."},
      {"a text in two cases", {"notes.txt", "NOTES.TXT"},
       "NOTES.TXT\r\n'notes.txt' 파일과 게임에서 같은 파일입니다. 하나만 남기세요."},
      {"a name only of a blank", {"maps/ "}, "maps\\ \r\n게임 파일의 이름이 될 수 없습니다. 빈칸과 점만으로 된 이름입니다."},
      {"a control byte", {"a\x01" "b.txt"}, "a\x01""b.txt\r\n게임 파일의 이름이 될 수 없습니다. 이름에 제어 문자가 있습니다."},
      {"a character the game cannot hold", {"maps/what?.map"},
       "maps\\what?.map\r\n게임 파일의 이름이 될 수 없습니다. 이름에 \\ < > \" | ? * 문자는 쓸 수 없습니다."},
      {"a device's name", {"nul.txt"},
       "nul.txt\r\n게임 파일의 이름이 될 수 없습니다. 장치의 이름입니다. (CON, PRN, AUX, NUL, COM1~COM9, LPT1~LPT9, 확장자가 붙어도)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DiskGame t;
    for (const char* f : r.files) t.h.dir.Write(f, f);
    t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    StagedBy(t);
    EXPECT_TRUE(t.processes().started.empty());
    ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
    EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text, "게임 파일을 복사할 수 없습니다.\r\n\r\n" + r.refusal);
  }
}

// Of two spellings of a picture in the game folder, the disk ships the one the editor and the
// runtime open (the very spelling they ask for), and every text the game reads as one ships.
// Caught before: the disk's list asked for Skillimg.bmp and shipped that stray copy, and
// notes.txt. (which the game reads as notes.txt) was left out.
TEST(MakeDiskStaging, ThePictureTheProgramsOpenShipsAndEveryTextTheGameReads) {
  DiskGame t;
  t.h.dir.Write("skillimg.bmp", "the sheet the programs open");
  t.h.dir.Write("Skillimg.bmp", "a stray copy");
  t.h.dir.Write("notes.txt.", "read as notes.txt");
  std::map<std::string, std::string> bytes;
  const std::set<std::string> staged = StagedBy(t, &bytes);
  EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty()) << t.h.doubles.Boxes.Shown()[0].text;
  EXPECT_EQ(bytes["skillimg.bmp"], "the sheet the programs open");
  EXPECT_FALSE(staged.count("Skillimg.bmp"));
  EXPECT_EQ(bytes["notes.txt."], "read as notes.txt");
}

// Which names are one file is the file system's to say: a name that leads to a file staged
// already (a hard link here, as a volume that folds case gives every spelling of one entry)
// is that file, staged once; another file under a name the game takes for a staged one stops
// the build, naming both. Caught before: the other file was passed over as the staged one (the
// map then drew with the wrong sheet), two names of one sheet were staged twice, and two names
// of one text or map stopped the build.
TEST(MakeDiskStaging, NamesOfOneEntryShipOnceAndAnotherFileUnderOneStopsTheBuild) {
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, const char*>> maps;  // a map file and the sheet it names
    const char* file;
    const char* other;  // a second name of `file`, or a file of its own
    bool one_entry;
    std::vector<const char*> staged, left;
    std::string refusal;  // empty: built
  } const rows[] = {
      {"a sheet that is the faces picture", {{"cave.map", "Faces.bmp"}}, "faces.bmp", "Faces.bmp", true,
       {"faces.bmp"}, {"Faces.bmp"}, ""},
      {"a sheet that is another file", {{"cave.map", "Faces.bmp"}}, "faces.bmp", "Faces.bmp", false, {}, {},
       "faces.bmp\r\n'Faces.bmp' 파일과 게임에서 같은 파일입니다. 하나만 남기세요."},
      {"two maps naming one sheet two ways", {{"cave.map", "cave.bmp"}, {"deep.map", "Cave.bmp"}}, "cave.bmp",
       "Cave.bmp", true, {"cave.bmp"}, {"Cave.bmp"}, ""},
      {"two maps naming two sheets", {{"cave.map", "cave.bmp"}, {"deep.map", "Cave.bmp"}}, "cave.bmp", "Cave.bmp",
       false, {}, {}, "cave.bmp\r\n'Cave.bmp' 파일과 게임에서 같은 파일입니다. 하나만 남기세요."},
      {"a text under two names", {}, "notes.txt", "NOTES.TXT", true, {"NOTES.TXT"}, {"notes.txt"}, ""},
      {"a map under two names", {}, "maps/arena.map", "maps/ARENA.MAP", true, {"maps/ARENA.MAP"},
       {"maps/arena.map"}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DiskGame t;
    for (const auto& [map, sheet] : r.maps) {
      MapObjectPart objects;
      objects.MapChipFile = sheet;
      testing::WriteMap(t.h.dir, map, "동굴", 4, 3, objects);
    }
    t.h.dir.Write(r.file, "the file");
    if (r.one_entry)
      sfs::create_hard_link(t.h.dir / r.file, t.h.dir / r.other);
    else
      t.h.dir.Write(r.other, "another file");
    if (!r.refusal.empty()) t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    const std::set<std::string> staged = StagedBy(t);
    if (!r.refusal.empty()) {
      EXPECT_TRUE(t.processes().started.empty());
      ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
      EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text, "게임 파일을 복사할 수 없습니다.\r\n\r\n" + r.refusal);
      continue;
    }
    EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty()) << t.h.doubles.Boxes.Shown()[0].text;
    for (const char* in : r.staged) EXPECT_TRUE(staged.count(in)) << in;
    for (const char* out : r.left) EXPECT_FALSE(staged.count(out)) << out;
  }
}

// The runtime ships under the game's name beside the game's files: a name that a staged file
// has stops the build before the runtime is copied over that file. Caught before: the copy
// took the place of the map's sheet just staged, and the setup shipped without it.
TEST(MakeDiskStaging, AGameNamedAsAStagedFileStopsTheBuild) {
  DiskGame t;
  MapObjectPart objects;
  objects.MapChipFile = "cave.bmp";
  testing::WriteMap(t.h.dir, "cave.map", "동굴", 4, 3, objects);
  t.h.dir.Write("cave.bmp", "the sheet");
  t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  StagedBy(t, nullptr, "Cave.BMP");
  EXPECT_TRUE(t.processes().started.empty());
  ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text,
            "게임 파일을 복사할 수 없습니다.\r\n\r\nCave.BMP\r\n게임 이름이 게임 파일 'cave.bmp'의 이름과 같습니다. 다른 게임 "
            "이름을 쓰세요.");
}

// A staged folder ships under the spelling the game folder gives it, as the install builder
// ships it from there: a setup from one route then fills the folder the other installed.
TEST(MakeDiskStaging, AStagedFolderShipsAsTheGameFolderSpellsIt) {
  DiskGame t;
  sfs::rename(t.h.dir / "maps", t.h.dir / "MAPS");
  const std::set<std::string> staged = StagedBy(t);
  EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty());
  EXPECT_TRUE(staged.count("MAPS/a.map"));
  EXPECT_FALSE(staged.count("maps/"));
}

// Of several files a staged folder holds that cannot be staged, the box names the first by
// name, whatever order the folder lists them in: the same refusal each time.
TEST(MakeDiskStaging, OfTwoRefusalsTheFirstByNameIsNamed) {
  DiskGame t;
  // Made last to first: a folder that lists in the order its entries were made, or the
  // reverse, or by a hash, lists them otherwise than by name.
  std::vector<std::string> names;
  for (int i = 19; i >= 0; --i) {
    const std::string name = "m" + std::to_string(10 + i) + ".map";
    sfs::create_symlink("gone", t.h.dir / "maps" / name);
    names.push_back(name);
  }
  std::string listed_first;
  for (const auto& e : sfs::directory_iterator(t.h.dir / "maps")) {
    const std::string n = e.path().filename().string();
    if (n.rfind("m", 0) == 0) {
      listed_first = n;
      break;
    }
  }
  // By name, or the last made first (a tmpfs): the first by name comes first anyway.
  if (listed_first == "m10.map") GTEST_SKIP() << "this folder lists m10.map first; the case shows nothing here";
  t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  StagedBy(t);
  ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text,
            "게임 파일을 복사할 수 없습니다.\r\n\r\nmaps\\m10.map\r\n찾을 수 없습니다. (없는 파일을 가리키는 링크이거나 "
            "지워졌습니다)");
}

// The game folder itself cannot be opened when the staging begins (moved away and a file put
// in its place): the box names it and says why, and nothing runs.
TEST(MakeDiskStaging, AGameFolderThatCannotBeOpenedIsNamedWithTheReason) {
  DiskGame t;
  const sfs::path game = t.h.dir.Path();
  const sfs::path aside = game.string() + ".aside";
  MakeDiskRequest request;
  request.GameName = "Quest";
  request.Destination = (t.dest / "out").string();
  request.FallbackFolder = t.form().HomeFolder;
  const auto busy = [&](bool on) {
    if (on) {
      sfs::rename(game, aside);
      std::ofstream(game) << "no folder";
    } else {
      sfs::remove(game);
      sfs::rename(aside, game);
    }
  };
  t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_FALSE(BuildGameDisk(*t.h.ctx, request, busy));
  EXPECT_TRUE(t.processes().started.empty());
  ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text, "게임 파일을 복사할 수 없습니다.\r\n\r\n" + game.string() +
                                                   "\r\n폴더를 열 수 없습니다. (" + std::strerror(ENOTDIR) + ")");
}

TEST_F(MakeDiskTest, AnUnstartableBuilderIsReportedAndTheStagingGoes) {
  form().txtGameName.Text("Quest");
  form().txtDest.Text((dest / "out").string());
  processes().succeed = false;
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Build();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text.rfind("벨르나 게임디스크 제작기를 실행할 수 없습니다.", 0), 0u);
  EXPECT_FALSE(sfs::exists(h.dir / "Temp"));
  EXPECT_TRUE(h.Main().isEnabled());
}

TEST_F(MakeDiskTest, ATempFolderThatWasThereStaysWithWhatItHeld) {
  for (const char* spelling : {"Temp", "temp"}) {
    DiskGame t;
    t.h.dir.Write(std::string(spelling) + "/mine.txt", "keep");
    sfs::create_directories(t.h.dir / spelling / "empty");
    t.form().txtGameName.Text("Quest");
    t.form().txtDest.Text((t.dest / "out").string());
    t.Build();
    ASSERT_EQ(t.processes().waited.size(), 1u) << spelling;
    EXPECT_EQ(Tree(t.h.dir / spelling), (std::set<std::string>{"mine.txt", "empty/"})) << spelling;
    EXPECT_FALSE(sfs::exists(t.h.dir / (std::string(spelling) == "Temp" ? "temp" : "Temp"))) << spelling;
  }
}

TEST_F(MakeDiskTest, OptionsVolumeBoxBrowseAndKeys) {
  EXPECT_TRUE(form().optSingle.Value());
  EXPECT_FALSE(form().txtVolume.Enabled());
  form().optMulti.Value(true);
  EXPECT_FALSE(form().optSingle.Value());
  EXPECT_TRUE(form().txtVolume.Enabled());
  form().optSingle.Value(true);
  EXPECT_FALSE(form().optMulti.Value());
  EXPECT_FALSE(form().txtVolume.Enabled());

  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  form().txtVolume.UserText("1.4x");
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "숫자만 가능합니다.");
  form().txtVolume.UserText("2.5");
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 1u);

  h.doubles.FileDialogs.ExpectFile(dest / "out");
  form().cmdBrowse.UserClick();
  EXPECT_EQ(form().txtDest.Text(), (dest / "out").string());
  EXPECT_EQ(h.doubles.FileDialogs.Requests().back().Title, "게임 디스크가 들어갈 폴더를 선택해 주십시오.");
  h.doubles.FileDialogs.ExpectFile(std::nullopt);
  form().cmdBrowse.UserClick();
  EXPECT_EQ(form().txtDest.Text(), (dest / "out").string()) << "cancel changes nothing";

  form().Show();
  int16_t key = 27;
  form().Form_KeyDown(key, 0);
  EXPECT_FALSE(form().Visible());
  EXPECT_EQ(form().txtDest.Text(), (dest / "out").string()) << "closing keeps the values";
}

// Each map's tile sheet goes along, found without regard to case; a sheet the game lacks
// stops the build before anything is written.
TEST_F(MakeDiskTest, TheSheetsTheMapsNameGoAlong) {
  struct Row {
    const char* what;
    const char* sheet;    // the map's MapChipFile
    const char* on_disk;  // the file the game folder holds, or nullptr
    const char* staged;   // what the staging folder then holds, or nullptr
    bool refused;
  } const rows[] = {
      {"its own sheet", "Cave.BMP", "cave.bmp", "cave.bmp", false},
      {"the common sheet", "MAPCHIPS.BMP", nullptr, nullptr, false},
      {"a name that is no file of the game folder", "sub\\x.bmp", nullptr, nullptr, false},
      {"a sheet the game lacks", "Lost.bmp", nullptr, nullptr, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DiskGame t;
    t.form().txtGameName.Text("Quest");
    t.form().txtDest.Text((t.dest / "out").string());
    MapObjectPart objects;
    objects.MapChipFile = r.sheet;
    testing::WriteMap(t.h.dir, "cave.map", "동굴", 4, 3, objects);
    if (r.on_disk) t.h.dir.Write(r.on_disk, "sheet");
    std::set<std::string> staged;
    t.processes().while_running = [&](const sys::RecordingProcessStarter::Started& s) {
      std::string unix_source = s.args[0].substr(2, s.args[0].find('|') - 2);
      std::replace(unix_source.begin(), unix_source.end(), '\\', '/');
      staged = Tree(unix_source);
    };
    if (r.refused) t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    // A refused build leaves the window shown; the author closes it.
    t.h.doubles.Modal.Expect("frmMakeDisk", [&](Form&) {
      t.form().cmdView.UserClick();
      t.form().Hide();
    });
    mnuMakeDisk_Click(*t.h.ctx);
    if (r.refused) {
      ASSERT_EQ(t.h.doubles.Boxes.Shown().size(), 1u);
      EXPECT_EQ(t.h.doubles.Boxes.Shown()[0].text,
                "맵이 쓰는 맵 칩 파일이 게임 폴더에 없습니다.\r\ncave.map: Lost.bmp\r\n\r\n게임 디스크를 만들지 "
                "않았습니다.");
      EXPECT_TRUE(t.processes().started.empty());
      EXPECT_FALSE(sfs::exists(t.h.dir / "packager/packager.ini"));
      continue;
    }
    EXPECT_TRUE(t.h.doubles.Boxes.Shown().empty());
    EXPECT_TRUE(staged.count("maps/cave.map"));
    // Never a second copy of the common sheet, never a name the runtime does not take as a file.
    for (const char* never : {"MAPCHIPS.BMP", "x.bmp", "sub/"}) EXPECT_FALSE(staged.count(never)) << never;
    if (r.staged) {
      EXPECT_TRUE(staged.count(r.staged));
    }
  }
}

// The runtime as the player gets it: of a program only what is loaded, of anything else all.
TEST(MakeDiskRuntime, TheShippedRuntimeLosesWhatOnlyADebuggerReads) {
  testsupport::TempDir dir;
  const auto program = [](uint64_t section_table) {
    const std::string bytes = ElfProgram(section_table);
    return std::vector<char>(bytes.begin(), bytes.end());
  };
  struct Row {
    const char* what;
    std::vector<char> data;
    size_t shipped;  // bytes the copy holds
  } const rows[] = {
      {"a program with debug information", program(556), 256},
      {"a section table among the loaded bytes", program(100), 556 + 2 * sizeof(Elf64_Shdr)},
      {"a script", std::vector<char>{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'}, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dir.Write("in", std::string(r.data.begin(), r.data.end()));
    sfs::permissions(dir / "in", sfs::perms::owner_all);
    std::string error;
    const auto chosen = ChooseStaged(dir / "in");
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(CopyShippedRuntime(*chosen, dir / "out", error)) << error;
    const auto out = dir.Read("out");
    ASSERT_EQ(out.size(), r.shipped);
    EXPECT_EQ(sfs::status(dir / "out").permissions(), sfs::perms::owner_all);
    EXPECT_EQ(sfs::last_write_time(dir / "out"), sfs::last_write_time(dir / "in"));
    if (r.shipped == 256) {
      Elf64_Ehdr header;
      std::memcpy(&header, out.data(), sizeof header);
      EXPECT_EQ(header.e_shoff, 0u);
      EXPECT_EQ(header.e_shnum, 0u);
      EXPECT_TRUE(std::equal(out.begin() + sizeof header, out.end(), r.data.begin() + sizeof header));
    } else {
      EXPECT_TRUE(std::equal(out.begin(), out.end(), r.data.begin()));
    }
  }
  // Gone once chosen.
  const auto chosen = ChooseStaged(dir / "in");
  ASSERT_TRUE(chosen);
  sfs::remove(dir / "in");
  std::string error;
  EXPECT_FALSE(CopyShippedRuntime(*chosen, dir / "out2", error));
  EXPECT_NE(error.find((dir / "in").string()), std::string::npos);
  EXPECT_FALSE(sfs::exists(dir / "out2"));
}

pid_t PidIn(const testsupport::TempDir& dir, std::string_view name) {
  const auto bytes = dir.Read(name);
  return bytes.empty() ? 0 : static_cast<pid_t>(std::stol(std::string(bytes.begin(), bytes.end())));
}

// SIGTERM while the install builder runs, one that never ends (its box left open, say) and
// started a program of its own (a wrapper's child) that ignores SIGTERM too: the editor ends as
// on any signal, at once, and the builder's whole process group is gone with it. The stand-in
// builder, run where the kit's builder would be, sends the signal itself once both run.
TEST_F(MakeDiskTest, ATerminationSignalEndsTheEditorAndTheBuildersWholeGroup) {
  h.dir.Write("stand-in",
              "trap '' TERM\n"
              "sh -c 'trap \"\" TERM; exec sleep 600' &\n"
              "echo $! > child\necho $$ > pid\nkill -TERM $PPID\nread x\n");
  auto watch = EndOnTerminationSignals(*h.ctx);
  ASSERT_TRUE(watch->Installed());
  qt::QtEventPump pump;
  qt::QtProcessStarter real(&pump);
  processes().while_running = [&](const sys::RecordingProcessStarter::Started& s) {
    std::string error;
    EXPECT_TRUE(real.RunAndWait("/bin/sh", {(h.dir / "stand-in").string()}, s.working_folder, error,
                                processes().give_up))
        << error;
  };
  form().txtGameName.Text("Quest");
  form().txtDest.Text((dest / "out").string());
  Build();
  ASSERT_EQ(processes().waited.size(), 1u);
  EXPECT_TRUE(h.ctx->Kit.EndPending()) << "the editor ends";
  for (const char* which : {"pid", "child"}) {
    const pid_t pid = PidIn(h.dir, std::string("packager/") + which);
    ASSERT_GT(pid, 0) << which;
    const bool ended = testsupport::EndsWithin(pid, 5000);
    EXPECT_TRUE(ended) << which << " is gone";
    if (!ended) ::kill(pid, SIGKILL);
  }
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty()) << "nothing asked, nothing reported";
  EXPECT_FALSE(sfs::exists(h.dir / "Temp")) << "the staging goes";
}

// The install builder itself beside the editor's program, as the build tree links it there,
// its boxes answered from its answer list.
TEST(MakeDiskBuilder, TheRealBuilderMakesTheSetup) {
  testsupport::TempDir kit;
  WriteProgram(kit, "velnarun");
  DiskGame t(kit.Path());
  sfs::remove(kit / "packager/packager");
  sfs::create_symlink(VELNA_PACKAGER_PROGRAM, kit / "packager/packager");
  testsupport::TempDir temp;
  setenv("PACKAGER_ANSWERS", "ok", 1);
  setenv("TEMP", temp.Path().c_str(), 1);
  qt::QtEventPump pump;
  qt::QtProcessStarter real(&pump);
  // The harness's starter records the run; this one runs the program for real.
  t.processes().while_running = [&](const sys::RecordingProcessStarter::Started& s) {
    std::string error;
    EXPECT_TRUE(real.RunAndWait(s.program, s.args, s.working_folder, error, {})) << error;
  };
  t.form().txtGameName.Text("Quest");
  t.form().txtDest.Text((t.dest / "out").string());
  t.Build();
  unsetenv("PACKAGER_ANSWERS");
  unsetenv("TEMP");
  EXPECT_TRUE(sfs::is_regular_file(t.dest / "out/Quest.exe"));
  EXPECT_GT(sfs::file_size(t.dest / "out/Quest.exe"), 51200u);
  EXPECT_EQ(t.dest.List("out"), std::vector<std::string>{"Quest.exe"}) << "nothing under the kit's mark stays";
  EXPECT_FALSE(sfs::exists(t.h.dir / "Temp"));
}

}  // namespace
}  // namespace velna::editor
